// Benchmark of the trash, each case in a trash of its own: XDG_DATA_HOME and
// HOME point into the scratch folder, so the user's trash is never touched.
//   bench_trash SCRATCH [files|same-name]   prints "ratio <case> <project/reference>"
// Cases, on 2,000 and 10,000 files of one folder (plain, accented and
// Japanese names in turn):
//   trash-<n>, trash-<n>-trash-put         the files through TrashBatch (as
//                                          many batches as its bounds make)
//                                          against one `gio trash` call, and
//                                          one `trash-put` call, with all the
//                                          files
//   paste-delete-<n>, paste-delete-<n>-trash-put
//                                          "Supprimer" of the folder through
//                                          the transfer engine, against the same
// and, on 1,000, 2,000 and 5,000 folders:
//   trash-same-name-<n>                    one file of one name in each folder
//                                          against one file of a name of its
//                                          own in each, both through TrashBatch
// After every run the trash is checked: one info file per item, naming it,
// with the item beside it in files/, and no item left in its place; our
// runs must also have tried exactly one name per item (a search for a free
// name that grows with the items of one name shows there, whatever the
// noise of the timing). Both sides' items are flushed to disk (sync) before
// every timed region, so that no side pays for the other's writes or its
// own preparation. Every ratio is the median of 5 interleaved pairs: the
// sides run in turn, the order reversed every other round, and each pair's
// ratio is taken between runs made one right after the other.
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
#include "BenchPairs.h"
#include "BenchProcess.h"
#include "BenchTransfer.h"
#include "BenchTrashScratch.h"
#include "common/Clock.h"
#include "fileops/Trash.h"
#include "fileops/TrashBatch.h"

using namespace tandemo;
using namespace tandemo::bench;

namespace {

// Each ratio is the median of this many interleaved pairs.
constexpr int kPairs = 5;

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

// What one of our runs did: the items that failed and the names tried.
struct Outcome {
    int failures = 0;
    quint64 attempts = 0;
};

// Sends `items` to the trash as the program does, in batches.
Outcome TrashAll(const std::vector<std::string>& items) {
    Outcome outcome;
    const quint64 before = TrashNameAttempts();
    outcome.failures = TrashInBatches(clock, items);
    outcome.attempts = TrashNameAttempts() - before;
    return outcome;
}

// A check that every item was trashed at one name attempt each and the
// trash holds the items.
std::function<std::string()> Trashed(const Scratch& s, const std::vector<std::string>& items,
                                     const Outcome& outcome) {
    return [&s, &items, &outcome]() -> std::string {
        if (outcome.failures != 0) {
            return std::to_string(outcome.failures) + " items not trashed";
        }
        if (outcome.attempts != items.size()) {
            return std::to_string(outcome.attempts) + " names tried for " +
                   std::to_string(items.size()) + " items";
        }
        return CheckTrash(s.trash(), items);
    };
}

// Makes `items` and starts each run afresh: another program may have
// emptied the trash, as the clean-up did here.
std::function<void()> Prepare(const Scratch& s, const std::vector<std::string>& items) {
    return [&s, &items] {
        MakeItems(s, items);
        ResetTrashNumbering();
    };
}

// The trash of `count` files of one folder by the program (file by file, and
// through the transfer engine) and by one call of each reference command.
void TimeTrash(const Scratch& s, int count, int pairs) {
    // Names as users give them: plain, accented, of another script.
    static const char* const kStems[] = {"f", "\xc3\xa9t\xc3\xa9 ", "\xe6\x97\xa5\xe8\xa8\x98"};
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(s.root + "/del/" + kStems[i % 3] + std::to_string(i));
    }
    const std::string label = Label(count);
    auto prepare = Prepare(s, items);
    auto clean = [&] { s.Clean(); };
    Outcome outcome;  // the references' runs: no failure, one name per item
    outcome.attempts = items.size();
    Outcome ours{};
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
              Trashed(s, items, outcome), clean};
    Trial trashPut{"trash-put " + label, prepare, command("trash-put", {"trash-put"}),
                   Trashed(s, items, outcome), clean};
    Trial batches{"trash-" + label, prepare, [&] { ours = TrashAll(items); },
                  Trashed(s, items, ours), clean};
    Outcome pasted;
    quint64 before = 0;
    Trial paste{"paste-delete-" + label, prepare,
                [&] {
                    before = TrashNameAttempts();
                    pasteResult = Paste(paDelete, QString::fromStdString(s.root),
                                        {QStringLiteral("del")}, QString::fromStdString(s.root));
                    pasted.attempts = TrashNameAttempts() - before;
                },
                [&]() -> std::string {
                    if (!PasteDone(pasteResult)) {
                        return "the paste ended with \"" + pasteResult.toStdString() + "\"";
                    }
                    return Trashed(s, items, pasted)();
                },
                clean};
    for (Trial* trial : {&gio, &trashPut, &batches, &paste}) {
        trial->syncFirst = true;
    }
    const auto times = PairedRounds({&gio, &trashPut, &batches, &paste}, pairs);
    PairedRatio("trash-" + label, times[2], times[0], "gio trash (one call)");
    PairedRatio("trash-" + label + "-trash-put", times[2], times[1], "trash-put (one call)");
    PairedRatio("paste-delete-" + label, times[3], times[0], "gio trash (one call)");
    PairedRatio("paste-delete-" + label + "-trash-put", times[3], times[1], "trash-put (one call)");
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
    Outcome sameOutcome, distinctOutcome;
    auto clean = [&] { s.Clean(); };
    Trial one{"trash-same-name-" + label, Prepare(s, same), [&] { sameOutcome = TrashAll(same); },
              Trashed(s, same, sameOutcome), clean};
    Trial many{"trash-distinct-names-" + label, Prepare(s, distinct),
               [&] { distinctOutcome = TrashAll(distinct); }, Trashed(s, distinct, distinctOutcome),
               clean};
    one.syncFirst = many.syncFirst = true;
    const auto times = PairedRounds({&many, &one}, kPairs);
    PairedRatio("trash-same-name-" + label, times[1], times[0], "distinct names");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_trash SCRATCH [files|same-name]\n");
        return 2;
    }
    // Every trash of this run, ours and the references', is below SCRATCH.
    const Scratch s{TrashScratch(argv[1])};
    s.Clean();
    const std::string only = argc == 3 ? argv[2] : "";
    if (only.empty() || only == "files") {
        TimeTrash(s, 2000, kPairs);
        TimeTrash(s, 10000, kPairs);
    }
    if (only.empty() || only == "same-name") {
        for (const int count : {1000, 2000, 5000}) {
            TimeSameName(s, count);
        }
    }
    RunCommand({"rm", "-rf", s.root});
    return 0;
}
