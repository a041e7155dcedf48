// Benchmark of the text tools against the reference commands, on the same
// generated files, warm cache, best of a few runs on each side:
//   bench_texttools generate ROOT   makes 20,000 text files under ROOT/textes
//                                   (1 to 64 KiB of French text with accents,
//                                   CR LF and LF lines; deterministic)
//   bench_texttools find ROOT       "Voir les fichiers" with two search texts
//                                   against xargs -0 grep -lF -e A -e B;
//                                   prints "ratio find-texts <project/ref>"
//   bench_texttools replace ROOT    "Remplacer !" with two pairs on 2,000 of
//                                   the files against cp --parents into a
//                                   backup folder plus sed -i with the same
//                                   replacements; prints "ratio replace-texts"
//   bench_texttools dense ROOT      "Remplacer !" ignoring case on one 16 MiB
//                                   file holding the text about 100,000 times,
//                                   in lower case only, against cp plus
//                                   sed -i 's/total/somme/gI'; prints
//                                   "ratio replace-dense"
// The project side runs the real engine with the real event-loop yield and a
// progress callback, as the program does.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"
#include "common/GridModel.h"
#include "tools/ReplaceInFiles.h"
#include "tools/TextSearch.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

extern char** environ;

using namespace tandemo;

namespace {

constexpr int kFiles = 20'000;
constexpr int kFolders = 100;
constexpr int kReplaceFiles = 2'000;
constexpr int kRuns = 5;

// The two search texts: a plain one and one that ignores case (grep -i has
// no per-pattern case, so the reference searches the lower-case form, which
// is how the generated files write it).
const char* const kSearchA = "Total général";
const char* const kSearchB = "facture impayée";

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
        std::snprintf(folder, sizeof folder, "/dossier%03d", f);
        if (::mkdir((base + folder).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    for (int i = 0; i < kFiles; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "/dossier%03d/lettre_%05d.txt", i % kFolders, i);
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

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `sh -c script` with stdout to /dev/null; its duration in seconds.
double TimeShell(const std::string& script) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
    pid_t pid;
    const double start = Now();
    if (posix_spawnp(&pid, "sh", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double elapsed = Now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
}

// The listing of `folder` (with its sub-folders or not) into a grid, as the
// top pane does it (not timed); true when it lists `expected` rows.
bool ListFolder(const QString& folder, bool withSubFolders, int expected, GridModel& grid) {
    SilentQuestions questions;
    SystemClock clock;
    ListingContext ctx;
    ctx.questions = &questions;
    ctx.clock = &clock;
    int count = 0;
    QStringList queue;
    return SearchFolderTree(folder, QStringLiteral("*.*"), withSubFolders, count, queue, grid, ctx,
                            false) &&
           count == expected;
}

// The generated text files of ROOT/textes, listed with sub-folders.
bool ListInto(const QString& root, GridModel& grid) {
    return ListFolder(root + "/textes", true, kFiles, grid);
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
    ToolsRunHooks hooks;
    RealRun() {
        hooks.yield = &yield;
        hooks.clock = &clock;
        hooks.stopRequested = &stop;
        hooks.setProgress = [this](int row) { progress = row; };
    }
    RealRun(const RealRun&) = delete;
    RealRun& operator=(const RealRun&) = delete;
};

int Find(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid)) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }
    const std::string list = WriteList(grid, root.toStdString() + "/liste-find", kFiles);
    const std::string grep = "xargs -0 grep -lF -e '" + std::string(kSearchA) + "' -e '" +
                             kSearchB + "' < '" + list + "'";
    RealRun run;
    const ToolsRunHooks& hooks = run.hooks;
    ToolFiles files;
    const QStringList texts = {QString::fromUtf8(kSearchA),
                               QStringLiteral("[#ignore casse#]") + QString::fromUtf8(kSearchB)};
    double best = 1e9, bestRef = 1e9;
    int found = 0;
    TimeShell(grep);  // warm the cache
    for (int run = 0; run < kRuns; ++run) {
        QStringList errors;
        int checked = 0;
        const double start = Now();
        found = ViewFilesContaining(grid, texts, true, checked, hooks, errors, files).found;
        best = std::min(best, Now() - start);
        bestRef = std::min(bestRef, TimeShell(grep));
    }
    std::fprintf(stderr, "find-texts: %d files found, project %.3f s, grep %.3f s\n", found, best,
                 bestRef);
    std::printf("ratio find-texts %.2f\n", best / bestRef);
    return 0;
}

int Replace(const QString& root) {
    GridModel grid;
    if (!ListInto(root, grid)) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }
    // The first 2,000 rows, checked and found, as a find leaves them.
    grid.SetRowData(0, kReplaceFiles);
    for (int r = 1; r <= kReplaceFiles; ++r)
        grid.SetRowData(r, rdChecked | rdFound);
    const std::string rootText = root.toStdString();
    const std::string base = rootText + "/textes";
    const std::string list = WriteList(grid, rootText + "/liste-replace", kReplaceFiles);
    const std::string pristine = rootText + "/intacts";
    // Each run starts from the same files: a copy is put back before it.
    const std::string keep = "rm -rf '" + pristine + "' && mkdir '" + pristine + "' && cd '" +
                             base + "' && sed -z 's|^" + base + "/||' '" + list +
                             "' | xargs -0 cp --parents -t '" + pristine + "'";
    const std::string restore =
        "cp -r '" + pristine + "/.' '" + base + "/' && rm -rf '" + base + "'/Sauvegarde*";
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
    int rewritten = 0;
    for (int run = 0; run < kRuns; ++run) {
        TimeShell(restore);
        QStringList errors;
        const double start = Now();
        const ReplaceResult r =
            ReplaceInFiles(grid, searches, replacements, QString::fromStdString(base), hooks, box,
                           &questions, errors, files);
        best = std::min(best, Now() - start);
        rewritten = r.rewritten;
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(errors.first()));
        for (int row = 1; row <= kReplaceFiles; ++row)
            grid.SetRowData(row, rdChecked | rdFound);
        TimeShell(restore);
        bestRef = std::min(bestRef, TimeShell(reference));
    }
    TimeShell(restore);
    std::fprintf(stderr, "replace-texts: %d files rewritten, project %.3f s, cp+sed %.3f s\n",
                 rewritten, best, bestRef);
    std::printf("ratio replace-texts %.2f\n", best / bestRef);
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
        "cp '" + pristine + "' '" + file + "' && rm -rf '" + base + "'/Sauvegarde*";
    const std::string reference = "mkdir '" + base + "/Sauvegarde0' && cp '" + file + "' '" + base +
                                  "/Sauvegarde0/' && sed -i 's/total/somme/gI' '" + file + "'";
    TimeShell(restore);
    GridModel grid;
    if (!ListFolder(QString::fromStdString(base), false, 1, grid)) {
        std::fprintf(stderr, "listing failed\n");
        return 1;
    }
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
        ReplaceInFiles(grid, {QStringLiteral("[#ignore casse#]TOTAL")}, {QStringLiteral("somme")},
                       QString::fromStdString(base), hooks, box, &questions, errors, files);
        best = std::min(best, Now() - start);
        TimeShell(restore);
        bestRef = std::min(bestRef, TimeShell(reference));
    }
    TimeShell(restore);
    std::fprintf(stderr, "replace-dense: project %.3f s, cp+sed %.3f s\n", best, bestRef);
    std::printf("ratio replace-dense %.2f\n", best / bestRef);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_texttools generate|find|replace|dense ROOT\n");
        return 2;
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
