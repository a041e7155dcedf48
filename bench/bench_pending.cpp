// Benchmark of the flushes of the trash and of the replace while another
// program has 1 GiB of unsaved data on the same file system: neither may
// wait for it. Each case in a trash of its own below SCRATCH (XDG_DATA_HOME
// and HOME point there), never the user's.
//   bench_pending SCRATCH [trash|replace]   prints "ratio <case> <project/reference>"
// Cases:
//   trash-2k-pending        2,000 files of one folder through TrashBatch,
//                           against one `gio trash` call with all of them
//   replace-texts-pending   "Remplacer !" of one text in the 200 files of
//                           2,000 that hold it (20 folders), against
//                           `cp --parents` of those 200 into the backup
//                           folder + `sed -i` on them
//   replace-one-pending     "Remplacer !" in one file, against `cp` + `sed -i`
// Before each timed run of either side, the inputs are written to disk
// (sync), then another program (`dd`) writes 1 GiB into a file of SCRATCH
// and leaves it unsynced; Dirty and Writeback of /proc/meminfo, read just
// before the timing, must show at least half of it still waiting (the
// benchmark fails otherwise), and their figures are printed. Every run is
// checked: every trashed file has its info file naming it and is gone from
// its place; after the replace and after the reference, the files and their
// backups hold exactly the expected bytes and nothing else stands in the
// tree. Each ratio is the median of 5 interleaved pairs.
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchAnswers.h"
#include "BenchChecks.h"
#include "BenchPairs.h"
#include "BenchProcess.h"
#include "BenchTrashScratch.h"
#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Yield.h"
#include "fileops/Trash.h"
#include "fileops/TrashBatch.h"
#include "tools/ReplaceInFiles.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

using namespace tandemo;
using namespace tandemo::bench;

