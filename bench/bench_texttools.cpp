// Benchmark of the text tools against the reference commands, on the same
// generated files, warm cache; each ratio is the median of the ratios of
// interleaved pairs (one run of each side, the first side alternating).
// Each command takes an optional last argument, the number of files (20,000
// by default; the ratios of another size end in "-5k" and the like).
//   bench_texttools generate ROOT   makes 20,000 text files under ROOT/textes
//                                   (1 to 64 KiB of French text with accents,
//                                   CR LF and LF lines; names with accents,
//                                   Cyrillic and Japanese; deterministic)
//   bench_texttools find ROOT       "Voir les fichiers" with two search texts,
//                                   the second ignoring case, against
//                                   xargs -0 grep -lP with the same search
//                                   ("A|(?i:B)"), and against rg -l over the
//                                   folder (rg's own walk; hidden files left
//                                   out, as the listing does); prints
//                                   "ratio find-texts" and "ratio find-texts-rg"
//   bench_texttools replace ROOT    "Remplacer !" with two pairs on the files
//                                   of a tenth of the rows that hold a text
//                                   (found by the find, as the pane leaves
//                                   them) against cp --parents into a backup
//                                   folder plus sed -i with the same
//                                   replacements on the same files; prints
//                                   "ratio replace-texts"
//   bench_texttools small ROOT      the same on 2,000 files of 1 to 8 KiB, one
//                                   to three a folder, each holding a text;
//                                   prints "ratio replace-texts-small"
//   bench_texttools dense ROOT      "Remplacer !" ignoring case on one 16 MiB
//                                   file holding the text about 100,000 times,
//                                   in lower case only, against cp plus
//                                   sed -i 's/total/somme/gI'; prints
//                                   "ratio replace-dense"
// The project side runs the real engine with the real event-loop yield and a
// progress callback, as the program does. Every run is checked: the find
// against the set of files the references list, the replace against the
// files and backups the reference leaves (every byte of the tree); a
// difference ends the benchmark with an error, before any ratio.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BenchAnswers.h"
#include "BenchChecks.h"
#include "BenchProcess.h"
#include "BenchTextFiles.h"

#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"
#include "tools/ReplaceInFiles.h"
#include "tools/TextSearch.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

using namespace tandemo;
using namespace tandemo::bench;
using tandemo::bench::Fail;
using tandemo::bench::Now;

