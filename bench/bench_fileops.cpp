// Benchmark of the copy and the move against reference commands on the same
// generated trees, in one run, warm cache, best of a few runs on each side:
//   bench_fileops generate ROOT   makes ROOT/big (20 files of 64 MiB),
//                                 ROOT/small/tree (20,000 files of 1-16 KiB in
//                                 500 folders) and ROOT/small2k/tree (2,000
//                                 such files in 50 folders), ROOT/mixed/folder
//                                 (10,000 files of 1-16 KiB with names as users
//                                 have them, in one folder) and ROOT/mixed/tree
//                                 (20,000 such files in 1,000 folders), deterministic
//   bench_fileops time ROOT [big|small|mixed|move]
//                                 prints "ratio <case> <project/reference>"
// Cases: copy-big, copy-small (the copy primitive against `cp -a`, which
// keeps modes and times as the copy does), through the transfer engine with
// fake questions and live progress counters: paste-copy-big, paste-copy-small
// (against `cp -a`), paste-move-samefs (against python3 making the folders
// and renaming the files one by one, as the move does) and
// paste-move-samefs-mv (against `mv` of the whole folder: one rename). The
// small-file cases also run on 2,000 files ("-2k"), so that a cost growing
// faster than the number of files shows. Every run's result is checked
// against the original tree (names, bytes, modes, modification times) before
// a ratio is printed; a wrong result ends the benchmark with an error.
// paste-copy-small-mixed and paste-copy-tree-mixed paste the mixed-name
// trees against `cp -a` in interleaved pairs (the first side alternating,
// every input written to disk before each timed run) and print the median
// of the pairs' ratios.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "BenchChecks.h"
#include "BenchNames.h"
#include "BenchPairs.h"
#include "BenchProcess.h"
#include "BenchTransfer.h"
#include "common/DirReader.h"
#include "common/FileNames.h"
#include "fileops/FileCopy.h"

using namespace tandemo;
using namespace tandemo::bench;

namespace {

constexpr int kRunsMove = 3;
constexpr int kMixedPairs = 7;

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

bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// `folders` folders of 40 files of 1 to 16 KiB under `tree`.
bool MakeSmallTree(const std::string& tree, int folders, const std::vector<char>& data) {
    bool ok = MakeFolder(tree);
    for (int d = 0; d < folders && ok; ++d) {
        const std::string folder = tree + "/d" + std::to_string(d);
        ok = MakeFolder(folder);
        for (int f = 0; f < 40 && ok; ++f) {
            const size_t size = 1024 + NextRandom() % (15 * 1024 + 1);
            const size_t offset = NextRandom() % (data.size() - size);
            ok = WriteFile(folder + "/f" + std::to_string(f) + ".dat", data.data() + offset, size,
                           1);
        }
    }
    return ok;
}

// `folders` folders (none: the files straight in `tree`) of `files` files of
// 1 to 16 KiB each under `tree`, folders and files named as users name them.
bool MakeMixedTree(const std::string& tree, int folders, int files, const std::vector<char>& data) {
    MixedNames names;
    const auto fresh = [&names](std::set<std::string>& taken) {
        for (;;) {
            const std::string name = names.Next().toStdString();
            if (taken.insert(name).second) {
                return name;
            }
        }
    };
    bool ok = MakeFolder(tree);
    std::set<std::string> folderNames;
    for (int d = 0; d < std::max(folders, 1) && ok; ++d) {
        const std::string folder = folders == 0 ? tree : tree + '/' + fresh(folderNames);
        ok = MakeFolder(folder);
        std::set<std::string> fileNames;
        for (int f = 0; f < files && ok; ++f) {
            const size_t size = 1024 + NextRandom() % (15 * 1024 + 1);
            const size_t offset = NextRandom() % (data.size() - size);
            ok = WriteFile(folder + '/' + fresh(fileNames), data.data() + offset, size, 1);
        }
    }
    return ok;
}

bool Generate(const std::string& root) {
    std::vector<char> data(1024 * 1024);
    for (char& c : data) {
        c = static_cast<char>(NextRandom());
    }
    bool ok = MakeFolder(root) && MakeFolder(root + "/big");
    for (int i = 0; i < 20 && ok; ++i) {
        data[0] = static_cast<char>(i);
        ok = WriteFile(root + "/big/file" + std::to_string(i) + ".bin", data.data(), data.size(),
                       64);
    }
    return ok && MakeFolder(root + "/small") && MakeSmallTree(root + "/small/tree", 500, data) &&
           MakeFolder(root + "/small2k") && MakeSmallTree(root + "/small2k/tree", 50, data) &&
           MakeFolder(root + "/mixed") && MakeMixedTree(root + "/mixed/folder", 0, 10000, data) &&
           MakeMixedTree(root + "/mixed/tree", 1000, 20, data);
}

// --- Helpers ---

void Remove(const std::string& path) {
    RunCommand({"rm", "-rf", path});
}

// Reads every file below `path` once, so that all runs find a warm cache.
void Warm(const std::string& path) {
    RunCommand({"sh", "-c", "cat \"$0\"/* \"$0\"/*/* >/dev/null 2>&1", path});
}

// The copy primitive over a tree: folders made, files copied one by one.
void CopyTree(const QString& from, const QString& to) {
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
        CopyTree(from + '/' + name, to + '/' + name);
    }
}