namespace {

constexpr int kPairs = 5;
constexpr int kPendingMiB = 1024;
// Below this, the kernel wrote the other program's data before the timing:
// the run would not show what it is meant to.
constexpr long long kLeastPendingKiB = kPendingMiB / 2 * 1024;

SystemClock clock;

struct Scratch {
    std::string root;
    std::string trash() const { return root + "/data/Trash"; }
    std::string pending() const { return root + "/autre-programme.bin"; }
};

// Dirty + Writeback of /proc/meminfo, in KiB.
long long PendingKiB() {
    std::ifstream in("/proc/meminfo");
    long long total = 0;
    for (std::string key; in >> key;) {
        long long value = 0;
        in >> value;
        if (key == "Dirty:" || key == "Writeback:") {
            total += value;
        }
        in.ignore(64, '\n');
    }
    return total;
}

// The pending figures seen before each timed run, for the report.
std::vector<double> g_pendingMiB;

// Another program's unsaved data: 1 GiB written, never synced. Another
// program's `sync` (on a shared machine) may write it at any moment: it is
// written again, up to a few times, until it is seen waiting.
void WritePending(const Scratch& s) {
    long long pending = 0;
    for (int attempt = 0; attempt < 5 && pending < kLeastPendingKiB; ++attempt) {
        ::unlink(s.pending().c_str());
        if (RunCommand({"dd", "if=/dev/zero", "of=" + s.pending(), "bs=1M",
                        "count=" + std::to_string(kPendingMiB), "status=none"}) != 0) {
            Fail("dd failed");
        }
        pending = PendingKiB();
    }
    g_pendingMiB.push_back(double(pending) / 1024);
    if (pending < kLeastPendingKiB) {
        Fail("only %lld MiB wait to be written before the timing", pending / 1024);
    }
}

void ReportPending(const std::string& name) {
    std::fprintf(stderr,
                 "  %s: Dirty + Writeback before the timed runs: median %.0f MiB, %.0f to %.0f\n",
                 name.c_str(), MedianOf(g_pendingMiB),
                 *std::min_element(g_pendingMiB.begin(), g_pendingMiB.end()),
                 *std::max_element(g_pendingMiB.begin(), g_pendingMiB.end()));
    g_pendingMiB.clear();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return fd >= 0 && ::close(fd) == 0 && ok;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- trash-2k-pending ----

void TimeTrash(const Scratch& s) {
    const int count = 2000;
    static const char* const kStems[] = {"f", "\xc3\xa9t\xc3\xa9 ", "\xe6\x97\xa5\xe8\xa8\x98"};
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(s.root + "/del/" + kStems[i % 3] + std::to_string(i));
    }
    const auto prepare = [&] {
        ::mkdir((s.root + "/del").c_str(), 0755);
        for (const std::string& item : items) {
            if (!WriteFile(item, "x")) {
                Fail("cannot make %s", item.c_str());
            }
        }
        ResetTrashNumbering();
    };
    const auto clean = [&] {
        RunCommand({"rm", "-rf", s.root + "/del", s.root + "/data", s.pending()});
        ::sync();
    };
    int failures = 0;
    const auto check = [&]() -> std::string {
        if (failures != 0) {
            return std::to_string(failures) + " items not trashed";
        }
        return CheckTrash(s.trash(), items);
    };
    Trial gio{"gio trash 2k", prepare,
              [&] {
                  std::vector<std::string> argv = {"gio", "trash"};
                  argv.insert(argv.end(), items.begin(), items.end());
                  failures = RunCommand(argv) == 0 ? 0 : count;
              },
              check, clean};
    Trial ours{"trash-2k-pending", prepare, [&] { failures = TrashInBatches(clock, items); }, check,
               clean};
    gio.syncFirst = ours.syncFirst = true;
    const auto times = PairedRounds({&gio, &ours}, kPairs, [&](const Trial&) { WritePending(s); });
    PairedRatio("trash-2k-pending", times[1], times[0], "gio trash (one call)");
    ReportPending("trash-2k-pending");
}

// ---- replace-texts-pending, replace-one-pending ----

const char* const kSearch = "Total général";
const char* const kReplacement = "Somme générale";

// A file of about 4 KiB of French text, holding the search text once when
// `holds`.
std::string Text(int serial, bool holds) {
    std::string text;
    for (int line = 0; text.size() < 4096; ++line) {
        text += "Facture n\xc2\xb0 " + std::to_string(serial) + ", ligne " + std::to_string(line) +
                " : le montant réglé à l'échéance, près de Genève.\r\n";
        if (holds && line == 20) {
            text += std::string(kSearch) + " : " + std::to_string(serial * 7) + " €\r\n";
        }
    }
    return text;
}

std::string Replaced(std::string text) {
    const size_t at = text.find(kSearch);
    return at == std::string::npos ? text : text.replace(at, std::strlen(kSearch), kReplacement);
}

// `files` text files below ROOT/textes in 20 folders (or one file), every
// tenth holding the text; the grid lists those, checked and found, as a
// find leaves them.
struct TextTree {
    std::string base;
    std::vector<std::string> relative;  // of every file
    std::vector<bool> holds;
    std::vector<std::string> contents;
    GridModel grid;
    std::string list;  // the files holding the text, null-separated, relative

    TextTree(const std::string& root, int files) : base(root + "/textes") {
        static const char* const kStems[] = {"lettre", "relance_reçue", "счёт", "請求書"};
        for (int i = 0; i < files; ++i) {
            relative.push_back(files == 1 ? std::string("facture.txt")
                                          : "dossier_été" + std::to_string(i % 20) + "/" +
                                                kStems[i % 4] + "_" + std::to_string(i) + ".txt");
            holds.push_back(files == 1 || i % 10 == 3);
            contents.push_back(Text(i, holds.back()));
        }
        std::vector<GridRow> rows;
        for (size_t i = 0; i < relative.size(); ++i) {
            if (!holds[i]) {
                continue;
            }
            const std::string path = base + "/" + relative[i];
            const size_t slash = path.rfind('/');
            GridRow row;
            row.text[colName] = QString::fromStdString(path.substr(slash + 1));
            row.text[colFolder] = QString::fromStdString(path.substr(0, slash + 1));
            rows.push_back(std::move(row));
            list += relative[i];
            list += '\0';
        }
        const int listed = int(rows.size());
        grid.LoadEntries(std::move(rows));
        grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
        grid.SetRowData(0, listed);
        WriteFile(root + "/liste", list);
    }

    int Listed() const { return grid.RowData(0); }

    // Every file as generated, no backup folder.
    void Restore() {
        RunCommand({"rm", "-rf", base});
        for (size_t i = 0; i < relative.size(); ++i) {
            const std::string path = base + "/" + relative[i];
            RunCommand({"mkdir", "-p", path.substr(0, path.rfind('/'))});
            if (!WriteFile(path, contents[i])) {
                Fail("cannot write %s", path.c_str());
            }
        }
        for (int row = 1; row <= Listed(); ++row) {
            grid.SetRowData(row, rdChecked | rdFound);
        }
    }