namespace {

// The generated files (20,000 unless the command line says otherwise; the
// script runs two sizes so that a cost growing faster than the work shows),
// and the tenth of them that the replace rewrites.
int g_files = 20'000;
int ReplaceFiles() {
    return g_files / 10;
}
// The ratio's name for this size: "find-texts" at 20,000 files,
// "find-texts-5k" at 5,000.
std::string Named(const char* name) {
    return g_files == 20'000 ? std::string(name)
                             : std::string(name) + "-" + std::to_string(g_files / 1000) + "k";
}
constexpr int kFolders = 100;
// The files' names begin with one of these, in turn: names as users have
// them, with accents and other scripts, so that the paths' bytes are no
// easier for one side than the other.
const char* const kStems[] = {"lettre", "relance_reçue", "счёт", "請求書"};
constexpr int kRuns = 5;

// The two search texts: a plain one and one that ignores case (the files
// write it "Facture impayée"). The references search the same: a regular
// expression whose second branch ignores case.
const char* const kSearchA = "Total général";
const char* const kSearchB = "facture impayée";
const std::string kPattern = std::string(kSearchA) + "|(?i:" + kSearchB + ")";

bool Generate(const std::string& root) {
    const std::string base = root + "/textes";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(base.c_str(), 0755);
    for (int f = 0; f < kFolders; ++f) {
        char folder[64];
        std::snprintf(folder, sizeof folder, "/dossier_été%03d", f);
        if (::mkdir((base + folder).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    for (int i = 0; i < g_files; ++i) {
        char name[96];
        // Each stem on files with the texts and on files without (i % 2).
        std::snprintf(name, sizeof name, "/dossier_été%03d/%s_%05d.txt", i % kFolders,
                      kStems[(i / 2) % std::size(kStems)], i);
        const size_t size = 1024 + NextRandom() % (63 * 1024);
        const std::string text = MakeText(size, i % 2 == 0, i);
        FILE* out = std::fopen((base + name).c_str(), "wb");
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::perror(name);
            return false;
        }
        std::fclose(out);
    }
    return true;
}

// Runs `sh -c script` with stdout into `output`; its duration in seconds.
// A failed command ends the benchmark.
double TimeShell(const std::string& script, const std::string& output = "/dev/null") {
    const double start = Now();
    if (bench::RunShell(script, output) != 0) {
        Fail("the reference failed: %s", script.c_str());
    }
    return Now() - start;
}

// Prints "ratio <name> <median>" of the ratios of the interleaved pairs,
// and on stderr their spread and the median times of both sides.
void MedianRatio(const std::string& name, std::vector<double> ratios, std::vector<double> ours,
                 std::vector<double> theirs, const char* reference) {
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::fprintf(stderr, "  %s: project %.3f s, %s %.3f s (medians)\n", name.c_str(), median(ours),
                 reference, median(theirs));
    const double mid = median(ratios);
    std::fprintf(stderr, "  %s: pair ratios min %.3f, median %.3f, max %.3f (%zu pairs)\n",
                 name.c_str(), ratios.front(), mid, ratios.back(), ratios.size());
    std::printf("ratio %s %.3f\n", name.c_str(), mid);
    std::fflush(stdout);
}

// The listing of `folder` (with its sub-folders or not) into a grid, as the
// top pane does it (not timed); true when it lists `expected` rows.
bool ListFolder(const QString& folder, bool withSubFolders, int expected, GridModel& grid) {
    SilentQuestions questions;
    SystemClock clock;
    ListingContext ctx(clock);
    ctx.questions = &questions;
    int count = 0;
    QStringList queue;
    return SearchFolderTree(folder, QStringLiteral("*.*"), withSubFolders, count, queue, grid, ctx,
                            false) &&
           count == expected;
}

// The generated text files of ROOT/textes, listed with sub-folders.
bool ListInto(const QString& root, GridModel& grid) {
    return ListFolder(root + "/textes", true, g_files, grid);
}

// The null-separated list of the grid's files, for xargs -0.
std::string WriteList(const GridModel& grid, const std::string& path, int rows) {
    std::string list;
    for (int r = 1; r <= rows; ++r) {
        list += RowPath(grid, r).toStdString();
        list += '\0';
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(list.data(), 1, list.size(), out);
    std::fclose(out);
    return path;
}

// The hooks of a run as the program makes it: the event-loop yield, the
// system clock, a stop flag and a progress sink, so that yields and progress
// are inside the figures.
struct RealRun {
    EventLoopYield yield;
    SystemClock clock;
    bool stop = false;
    int progress = 0;
    ToolsRunHooks hooks{clock};
    RealRun() {
        hooks.yield = &yield;
        hooks.stopRequested = &stop;
        hooks.setProgress = [this](int row) { progress = row; };
    }
    RealRun(const RealRun&) = delete;
    RealRun& operator=(const RealRun&) = delete;
};

// The paths of the grid's rows marked found.
std::set<std::string> FoundRows(const GridModel& grid) {
    std::set<std::string> found;
    for (int r = 1; r <= EntryRowCount(grid); ++r) {
        if (grid.RowData(r) & rdFound)
            found.insert(RowPath(grid, r).toStdString());
    }
    return found;
}

// Marks found the rows of `grid` holding a search text, as the find does
// (not timed); the found paths.
std::set<std::string> FindRows(GridModel& grid, const QStringList& texts, QStringList& errors) {
    RealRun run;
    ToolFiles files;
    int checked = 0;
    ViewFilesContaining(grid, texts, true, checked, run.hooks, errors, files);
    return FoundRows(grid);
}

QStringList SearchTexts() {
    return {QString::fromUtf8(kSearchA),
            QStringLiteral("[#ignore casse#]") + QString::fromUtf8(kSearchB)};
}

int Find(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid))
        Fail("find-texts: the listing failed");
    const std::string rootText = root.toStdString();
    const std::string list = WriteList(grid, rootText + "/liste-find", g_files);
    // xargs says 123 when a batch of files held no match (grep's 1); the
    // files listed are compared below. rg walks the folder itself, as the
    // listing did: no ignore files, hidden names left out (there are none).
    const std::string grep =
        "xargs -0 grep -lP -e '" + kPattern + "' < '" + list + "' || [ $? -eq 123 ]";
    const std::string rg = "rg --no-ignore -l -e '" + kPattern + "' '" + rootText + "/textes'";
    const std::string grepOut = rootText + "/trouves-grep", rgOut = rootText + "/trouves-rg";
    const QStringList texts = SearchTexts();
    std::vector<double> ours, greps, rgs, toGrep, toRg;
    size_t found = 0;
    TimeShell(grep);  // warm the cache
    for (int run = 0; run < 2 * kRuns; ++run) {
        QStringList errors;
        double project = 0, byGrep = 0, byRg = 0;
        const auto projectRun = [&] {
            project = Now();
            FindRows(grid, texts, errors);
            project = Now() - project;
        };
        // In turn first, so that neither side always follows the other.
        if (run % 2 == 0) {
            projectRun();
            byGrep = TimeShell(grep, grepOut);
            byRg = TimeShell(rg, rgOut);
        } else {
            byRg = TimeShell(rg, rgOut);
            byGrep = TimeShell(grep, grepOut);
            projectRun();
        }
        ours.push_back(project);
        greps.push_back(byGrep);
        rgs.push_back(byRg);
        toGrep.push_back(project / byGrep);
        toRg.push_back(project / byRg);
        // The same files on every side.
        const std::set<std::string> foundRows = FoundRows(grid);
        found = foundRows.size();
        if (!errors.isEmpty())
            Fail("find-texts: %s", qPrintable(errors.first()));
        if (foundRows != Lines(grepOut))
            Fail("find-texts: %zu files found, grep -lP lists %zu others", found,
                 Lines(grepOut).size());
        if (foundRows != Lines(rgOut))
            Fail("find-texts-rg: %zu files found, rg -l lists %zu others", found,
                 Lines(rgOut).size());
    }
    std::fprintf(stderr, "find-texts: %zu files found by each side\n", found);
    MedianRatio(Named("find-texts"), toGrep, ours, greps, "grep -lP");
    MedianRatio(Named("find-texts-rg"), toRg, ours, rgs, "rg -l");
    return 0;
}

// Times "Remplacer !" on the found rows among the first `rows` rows of
// `grid` (the files below `base`) against cp --parents into a backup folder
// plus sed -i of those same files, in `pairs` interleaved pairs, each pair
// checked (the same files and backups, byte for byte); prints the median
// ratio as `name`.
void CompareReplace(const std::string& name, GridModel& grid, int rows, const std::string& work,
                    const std::string& base, int pairs) {
    std::vector<qint32> flags(size_t(rows) + 1, rdChecked);
    int found = 0;
    std::string foundList;
    for (int r = 1; r <= rows; ++r) {
        if (grid.RowData(r) & rdFound) {
            flags[size_t(r)] |= rdFound;
            foundList += RowPath(grid, r).toStdString() + '\0';
            ++found;
        }
    }
    if (found == 0)
        Fail("%s: no file found", name.c_str());
    const std::string list = work + "/liste-" + name;
    if (FILE* out = std::fopen(list.c_str(), "wb")) {
        std::fwrite(foundList.data(), 1, foundList.size(), out);
        std::fclose(out);
    }
    const std::string pristine = work + "/intacts";
    const std::string relative = "sed -z 's|^" + base + "/||' '" + list + "'";
    // Each run starts from the same files: a copy is put back before it, and
    // written to disk (sync), so that neither side's flush pays for it.
    const std::string keep = "rm -rf '" + pristine + "' && mkdir '" + pristine + "' && cd '" +
                             base + "' && " + relative + " | xargs -0 cp --parents -t '" +
                             pristine + "'";
    const std::string restore =
        "cp -r '" + pristine + "/.' '" + base + "/' && rm -rf '" + base + "'/Sauvegarde* && sync";
    // The reference rewrites the files the find found, and only those.
    const std::string reference = "mkdir '" + base + "/Sauvegarde0' && cd '" + base + "' && " +
                                  relative +
                                  " | xargs -0 cp --parents -t Sauvegarde0 && xargs -0 sed -i "
                                  "-e 's/Total général/Somme générale/g' "
                                  "-e 's/facture impayée/Relance/gI' < '" +
                                  list + "'";
    TimeShell(keep);
    RealRun run;
    ToolFiles files;
    SilentQuestions questions;
    AlwaysYes box;
    const QStringList searches = {QStringLiteral("Total général"),
                                  QStringLiteral("[#ignore casse#]facture impayée")};
    const QStringList replacements = {QStringLiteral("Somme générale"), QStringLiteral("Relance")};
    grid.SetRowData(0, rows);
    std::vector<double> ours, theirs, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double project = 0, byReference = 0;
        std::map<std::string, size_t> oursTree, referenceTree;
        const auto projectRun = [&] {
            TimeShell(restore);
            for (int row = 1; row <= rows; ++row)
                grid.SetRowData(row, flags[size_t(row)]);
            QStringList errors;
            const double start = Now();
            const ReplaceResult r =
                ReplaceInFiles(grid, searches, replacements, QString::fromStdString(base),
                               run.hooks, box, &questions, errors, files);
            project = Now() - start;
            if (!errors.isEmpty())
                Fail("%s: %s", name.c_str(), qPrintable(errors.first()));
            if (r.rewritten != found)
                Fail("%s: %d files rewritten of %d", name.c_str(), r.rewritten, found);
            oursTree = TreeDigest(base);
        };
        const auto referenceRun = [&] {
            TimeShell(restore);
            byReference = TimeShell(reference);
            referenceTree = TreeDigest(base);
        };
        // In turn first, so that neither side always follows the other's
        // write-back.
        if (pair % 2 == 0) {
            projectRun();
            referenceRun();
        } else {
            referenceRun();
            projectRun();
        }
        ours.push_back(project);
        theirs.push_back(byReference);
        ratios.push_back(project / byReference);
        // The same files and the same backups, byte for byte.
        if (const std::string wrong = FirstDifference(oursTree, referenceTree); !wrong.empty())
            Fail("%s: the trees differ after the replace and cp + sed: %s", name.c_str(),
                 wrong.c_str());
    }
    TimeShell(restore);
    std::fprintf(stderr, "%s: %d files rewritten by each side\n", name.c_str(), found);
    MedianRatio(name, ratios, ours, theirs, "cp --parents + sed -i");
}

// Marks found, among the first `rows` rows of `grid`, the files holding a
// text, as the find leaves them, and checks them against grep -lP.
void FindForReplace(GridModel& grid, int rows, const std::string& work) {
    grid.SetRowData(0, rows);
    QStringList errors;
    const std::set<std::string> found = FindRows(grid, SearchTexts(), errors);
    const std::string list = WriteList(grid, work + "/liste-rangs", rows);
    const std::string grepOut = work + "/trouves-grep";
    TimeShell("xargs -0 grep -lP -e '" + kPattern + "' < '" + list + "' || [ $? -eq 123 ]",
              grepOut);
    if (!errors.isEmpty() || found != Lines(grepOut))
        Fail("replace: the find marked %zu files, grep -lP lists %zu others", found.size(),
             Lines(grepOut).size());
}

int Replace(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid))
        Fail("the listing failed");
    const std::string rootText = root.toStdString();
    FindForReplace(grid, ReplaceFiles(), rootText);
    CompareReplace(Named("replace-texts"), grid, ReplaceFiles(), rootText, rootText + "/textes",
                   kRuns);
    return 0;
}