// The number of items other than folders below `folder` (0 when it is gone).
int FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    if (!FolderNames(folder, names)) {
        return 0;
    }
    int count = 0;
    for (const std::string& name : names) {
        struct stat st;
        const std::string path = folder + '/' + name;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            count += FilesBelow(path);
        } else {
            ++count;
        }
    }
    return count;
}

// A check that the tree `copy` is `original` and, for a paste, that the
// engine said it went through.
std::function<std::string()> SameTree(const std::string& original, const std::string& copy,
                                      const QString* pasteResult = nullptr) {
    return [=] {
        if (pasteResult && !PasteDone(*pasteResult)) {
            return "the paste ended with \"" + pasteResult->toStdString() + "\"";
        }
        return CompareTrees(original, copy);
    };
}

struct Work {
    std::string root;  // the generated trees
    std::string work;  // scratch space of the runs
    QString qroot;
    QString qwork;
    QString pasteResult;

    void Clean() { Remove(work + "/out"); }
    void MakeOut() { ::mkdir((work + "/out").c_str(), 0755); }
};

// The paste of the folder `source` (`qsource`) into work/out through the
// engine, checked against the original at `pasted`.
Trial PasteTrial(Work& w, const std::string& label, const std::string& source,
                 const QString& qsource, const std::string& pasted) {
    const qsizetype slash = qsource.lastIndexOf('/');
    return Trial{"paste-copy-" + label,
                 [&w] { w.MakeOut(); },
                 [&w, qsource, slash] {
                     w.pasteResult = Paste(paCopy, qsource.left(slash), {qsource.mid(slash + 1)},
                                           w.qwork + "/out");
                 },
                 SameTree(source, pasted, &w.pasteResult),
                 [&w] { w.Clean(); },
                 true};
}

// copy-<label>, paste-copy-<label>: `tree` (a folder of the generated root)
// copied into work/out by `cp -a`, the copy primitive and the paste.
void TimeCopy(Work& w, const std::string& tree, const std::string& label, int runs) {
    const std::string source = w.root + '/' + tree;
    const QString qsource = w.qroot + '/' + QString::fromStdString(tree);
    const std::string out = w.work + "/out";
    auto clean = [&w] { w.Clean(); };
    Trial cp{"cp -a " + label,
             {},
             [&] {
                 if (RunCommand({"cp", "-a", source, out}) != 0) {
                     Fail("cp -a %s failed", source.c_str());
                 }
             },
             SameTree(source, out),
             clean,
             true};
    Trial ours{"copy-" + label,       {},    [&] { CopyTree(qsource, w.qwork + "/out"); },
               SameTree(source, out), clean, true};
    Trial paste = PasteTrial(w, label, source, qsource, out + source.substr(source.rfind('/')));
    Rounds({&cp, &ours, &paste}, runs);
    Ratio("copy-" + label, ours.best, cp.best, "cp -a");
    Ratio("paste-copy-" + label, paste.best, cp.best, "cp -a");
}

// paste-copy-<label>: `tree` pasted into work/out against `cp -a` in `pairs`
// interleaved pairs, the first side alternating from pair to pair; both
// sides' inputs are written to disk before each timed run (the trials'
// sync), and every copy is checked. Prints the median of the pairs' ratios.
void TimePastePairs(Work& w, const std::string& tree, const std::string& label, int pairs) {
    const std::string source = w.root + '/' + tree;
    const QString qsource = w.qroot + '/' + QString::fromStdString(tree);
    const std::string out = w.work + "/out";
    const std::string pasted = out + source.substr(source.rfind('/'));
    Trial cp{"cp -a " + label,
             [&w] { w.MakeOut(); },
             [&] {
                 if (RunCommand({"cp", "-a", source, out + '/'}) != 0) {
                     Fail("cp -a %s failed", source.c_str());
                 }
             },
             SameTree(source, pasted),
             [&w] { w.Clean(); },
             true};
    Trial paste = PasteTrial(w, label, source, qsource, pasted);
    const auto times = PairedRounds({&cp, &paste}, pairs);
    PairedRatio("paste-copy-" + label, times[1], times[0], "cp -a");
}

