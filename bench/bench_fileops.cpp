// Benchmark of the file operations against reference commands on the same
// generated trees, in one run, warm cache, best of a few runs on each side:
//   bench_fileops generate ROOT   makes ROOT/big (20 files of 64 MiB) and
//                                 ROOT/small/tree (20,000 files of 1-16 KiB in
//                                 500 folders), deterministic
//   bench_fileops time ROOT [big|small|move]  prints "ratio <case> <project/reference>"
// Cases: copy-big, copy-small (the copy primitive against `cp -r`),
// trash-10k (TrashFile one by one against `gio trash` one call each, or
// `trash-put` where gio is missing), and through the transfer engine with
// fake questions and live progress counters: paste-copy-big,
// paste-copy-small (against `cp -r`), paste-move-samefs (against python3
// making the folders and renaming the files one by one) and paste-delete-10k
// (against the same `gio trash` timing).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/DirReader.h"
#include "common/FileNames.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "fileops/CreateDirs.h"
#include "fileops/FileCopy.h"
#include "fileops/PasteList.h"
#include "fileops/TransferEngine.h"
#include "fileops/TransferHost.h"
#include "fileops/TransferProgress.h"
#include "fileops/Trash.h"

extern char** environ;

using namespace tandemo;

namespace {

constexpr int kRuns = 3;

class YesQuestions final : public IQuestions, public IMyMsgBox {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::Yes;
    }
    int ShowMyMsgBox(const QString&, const QString&, const std::array<QString, 5>&) override {
        return answerYes;
    }
};

// The windows reduced to nothing: the counters stay live in TransferProgress.
class NoWindows final : public ITransferHost {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetFileLabel(const QString&) override {}
    void SetFileBar(int, bool) override {}
    bool CopyFullPath() const override { return true; }
    void PasteDisabled() override {}
    QString PaneFolder(int) const override { return {}; }
    void RelistPane(int) override {}
    bool StopRequested() const override { return false; }
    void ClearStopRequest() override {}
};

// --- Generation ---

quint64 g_seed = 0x9E3779B97F4A7C15ull;
quint64 NextRandom() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

bool WriteFile(const std::string& path, const char* data, size_t size, size_t repeat) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < repeat && ok; ++i) {
        ok = ::write(fd, data, size) == static_cast<ssize_t>(size);
    }
    return ::close(fd) == 0 && ok;
}

bool Generate(const std::string& root) {
    std::vector<char> data(1024 * 1024);
    for (char& c : data) {
        c = static_cast<char>(NextRandom());
    }
    bool ok = ::mkdir(root.c_str(), 0755) == 0 || errno == EEXIST;
    ok = ok && (::mkdir((root + "/big").c_str(), 0755) == 0 || errno == EEXIST);
    for (int i = 0; i < 20 && ok; ++i) {
        data[0] = static_cast<char>(i);
        ok = WriteFile(root + "/big/file" + std::to_string(i) + ".bin", data.data(), data.size(),
                       64);
    }
    ok = ok && (::mkdir((root + "/small").c_str(), 0755) == 0 || errno == EEXIST);
    ok = ok && (::mkdir((root + "/small/tree").c_str(), 0755) == 0 || errno == EEXIST);
    for (int d = 0; d < 500 && ok; ++d) {
        const std::string folder = root + "/small/tree/d" + std::to_string(d);
        ok = ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
        for (int f = 0; f < 40 && ok; ++f) {
            const size_t size = 1024 + NextRandom() % (15 * 1024 + 1);
            const size_t offset = NextRandom() % (data.size() - size);
            ok = WriteFile(folder + "/f" + std::to_string(f) + ".dat", data.data() + offset, size,
                           1);
        }
    }
    return ok;
}

// --- Helpers ---

int RunCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Remove(const std::string& path) {
    RunCommand({"rm", "-rf", path});
}

// Reads every file below `path` once, so that all runs find a warm cache.
void Warm(const std::string& path) {
    RunCommand({"sh", "-c", "cat \"$0\"/* \"$0\"/*/* >/dev/null 2>&1", path});
}