// 2,000 files of 1 to 8 KiB, one to three a folder, each holding a text: the
// cost of a file that does not depend on its size shows.
int Small(const QString& root) {
    constexpr int kSmallFiles = 2'000;
    const std::string rootText = root.toStdString();
    const std::string base = rootText + "/petits";
    ::mkdir(rootText.c_str(), 0755);
    ::mkdir(base.c_str(), 0755);
    int folder = 0;
    for (int i = 0; i < kSmallFiles; ++folder) {
        char folderName[64];
        std::snprintf(folderName, sizeof folderName, "/classeur_été%04d", folder);
        if (::mkdir((base + folderName).c_str(), 0755) != 0)
            Fail("replace-texts-small: cannot make %s", folderName);
        for (int k = 0, n = 1 + int(NextRandom() % 3); k < n && i < kSmallFiles; ++k, ++i) {
            char name[128];
            std::snprintf(name, sizeof name, "%s/%s_%05d.txt", folderName,
                          kStems[(i / 2) % std::size(kStems)], i);
            const std::string text =
                MakeText(1024 + NextRandom() % (7 * 1024), i % 2 == 0, i % 2 == 0 ? 3 : 7);
            FILE* out = std::fopen((base + name).c_str(), "wb");
            if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size())
                Fail("replace-texts-small: cannot write %s", name);
            std::fclose(out);
        }
    }
    GridModel grid;
    if (!ListFolder(QString::fromStdString(base), true, kSmallFiles, grid))
        Fail("replace-texts-small: the listing failed");
    FindForReplace(grid, kSmallFiles, rootText);
    CompareReplace("replace-texts-small", grid, kSmallFiles, rootText, base, 9);
    return 0;
}