// paste-move-samefs<suffix>: each side moves a copy (cp -a, so with the
// original's times) of `tree` within one file system; once checked, the
// moved tree is put back in one rename for the next run (removing and
// copying 20,000 files again would take far longer than the runs).
void TimeMove(Work& w, const std::string& tree, const std::string& suffix) {
    const std::string source = w.root + '/' + tree;
    const std::string from = w.work + "/from/tree";
    const std::string to = w.work + "/out/tree";
    const std::string script =
        "import os,sys\n"
        "src,dst=sys.argv[1],sys.argv[2]\n"
        "for d,subs,files in os.walk(src):\n"
        "  t=os.path.join(dst,os.path.relpath(d,src))\n"
        "  os.makedirs(t,exist_ok=True)\n"
        "  for f in files: os.rename(os.path.join(d,f),os.path.join(t,f))\n";
    ::mkdir((w.work + "/from").c_str(), 0755);
    if (RunCommand({"cp", "-a", source, from}) != 0) {
        Fail("cannot copy %s", source.c_str());
    }
    auto freshTree = [&] { w.MakeOut(); };
    // What the move left of the source (folders emptied by python3) goes;
    // the moved tree takes its place.
    auto cleanMove = [&] {
        Remove(from);
        if (::rename(to.c_str(), from.c_str()) != 0) {
            Fail("cannot put %s back", to.c_str());
        }
    };
    // Every file at its new place, none left at the old one.
    auto moved = [&](const QString* result) {
        return [&, result]() -> std::string {
            if (result && !PasteDone(*result)) {
                return "the paste ended with \"" + result->toStdString() + "\"";
            }
            if (const int left = FilesBelow(from); left != 0) {
                return std::to_string(left) + " files left in " + from;
            }
            return CompareTrees(source, to);
        };
    };
    const std::string name = "paste-move-samefs" + suffix;
    Trial python{name + " python3",
                 freshTree,
                 [&] {
                     if (RunCommand({"python3", "-c", script, from, to}) != 0) {
                         Fail("python3 os.rename failed");
                     }
                 },
                 moved(nullptr),
                 cleanMove,
                 true};
    Trial mv{name + " mv",
             freshTree,
             [&] {
                 if (RunCommand({"mv", from, to}) != 0) {
                     Fail("mv failed");
                 }
             },
             moved(nullptr),
             cleanMove,
             true};
    Trial move{name,
               freshTree,
               [&] {
                   w.pasteResult =
                       Paste(paCut, w.qwork + "/from", {QStringLiteral("tree")}, w.qwork + "/out");
               },
               moved(&w.pasteResult),
               cleanMove,
               true};
    Rounds({&python, &mv, &move}, kRunsMove);
    Remove(w.work + "/from");
    Remove(w.work + "/out");
    Ratio(name, move.best, python.best, "python3 os.rename");
    Ratio(name + "-mv", move.best, mv.best, "mv");
}

int Time(const std::string& root, const std::string& only) {
    auto wanted = [&](const char* group) { return only.empty() || only == group; };
    Work w;
    w.root = root;
    w.work = root + "/work";
    w.qroot = QString::fromStdString(root);
    w.qwork = QString::fromStdString(w.work);
    Remove(w.work);
    ::mkdir(w.work.c_str(), 0755);
    if (wanted("big")) {
        Warm(root + "/big");
        TimeCopy(w, "big", "big", 3);
    }
    if (wanted("small")) {
        Warm(root + "/small/tree");
        Warm(root + "/small2k/tree");
        TimeCopy(w, "small2k/tree", "small-2k", 5);
        TimeCopy(w, "small/tree", "small", 5);
    }
    if (wanted("mixed")) {
        Warm(root + "/mixed/folder");
        Warm(root + "/mixed/tree");
        TimePastePairs(w, "mixed/folder", "small-mixed", kMixedPairs);
        TimePastePairs(w, "mixed/tree", "tree-mixed", kMixedPairs);
    }
    if (wanted("move")) {
        TimeMove(w, "small2k/tree", "-2k");
        TimeMove(w, "small/tree", "");
    }
    Remove(w.work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_fileops generate|time ROOT [big|small|mixed|move]\n");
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
