// Benchmark of the text tools against the reference commands, on the same
// generated files, warm cache, best of a few runs on each side:
// Each command takes an optional last argument, the number of files (20,000
// by default; the ratios of another size end in "-5k" and the like).
//   bench_texttools generate ROOT   makes 20,000 text files under ROOT/textes
//                                   (1 to 64 KiB of French text with accents,
//                                   CR LF and LF lines; names with accents,
//                                   Cyrillic and Japanese; deterministic)
//   bench_texttools find ROOT       "Voir les fichiers" with two search texts,
//                                   the second ignoring case, against
//                                   xargs -0 grep -lP with the same search
//                                   ("A|(?i:B)"), and against xargs -0 rg -l;
//                                   prints "ratio find-texts <project/ref>" and
//                                   "ratio find-texts-rg"
//   bench_texttools replace ROOT    "Remplacer !" with two pairs on a tenth of
//                                   the files against cp --parents into a
//                                   backup folder plus sed -i with the same
//                                   replacements; prints "ratio replace-texts"
//   bench_texttools dense ROOT      "Remplacer !" ignoring case on one 16 MiB
//                                   file holding the text about 100,000 times,
//                                   in lower case only, against cp plus
//                                   sed -i 's/total/somme/gI'; prints
//                                   "ratio replace-dense"
// The project side runs the real engine with the real event-loop yield and a
// progress callback, as the program does. Every run is checked: the find
// against the set of files the reference lists, the replace against the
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

#include "BenchChecks.h"
#include "BenchProcess.h"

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

class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::No;
    }
};

class AlwaysYes final : public IMyMsgBox {
public:
    int ShowMyMsgBox(const QString&, const QString&, const std::array<QString, 5>&) override {
        return answerYes;
    }
    void Abort() override {}
};

quint64 g_seed = 0x2545F4914F6CDD1Dull;
quint64 NextRandom() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

const char* const kWords[] = {
    "le",      "la",          "les",     "des",     "été",     "hiver", "élève", "forêt",
    "château", "garçon",      "où",      "déjà",    "très",    "près",  "côté",  "fenêtre",
    "reçu",    "numéro",      "société", "adresse", "montant", "payé",  "réglé", "échéance",
    "client",  "fournisseur", "Paris",   "Lyon",    "Genève",  "ça",    "œuvre", "Noël",
    "total",   "général",     "facture", "remise",  "à",       "et",    "de",    "pour"};

std::string MakeText(size_t size, bool crlf, int serial) {
    std::string text;
    text.reserve(size + 64);
    size_t lineLength = 0;
    while (text.size() < size) {
        const char* word = kWords[NextRandom() % (sizeof kWords / sizeof kWords[0])];
        text += word;
        lineLength += std::char_traits<char>::length(word);
        if (lineLength > 60 + NextRandom() % 20) {
            text += crlf ? "\r\n" : "\n";
            lineLength = 0;
        } else {
            text += ' ';
        }
    }
    // About one file in ten holds a search text, somewhere in the middle.
    if (serial % 10 == 3 || serial % 10 == 7) {
        const size_t at = text.size() / 2;
        text.insert(at, serial % 10 == 3 ? " Total général " : " Facture impayée ");
    }
    return text;
}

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

// Prints, on stderr, the spread of the ratios of the single runs (each run
// times both sides, one after the other, in turn first).
void Spread(const std::string& name, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    std::fprintf(stderr, "  %s: per-run ratios min %.3f, median %.3f, max %.3f (%zu runs)\n",
                 name.c_str(), ratios.front(), ratios[ratios.size() / 2], ratios.back(),
                 ratios.size());
}

// The lines of a file, as a set.
std::set<std::string> Lines(const std::string& path) {
    std::set<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    return lines;
}