    // The files replaced where they held the text, their backups in
    // Sauvegarde0 holding what they held, and nothing else.
    std::string Check() const {
        size_t backups = 0;
        for (size_t i = 0; i < relative.size(); ++i) {
            const std::string path = base + "/" + relative[i];
            if (ReadFile(path) != (holds[i] ? Replaced(contents[i]) : contents[i])) {
                return relative[i] + " does not hold what it should";
            }
            if (holds[i]) {
                ++backups;
                if (ReadFile(base + "/Sauvegarde0/" + relative[i]) != contents[i]) {
                    return "the backup of " + relative[i] + " does not hold the file as it was";
                }
            }
        }
        std::string out = base + "/../compte";
        RunShell("find '" + base + "' -type f | wc -l", out);
        const size_t found = std::stoul(ReadFile(out));
        if (found != relative.size() + backups) {
            return std::to_string(found) + " files in the tree, " +
                   std::to_string(relative.size() + backups) + " expected";
        }
        return {};
    }
};

void TimeReplace(const Scratch& s, int files, const std::string& name,
                 const std::string& referenceName) {
    TextTree tree(s.root, files);
    EventLoopYield yield;
    bool stop = false;
    ToolsRunHooks hooks{clock};
    hooks.yield = &yield;
    hooks.stopRequested = &stop;
    hooks.setProgress = [](int) {};
    ToolFiles toolFiles;
    SilentQuestions questions;
    AlwaysYes box;
    QStringList errors;
    int rewritten = 0;
    const auto clean = [&] {
        ::unlink(s.pending().c_str());
        ::sync();
    };
    Trial ours{name, [&] { tree.Restore(); },
               [&] {
                   errors.clear();
                   rewritten = ReplaceInFiles(tree.grid, {QString::fromUtf8(kSearch)},
                                              {QString::fromUtf8(kReplacement)},
                                              QString::fromStdString(tree.base), hooks, box,
                                              &questions, errors, toolFiles)
                                   .rewritten;
               },
               [&]() -> std::string {
                   if (!errors.isEmpty()) {
                       return errors.first().toStdString();
                   }
                   if (rewritten != tree.Listed()) {
                       return std::to_string(rewritten) + " files rewritten";
                   }
                   return tree.Check();
               },
               clean};
    const std::string script =
        "cd '" + tree.base + "' && mkdir Sauvegarde0 && xargs -0 cp --parents -t Sauvegarde0 < '" +
        s.root + "/liste' && xargs -0 sed -i 's/" + kSearch + "/" + kReplacement + "/g' < '" +
        s.root + "/liste'";
    Trial reference{referenceName, [&] { tree.Restore(); },
                    [&] {
                        if (RunShell(script) != 0) {
                            Fail("%s failed", referenceName.c_str());
                        }
                    },
                    [&] { return tree.Check(); }, clean};
    ours.syncFirst = reference.syncFirst = true;
    const auto times =
        PairedRounds({&reference, &ours}, kPairs, [&](const Trial&) { WritePending(s); });
    PairedRatio(name, times[1], times[0], referenceName);
    ReportPending(name);
    RunCommand({"rm", "-rf", tree.base});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_pending SCRATCH [trash|replace]\n");
        return 2;
    }
    const Scratch s{TrashScratch(argv[1])};
    std::fprintf(stderr, "  vm.dirty_background_ratio, dirty_ratio, dirty_expire_centisecs: ");
    for (const char* name : {"dirty_background_ratio", "dirty_ratio", "dirty_expire_centisecs"}) {
        std::string value = ReadFile(std::string("/proc/sys/vm/") + name);
        std::fprintf(stderr, "%s ", value.substr(0, value.find('\n')).c_str());
    }
    std::fputc('\n', stderr);
    const std::string only = argc == 3 ? argv[2] : "";
    if (only.empty() || only == "trash") {
        TimeTrash(s);
    }
    if (only.empty() || only == "replace") {
        TimeReplace(s, 2000, "replace-texts-pending", "cp --parents + sed -i");
        TimeReplace(s, 1, "replace-one-pending", "cp + sed -i");
    }
    RunCommand({"rm", "-rf", s.root});
    return 0;
}