double Seconds(const std::function<void()>& work) {
    ::sync();
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// One contender of a comparison: its untimed preparation and cleanup around
// the timed work.
struct Trial {
    std::function<void()> prepare;
    std::function<void()> work;
    std::function<void()> cleanup;
    double best = 1e100;
};

// Runs the trials in turn, kRuns rounds, so that the load of a shared
// machine falls on all of them alike; keeps each one's best time.
void Rounds(std::vector<Trial*> trials, int runs = kRuns) {
    for (int round = 0; round < runs; ++round) {
        // Each round starts with the next trial: none always runs right
        // after the write-back of another's output.
        if (round > 0) {
            std::rotate(trials.begin(), trials.begin() + 1, trials.end());
        }
        for (Trial* trial : trials) {
            if (trial->prepare) {
                trial->prepare();
            }
            trial->best = std::min(trial->best, Seconds(trial->work));
            if (trial->cleanup) {
                trial->cleanup();
            }
        }
    }
}

void Ratio(const char* name, double project, double reference, const char* referenceName) {
    std::printf("ratio %s %.3f\n", name, project / reference);
    std::fprintf(stderr, "  %s: project %.3f s, %s %.3f s\n", name, project, referenceName,
                 reference);
    std::fflush(stdout);
}

// The copy primitive over a tree: folders made, files copied one by one.
void CopyTree(const QString& from, const QString& to, IQuestions& questions) {
    ::mkdir(EncodeFileName(to).constData(), 0755);
    CopyOptions fresh;
    fresh.replace = false;
    std::vector<QString> folders;
    {
        DirReader reader(EncodeFileName(from));
        while (reader.Next()) {
            const QString name = DecodeFileName(reader.Name(), reader.NameLength());
            if (reader.IsRealFolder()) {
                folders.push_back(name);
            } else {
                CopyFileWithProgress(from + '/' + name, to + '/' + name, {}, nullptr, fresh);
            }
        }
    }
    for (const QString& name : folders) {
        CopyTree(from + '/' + name, to + '/' + name, questions);
    }
}

QString Paste(PasteAction action, const QString& source, const QStringList& entries,
              const QString& destination) {
    static YesQuestions questions;
    static SystemClock clock;
    static EventLoopYield yield;
    static NoWindows host;
    PasteList list;
    TransferProgress progress;
    list.Start(action, source);
    list.Append(entries);
    return CollerLesFichiers(
        destination, TransferContext{list, progress, host, questions, questions, clock, yield});
}

void MakeFiles(const std::string& folder, int count) {
    ::mkdir(folder.c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        WriteFile(folder + "/f" + std::to_string(i), "x", 1, 1);
    }
}

int Time(const std::string& root, const std::string& only) {
    auto wanted = [&](const char* group) { return only.empty() || only == group; };
    YesQuestions questions;
    const QString qroot = QString::fromStdString(root);
    const std::string work = root + "/work";
    const QString qwork = QString::fromStdString(work);
    Remove(work);
    ::mkdir(work.c_str(), 0755);
    Warm(root + "/big");
    Warm(root + "/small/tree");
    auto clean = [&] { Remove(work + "/out"); };

    auto makeOut = [&] { ::mkdir((work + "/out").c_str(), 0755); };
    // copy-big, paste-copy-big
    if (wanted("big")) {
        Trial cp{{}, [&] { RunCommand({"cp", "-r", root + "/big", work + "/out"}); }, clean};
        Trial ours{{}, [&] { CopyTree(qroot + "/big", qwork + "/out", questions); }, clean};
        Trial paste{makeOut, [&] { Paste(paCopy, qroot, {"big"}, qwork + "/out"); }, clean};
        Rounds({&cp, &ours, &paste});
        Ratio("copy-big", ours.best, cp.best, "cp -r");
        Ratio("paste-copy-big", paste.best, cp.best, "cp -r");
    }

    // copy-small, paste-copy-small
    if (wanted("small")) {
        Trial cp{{}, [&] { RunCommand({"cp", "-r", root + "/small/tree", work + "/out"}); }, clean};
        Trial ours{{}, [&] { CopyTree(qroot + "/small/tree", qwork + "/out", questions); }, clean};
        Trial paste{makeOut, [&] { Paste(paCopy, qroot + "/small", {"tree"}, qwork + "/out"); },
                    clean};
        Rounds({&cp, &ours, &paste}, 5);
        Ratio("copy-small", ours.best, cp.best, "cp -r");
        Ratio("paste-copy-small", paste.best, cp.best, "cp -r");
    }
    if (!wanted("move")) {
        Remove(work);
        return 0;
    }

    // paste-move-samefs: each side moves its own fresh copy of the tree.
    const std::string script =
        "import os,sys\n"
        "src,dst=sys.argv[1],sys.argv[2]\n"
        "for d,subs,files in os.walk(src):\n"
        "  t=os.path.join(dst,os.path.relpath(d,src))\n"
        "  os.makedirs(t,exist_ok=True)\n"
        "  for f in files: os.rename(os.path.join(d,f),os.path.join(t,f))\n";
    auto freshTree = [&] {
        ::mkdir((work + "/from").c_str(), 0755);
        RunCommand({"cp", "-r", root + "/small/tree", work + "/from/tree"});
        ::mkdir((work + "/out").c_str(), 0755);
    };
    auto cleanMove = [&] {
        Remove(work + "/from");
        Remove(work + "/out");
    };
    Trial python{freshTree,
                 [&] {
                     RunCommand({"python3", "-c", script, work + "/from/tree", work + "/out/tree"});
                 },
                 cleanMove};
    Trial move{freshTree, [&] { Paste(paCut, qwork + "/from", {"tree"}, qwork + "/out"); },
               cleanMove};
    Rounds({&python, &move});
    Ratio("paste-move-samefs", move.best, python.best, "python3 os.rename");

    // trash-10k, paste-delete-10k: each side trashes its own 10,000 files
    // into a trash of its own on the same file system.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(work + "/data"));
    const bool gio = !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty();
    const char* referenceName = gio ? "gio trash" : "trash-put";
    auto tenThousand = [&] { MakeFiles(work + "/del", 10000); };
    auto cleanTrash = [&] {
        Remove(work + "/del");
        Remove(work + "/data");
    };
    double reference = 1e100;
    {
        // One run only: 10,000 processes take a while.
        tenThousand();
        reference = Seconds([&] {
            for (int i = 0; i < 10000; ++i) {
                const std::string file = work + "/del/f" + std::to_string(i);
                RunCommand(gio ? std::vector<std::string>{"gio", "trash", file}
                               : std::vector<std::string>{"trash-put", file});
            }
        });
        cleanTrash();
    }
    Trial trash{tenThousand,
                [&] {
                    for (int i = 0; i < 10000; ++i) {
                        TrashFile(qwork + "/del/f" + QString::number(i));
                    }
                },
                cleanTrash};
    Trial paste{tenThousand, [&] { Paste(paDelete, qwork, {"del"}, qwork); }, cleanTrash};
    Rounds({&trash, &paste});
    Ratio("trash-10k", trash.best, reference, referenceName);
    Ratio("paste-delete-10k", paste.best, reference, referenceName);
    qputenv("XDG_DATA_HOME", dataHome);
    Remove(work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_fileops generate|time ROOT [big|small|move]\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string root = argv[2];
    ::mkdir(root.c_str(), 0755);
    char* absolute = ::realpath(root.c_str(), nullptr);  // the engine takes absolute folders
    if (absolute == nullptr) {
        return 1;
    }
    const std::string path = absolute;
    ::free(absolute);
    if (command == "generate") {
        return Generate(path) ? 0 : 1;
    }
    if (command == "time") {
        return Time(path, argc == 4 ? argv[3] : "");
    }
    return 2;
}
