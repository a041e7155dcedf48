// Benchmark of the trash, each case in a trash of its own: XDG_DATA_HOME and
// HOME point into the scratch folder, so the user's trash is never touched.
//   bench_trash SCRATCH [files|same-name]   prints "ratio <case> <project/reference>"
// Cases, on 2,000 and 10,000 files of one folder:
//   trash-<n>, trash-<n>-trash-put         TrashFile file by file against one
//                                          `gio trash` call, and one
//                                          `trash-put` call, with all the files
//   paste-delete-<n>, paste-delete-<n>-trash-put
//                                          "Supprimer" of the folder through
//                                          the transfer engine, against the same
// and, on 1,000, 2,000 and 5,000 folders:
//   trash-same-name-<n>                    one file of one name in each folder
//                                          against one file of a name of its
//                                          own in each, both through TrashItem
// After every run the trash is checked: one info file per item, naming it,
// with the item beside it in files/, and no item left in its place.
#include <QCoreApplication>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchChecks.h"
#include "BenchProcess.h"
#include "BenchTransfer.h"
#include "common/Clock.h"
#include "fileops/Trash.h"

using namespace tandemo;
using namespace tandemo::bench;

namespace {

// The deletion dates of the trash's info files.
const SystemClock clock;

struct Scratch {
    std::string root;
    std::string trash() const { return root + "/data/Trash"; }
    void Clean() const {
        RunCommand({"rm", "-rf", root + "/del", root + "/data"});
        ::sync();  // the next run does not pay for this one's write-back
    }
};

bool MakeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd >= 0 && ::write(fd, "x", 1) == 1 && ::close(fd) == 0;
}

// `items` made afresh below `root`/del: each path's folders, then the file.
void MakeItems(const Scratch& s, const std::vector<std::string>& items) {
    ::mkdir((s.root + "/del").c_str(), 0755);
    for (const std::string& item : items) {
        const std::string folder = item.substr(0, item.rfind('/'));
        ::mkdir(folder.c_str(), 0755);
        if (!MakeFile(item)) {
            Fail("cannot make %s", item.c_str());
        }
    }
}

std::string Label(int count) {
    return count % 1000 == 0 ? std::to_string(count / 1000) + "k" : std::to_string(count);
}

// A check that every TrashItem call succeeded and the trash holds the items.
std::function<std::string()> Trashed(const Scratch& s, const std::vector<std::string>& items,
                                     const int& failures) {
    return [&s, &items, &failures]() -> std::string {
        if (failures != 0) {
            return std::to_string(failures) + " items not trashed";
        }
        return CheckTrash(s.trash(), items);
    };
}

// The trash of `count` files of one folder by the program (file by file, and
// through the transfer engine) and by one call of each reference command.
void TimeTrash(const Scratch& s, int count, int runs) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(s.root + "/del/f" + std::to_string(i));
    }
    const std::string label = Label(count);
    auto prepare = [&] { MakeItems(s, items); };
    auto clean = [&] { s.Clean(); };
    int failures = 0;
    QString pasteResult;
    auto command = [&](const char* program, std::vector<std::string> argv) {
        return [&items, program, argv] {
            std::vector<std::string> all = argv;
            all.insert(all.end(), items.begin(), items.end());
            if (RunCommand(all) != 0) {
                Fail("%s failed", program);
            }
        };
    };
    Trial gio{"gio trash " + label, prepare, command("gio trash", {"gio", "trash"}),
              Trashed(s, items, failures), clean};
    Trial trashPut{"trash-put " + label, prepare, command("trash-put", {"trash-put"}),
                   Trashed(s, items, failures), clean};
    Trial ours{"trash-" + label, prepare,
               [&] {
                   failures = 0;
                   for (const std::string& item : items) {
                       failures += TrashFile(QString::fromStdString(item), clock) ? 0 : 1;
                   }
               },
               Trashed(s, items, failures), clean};
    Trial paste{"paste-delete-" + label, prepare,
                [&] {
                    failures = 0;
                    pasteResult = Paste(paDelete, QString::fromStdString(s.root),
                                        {QStringLiteral("del")}, QString::fromStdString(s.root));
                },
                [&]() -> std::string {
                    if (!PasteDone(pasteResult)) {
                        return "the paste ended with \"" + pasteResult.toStdString() + "\"";
                    }
                    return CheckTrash(s.trash(), items);
                },
                clean};
    Rounds({&gio, &trashPut, &ours, &paste}, runs);
    Ratio("trash-" + label, ours.best, gio.best, "gio trash (one call)");
    Ratio("trash-" + label + "-trash-put", ours.best, trashPut.best, "trash-put (one call)");
    Ratio("paste-delete-" + label, paste.best, gio.best, "gio trash (one call)");
    Ratio("paste-delete-" + label + "-trash-put", paste.best, trashPut.best,
          "trash-put (one call)");
}

// `count` files named README.md, one in each of `count` folders, against
// `count` files of distinct names laid out the same way.
void TimeSameName(const Scratch& s, int count) {
    std::vector<std::string> same, distinct;
    for (int i = 0; i < count; ++i) {
        const std::string folder = s.root + "/del/d" + std::to_string(i);
        same.push_back(folder + "/README.md");
        distinct.push_back(folder + "/README_" + std::to_string(i) + ".md");
    }
    const std::string label = Label(count);
    int failures = 0;
    auto trashAll = [&failures](const std::vector<std::string>& items) {
        return [&failures, &items] {
            failures = 0;
            for (const std::string& item : items) {
                failures += TrashItem(QString::fromStdString(item), clock) == 0 ? 0 : 1;
            }
        };
    };
    auto clean = [&] { s.Clean(); };
    Trial one{"trash-same-name-" + label, [&] { MakeItems(s, same); }, trashAll(same),
              Trashed(s, same, failures), clean};
    Trial many{"trash-distinct-names-" + label, [&] { MakeItems(s, distinct); }, trashAll(distinct),
               Trashed(s, distinct, failures), clean};
    Rounds({&many, &one}, 3, 20.0);
    Ratio("trash-same-name-" + label, one.best, many.best, "distinct names");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_trash SCRATCH [files|same-name]\n");
        return 2;
    }
    ::mkdir(argv[1], 0755);
    char* absolute = ::realpath(argv[1], nullptr);
    if (absolute == nullptr) {
        return 1;
    }
    Scratch s{absolute};
    ::free(absolute);
    // Every trash of this run, ours and the references', is below SCRATCH.
    const std::string home = s.root + "/home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (s.root + "/data").c_str(), 1);
    if (QString::fromStdString(s.trash()) != HomeTrashFolder()) {
        Fail("the trash is not in the scratch folder");
    }
    s.Clean();
    const std::string only = argc == 3 ? argv[2] : "";
    if (only.empty() || only == "files") {
        TimeTrash(s, 2000, 3);
        TimeTrash(s, 10000, 2);
    }
    if (only.empty() || only == "same-name") {
        for (const int count : {1000, 2000, 5000}) {
            TimeSameName(s, count);
        }
    }
    RunCommand({"rm", "-rf", s.root});
    return 0;
}