int Dense(const QString& root) {
    const std::string rootText = root.toStdString();
    const std::string base = rootText + "/dense";
    const std::string file = base + "/gros.txt";
    const std::string pristine = rootText + "/gros-intact.txt";
    ::mkdir(base.c_str(), 0755);
    {
        std::string text;
        while (text.size() < 16u << 20) {
            text += MakeText(4096, false, 0);
            text += " total ";
        }
        for (size_t at = text.find("T"); at != std::string::npos; at = text.find("T", at + 1))
            text[at] = 't';  // one case only: the other never turns up
        FILE* out = std::fopen(pristine.c_str(), "wb");
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::perror(pristine.c_str());
            return 1;
        }
        std::fclose(out);
    }
    const std::string restore =
        "cp '" + pristine + "' '" + file + "' && rm -rf '" + base + "'/Sauvegarde* && sync";
    const std::string reference = "mkdir '" + base + "/Sauvegarde0' && cp '" + file + "' '" + base +
                                  "/Sauvegarde0/' && sed -i 's/total/somme/gI' '" + file + "'";
    TimeShell(restore);
    GridModel grid;
    if (!ListFolder(QString::fromStdString(base), false, 1, grid))
        Fail("the listing failed");
    RealRun run;
    const ToolsRunHooks& hooks = run.hooks;
    ToolFiles files;
    SilentQuestions questions;
    AlwaysYes box;
    double best = 1e9, bestRef = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        TimeShell(restore);
        grid.SetRowData(1, rdChecked | rdFound);
        QStringList errors;
        const double start = Now();
        const ReplaceResult r = ReplaceInFiles(
            grid, {QStringLiteral("[#ignore casse#]TOTAL")}, {QStringLiteral("somme")},
            QString::fromStdString(base), hooks, box, &questions, errors, files);
        best = std::min(best, Now() - start);
        if (!errors.isEmpty() || r.rewritten != 1)
            Fail("replace-dense: the file was not rewritten");
        const auto ours = TreeDigest(base);
        TimeShell(restore);
        bestRef = std::min(bestRef, TimeShell(reference));
        if (const std::string wrong = FirstDifference(ours, TreeDigest(base)); !wrong.empty())
            Fail("replace-dense: the trees differ after the replace and cp + sed: %s",
                 wrong.c_str());
    }
    TimeShell(restore);
    bench::Ratio("replace-dense", best, bestRef, "cp + sed -i");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: bench_texttools generate|find|replace|small|dense ROOT [FILES]\n");
        return 2;
    }
    if (argc == 4) {
        g_files = std::atoi(argv[3]);
        if (g_files < kFolders || g_files % 10 != 0) {
            std::fprintf(stderr, "bench_texttools: FILES must be a multiple of 10, at least %d\n",
                         kFolders);
            return 2;
        }
    }
    const std::string mode = argv[1];
    const QString root = QString::fromLocal8Bit(argv[2]);
    if (mode == "generate")
        return Generate(argv[2]) ? 0 : 1;
    if (mode == "find")
        return Find(root);
    if (mode == "replace")
        return Replace(root);
    if (mode == "dense")
        return Dense(root);
    if (mode == "small")
        return Small(root);
    return 2;
}