// Every file below `folder` with a digest of its bytes, by path relative to
// `folder`; folders with an empty mark. Two trees with the same digests hold
// the same items with the same bytes.
void TreeDigest(const std::string& folder, const std::string& relative,
                std::map<std::string, size_t>& digest) {
    std::vector<std::string> names;
    bench::FolderNames(folder + relative, names);
    for (const std::string& name : names) {
        const std::string path = relative + '/' + name;
        struct stat st;
        if (::lstat((folder + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            digest[path + '/'] = 0;
            TreeDigest(folder, path, digest);
            continue;
        }
        std::ifstream in(folder + path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        digest[path] = std::hash<std::string_view>{}(bytes) ^ bytes.size();
    }
}

std::map<std::string, size_t> TreeDigest(const std::string& folder) {
    std::map<std::string, size_t> digest;
    TreeDigest(folder, "", digest);
    return digest;
}

// The first difference between two digests, for the error text.
std::string FirstDifference(const std::map<std::string, size_t>& a,
                            const std::map<std::string, size_t>& b) {
    for (const auto& [path, hash] : a) {
        const auto other = b.find(path);
        if (other == b.end()) {
            return path + " only on the project's side";
        }
        if (other->second != hash) {
            return path + " differs";
        }
    }
    for (const auto& entry : b) {
        if (!a.count(entry.first)) {
            return entry.first + " only on the reference's side";
        }
    }
    return {};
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

int Find(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid))
        Fail("find-texts: the listing failed");
    const std::string rootText = root.toStdString();
    const std::string list = WriteList(grid, rootText + "/liste-find", g_files);
    // xargs says 123 when a batch of files held no match (grep's and rg's 1);
    // the files listed are compared below.
    const std::string grep =
        "xargs -0 grep -lP -e '" + kPattern + "' < '" + list + "' || [ $? -eq 123 ]";
    const std::string rg =
        "xargs -0 rg -l -e '" + kPattern + "' < '" + list + "' || [ $? -eq 123 ]";
    const std::string grepOut = rootText + "/trouves-grep", rgOut = rootText + "/trouves-rg";
    RealRun run;
    const ToolsRunHooks& hooks = run.hooks;
    ToolFiles files;
    const QStringList texts = {QString::fromUtf8(kSearchA),
                               QStringLiteral("[#ignore casse#]") + QString::fromUtf8(kSearchB)};
    double best = 1e9, bestGrep = 1e9, bestRg = 1e9;
    size_t found = 0;
    TimeShell(grep);  // warm the cache
    for (int run = 0; run < kRuns; ++run) {
        QStringList errors;
        int checked = 0;
        const double start = Now();
        ViewFilesContaining(grid, texts, true, checked, hooks, errors, files);
        best = std::min(best, Now() - start);
        bestGrep = std::min(bestGrep, TimeShell(grep, grepOut));
        bestRg = std::min(bestRg, TimeShell(rg, rgOut));
        // The same files on every side.
        const std::set<std::string> ours = FoundRows(grid);
        found = ours.size();
        if (!errors.isEmpty())
            Fail("find-texts: %s", qPrintable(errors.first()));
        if (ours != Lines(grepOut))
            Fail("find-texts: %zu files found, grep -lP lists %zu others", ours.size(),
                 Lines(grepOut).size());
        if (ours != Lines(rgOut))
            Fail("find-texts-rg: %zu files found, rg -l lists %zu others", ours.size(),
                 Lines(rgOut).size());
    }
    std::fprintf(stderr, "find-texts: %zu files found by each side\n", found);
    bench::Ratio(Named("find-texts"), best, bestGrep, "grep -lP");
    bench::Ratio(Named("find-texts-rg"), best, bestRg, "rg -l");
    return 0;
}

int Replace(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid))
        Fail("the listing failed");
    // The first 2,000 rows, checked and found, as a find leaves them.
    grid.SetRowData(0, ReplaceFiles());
    for (int r = 1; r <= ReplaceFiles(); ++r)
        grid.SetRowData(r, rdChecked | rdFound);
    const std::string rootText = root.toStdString();
    const std::string base = rootText + "/textes";
    const std::string list = WriteList(grid, rootText + "/liste-replace", ReplaceFiles());
    const std::string pristine = rootText + "/intacts";
    // Each run starts from the same files: a copy is put back before it, and
    // written to disk (sync), so that neither side's flush pays for it.
    const std::string keep = "rm -rf '" + pristine + "' && mkdir '" + pristine + "' && cd '" +
                             base + "' && sed -z 's|^" + base + "/||' '" + list +
                             "' | xargs -0 cp --parents -t '" + pristine + "'";
    const std::string restore =
        "cp -r '" + pristine + "/.' '" + base + "/' && rm -rf '" + base + "'/Sauvegarde* && sync";
    const std::string reference = "mkdir '" + base + "/Sauvegarde0' && cd '" + base +
                                  "' && sed -z 's|^" + base + "/||' '" + list +
                                  "' | xargs -0 cp --parents -t Sauvegarde0 && xargs -0 sed -i "
                                  "-e 's/Total général/Somme générale/g' "
                                  "-e 's/facture impayée/Relance/gI' < '" +
                                  list + "'";
    TimeShell(keep);
    RealRun run;
    const ToolsRunHooks& hooks = run.hooks;
    ToolFiles files;
    SilentQuestions questions;
    AlwaysYes box;
    const QStringList searches = {QStringLiteral("Total général"),
                                  QStringLiteral("[#ignore casse#]facture impayée")};
    const QStringList replacements = {QStringLiteral("Somme générale"), QStringLiteral("Relance")};
    double best = 1e9, bestRef = 1e9;
    std::vector<double> ratios;
    for (int run = 0; run < kRuns; ++run) {
        double ours = 0, theirs = 0;
        std::map<std::string, size_t> oursTree, referenceTree;
        const auto project = [&] {
            TimeShell(restore);
            for (int row = 1; row <= ReplaceFiles(); ++row)
                grid.SetRowData(row, rdChecked | rdFound);
            QStringList errors;
            const double start = Now();
            const ReplaceResult r =
                ReplaceInFiles(grid, searches, replacements, QString::fromStdString(base), hooks,
                               box, &questions, errors, files);
            ours = Now() - start;
            if (!errors.isEmpty())
                Fail("replace-texts: %s", qPrintable(errors.first()));
            if (r.rewritten != ReplaceFiles())
                Fail("replace-texts: %d files rewritten of %d", r.rewritten, ReplaceFiles());
            oursTree = TreeDigest(base);
        };
        const auto referenceRun = [&] {
            TimeShell(restore);
            theirs = TimeShell(reference);
            referenceTree = TreeDigest(base);
        };
        // In turn first, so that neither side always follows the other's
        // write-back.
        if (run % 2 == 0) {
            project();
            referenceRun();
        } else {
            referenceRun();
            project();
        }
        best = std::min(best, ours);
        bestRef = std::min(bestRef, theirs);
        ratios.push_back(ours / theirs);
        // The same files and the same backups, byte for byte.
        if (const std::string wrong = FirstDifference(oursTree, referenceTree); !wrong.empty())
            Fail("replace-texts: the trees differ after the replace and cp + sed: %s",
                 wrong.c_str());
    }
    TimeShell(restore);
    bench::Ratio(Named("replace-texts"), best, bestRef, "cp --parents + sed -i");
    Spread(Named("replace-texts"), ratios);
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
        std::fprintf(stderr, "usage: bench_texttools generate|find|replace|dense ROOT [FILES]\n");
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
    return 2;
}
