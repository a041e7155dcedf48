// Benchmark of the listing against `find` on the same generated trees, warm
// cache, best of a few runs on each side. The listing is timed as the user
// waits for it: in the main window's top pane, shown (offscreen), with the
// grid view attached and repainting and every status text written; the
// engine alone is timed too, for comparison. The references: `find DIR
// -printf '%p %s %T@\n'`, and `find DIR -iname '*.txt' -printf ...` for the
// "*.txt" filter (the filter ignores case). Before a ratio is printed, the
// rows are checked against the paths `find` prints (the same files; `find`
// also prints the folders walked through).
//   bench_listing generate ROOT   makes the trees under ROOT (deterministic)
//   bench_listing time ROOT       prints "ratio listing-<case> <window/find>"
//                                 and "ratio listing-engine-<case> <engine/find>"
//   bench_listing peak FOLDER     lists FOLDER with sub-folders twice in the
//                                 window and prints "peak_mib listing-1m-twice
//                                 <ru_maxrss in MiB>"
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "common/FileNames.h"

#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"

#include "BenchProcess.h"
#include "BenchWindow.h"

extern char** environ;

using namespace tandemo;
using tandemo::bench::BenchWindow;
using tandemo::bench::SilentQuestions;

namespace {

constexpr int kRuns = 7;

// --- Generation ---

quint64 g_seed = 0x9E3779B97F4A7C15ull;
quint64 NextRandom() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// `count` files with mixed extensions (half of them .txt, one in ten without
// a dot), sparse sizes and spread modification times, so that no two rows
// share their texts by chance.
bool MakeFiles(const std::string& folder, int count, int& serial) {
    static const char* const kExtensions[] = {".txt", ".jpg", ".txt",    ".pdf", ".TXT",
                                              ".odt", ".txt", ".tar.gz", ".txt", ""};
    char name[64];
    for (int i = 0; i < count; ++i, ++serial) {
        const char* extension = kExtensions[serial % 10];
        std::snprintf(name, sizeof name, "%s%08d%s", serial % 10 == 9 ? "README_" : "fichier_",
                      serial, extension);
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            return false;
        }
        const quint64 r = NextRandom();
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = 1'500'000'000 + static_cast<time_t>(r % 200'000'000);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        const bool ok = ::ftruncate(fd, static_cast<off_t>((r >> 32) % 50'000'000)) == 0 &&
                        ::futimens(fd, times) == 0;
        ::close(fd);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool Generate(const std::string& root) {
    int serial = 0;
    if (!MakeFolder(root)) {
        return false;
    }
    // One folder of 100,000 files.
    const std::string flat = root + "/flat100k";
    if (!MakeFolder(flat) || !MakeFiles(flat, 100'000, serial)) {
        return false;
    }
    // 200,000 files in 10,000 folders: 100 folders of 99 sub-folders each,
    // 20 files in every folder.
    const std::string tree = root + "/tree200k";
    if (!MakeFolder(tree)) {
        return false;
    }
    char name[32];
    for (int a = 0; a < 100; ++a) {
        std::snprintf(name, sizeof name, "/dossier_%03d", a);
        const std::string top = tree + name;
        if (!MakeFolder(top) || !MakeFiles(top, 20, serial)) {
            return false;
        }
        for (int b = 0; b < 99; ++b) {
            std::snprintf(name, sizeof name, "/sous_%03d", b);
            const std::string sub = top + name;
            if (!MakeFolder(sub) || !MakeFiles(sub, 20, serial)) {
                return false;
            }
        }
    }
    // 1,000,000 files in 1,000 folders, for the memory figure.
    const std::string million = root + "/million";
    if (!MakeFolder(million)) {
        return false;
    }
    for (int a = 0; a < 1000; ++a) {
        std::snprintf(name, sizeof name, "/d%04d", a);
        const std::string sub = million + name;
        if (!MakeFolder(sub) || !MakeFiles(sub, 1000, serial)) {
            return false;
        }
    }
    return true;
}

// --- Timing ---

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long MinorFaults() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Seconds taken by `find folder [-iname pattern] -printf ... > /dev/null`,
// process start included; every match printed with its size and date.
double TimeFind(const std::string& folder, const char* pattern) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* all[] = {"find", folder.c_str(), "-printf", "%p %s %T@\n", nullptr};
    const char* some[] = {"find",    folder.c_str(), "-iname", pattern,
                          "-printf", "%p %s %T@\n",  nullptr};
    const char** argv = pattern != nullptr ? some : all;
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double elapsed = Now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

struct Lister {
    SilentQuestions questions;
    SystemClock clock;
    EventLoopYield yield;
    bool stop = false;
    QString status;
    GridModel grid;  // kept between runs: each listing also frees the previous rows
    QStringList queue;
    ListingContext ctx{clock};

    Lister() {
        ctx.questions = &questions;
        ctx.yield = &yield;
        ctx.stopRequested = &stop;
        ctx.setStatus = [this](const QString& text) { status = text; };
    }
    int List(const std::string& folder, const QString& filter, bool withSubFolders) {
        int count = 0;
        SearchFolderTree(DecodeFileName(folder.c_str()), filter, withSubFolders, count, queue, grid,
                         ctx, !withSubFolders);
        return count;
    }
};

// One way of listing: returns the number of rows.
using ListFunction =
    std::function<int(const std::string& folder, const QString& filter, bool withSubFolders)>;

// The check that a listing and `find` did the same work: `find` run once more
// (untimed) with its output kept; every row of `grid` is a path that `find`
// printed, and every path it printed that is not a row is a folder (a
// listing shows no row for the folders it walks through).
std::string SameAsFind(const std::string& folder, const char* pattern, const GridModel& grid) {
    const std::string output = folder + ".find";
    std::vector<std::string> argv = {"find", folder};
    if (pattern != nullptr) {
        argv.insert(argv.end(), {"-iname", pattern});
    }
    argv.insert(argv.end(), {"-printf", "%p %s %T@\n"});
    if (bench::RunCommand(argv, output) != 0) {
        return "find failed";
    }
    std::set<std::string> found;
    {
        std::ifstream in(output);
        for (std::string line; std::getline(in, line);) {
            const size_t date = line.rfind(' ');
            const size_t size = date == std::string::npos ? date : line.rfind(' ', date - 1);
            found.insert(line.substr(0, size));
        }
    }
    ::unlink(output.c_str());
    const int rows = grid.RowData(0);
    for (int r = 1; r <= rows; ++r) {
        const std::string path =
            EncodeFileName(grid.TextMatrix(r, colFolder) + grid.TextMatrix(r, colName))
                .toStdString();
        if (found.erase(path) == 0) {
            return "the row " + path + " is not in find's output";
        }
    }
    for (const std::string& path : found) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return "find lists " + path + ", which no row shows";
        }
    }
    return {};
}

int TimeCases(const std::string& root, const char* prefix, const ListFunction& list,
              const GridModel& grid) {
    struct Case {
        const char* name;
        const char* folder;
        const char* filter;
        const char* findPattern;  // nullptr: every entry
        bool withSubFolders;
        int expected;
    };
    const Case cases[] = {
        {"folder-100k", "/flat100k", "*.*", nullptr, false, 100'000},
        {"subfolders-200k-txt", "/tree200k", "*.txt", "*.txt", true, 100'000},
        {"subfolders-200k-all", "/tree200k", "*.*", nullptr, true, 200'000},
    };
    // TANDEMO_BENCH_CASE=<case> times that case alone (to profile it).
    const QByteArray only = qgetenv("TANDEMO_BENCH_CASE");
    int status = 0;
    for (const Case& c : cases) {
        if (!only.isEmpty() && only != c.name) {
            continue;
        }
        const std::string folder = root + c.folder;
        const QString filter = QString::fromLatin1(c.filter);
        // Warm the cache on both sides once.
        TimeFind(folder, c.findPattern);
        list(folder, filter, c.withSubFolders);
        double bestProject = 1e9;
        double bestFind = 1e9;
        int count = 0;
        long faults = 0;
        // The two sides take turns going first, so that neither always runs
        // right after the other.
        for (int run = 0; run < 2 * kRuns; ++run) {
            if ((run + run / 2) % 2 == 0) {
                const long faultsBefore = MinorFaults();
                const double start = Now();
                count = list(folder, filter, c.withSubFolders);
                bestProject = std::min(bestProject, Now() - start);
                faults = MinorFaults() - faultsBefore;
            } else {
                const double find = TimeFind(folder, c.findPattern);
                if (find < 0) {
                    std::fprintf(stderr, "find failed on %s\n", folder.c_str());
                    return 1;
                }
                bestFind = std::min(bestFind, find);
            }
        }
        if (count != c.expected) {
            bench::Fail("listing-%s%s: %d rows, expected %d", prefix, c.name, count, c.expected);
        }
        if (const std::string wrong = SameAsFind(folder, c.findPattern, grid); !wrong.empty()) {
            bench::Fail("listing-%s%s: %s", prefix, c.name, wrong.c_str());
        }
        std::printf("ratio listing-%s%s %.3f\n", prefix, c.name, bestProject / bestFind);
        std::fprintf(stderr,
                     "  listing-%s%s: project %.3f s, find %.3f s, %d rows, %ld page faults\n",
                     prefix, c.name, bestProject, bestFind, count, faults);
        std::fflush(stdout);
    }
    return status;
}

int Time(const std::string& root) {
    int status = 0;
    {
        BenchWindow window;
        status |= TimeCases(
            root, "",
            [&window](const std::string& folder, const QString& filter, bool withSubFolders) {
                return window.List(DecodeFileName(folder.c_str()), filter, withSubFolders);
            },
            window.Top().Grid());
    }
    Lister lister;
    status |= TimeCases(
        root, "engine-",
        [&lister](const std::string& folder, const QString& filter, bool withSubFolders) {
            return lister.List(folder, filter, withSubFolders);
        },
        lister.grid);
    return status;
}

double PeakMib() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Two listings of the same million rows in the window, one after the other:
// the second must not hold the first one's rows while it walks.
int Peak(const std::string& folder) {
    BenchWindow window;
    const QString path = DecodeFileName(folder.c_str());
    const double before = PeakMib();
    int status = 0;
    for (int pass = 1; pass <= 2; ++pass) {
        const double start = Now();
        const int count = window.List(path, QStringLiteral("*.*"), true);
        const double elapsed = Now() - start;
        std::fprintf(stderr, "  listing-1m pass %d: %d rows in %.3f s, peak so far %.0f MiB\n",
                     pass, count, elapsed, PeakMib());
        if (count != 1'000'000) {
            bench::Fail("listing-1m pass %d: %d rows, expected 1000000", pass, count);
        }
    }
    std::printf("peak_mib listing-1m-twice %.0f\n", PeakMib());
    std::fprintf(stderr, "  (the window alone, before listing: %.0f MiB)\n", before);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    tandemo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s generate|time|peak PATH\n", argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    if (command == "generate") {
        return Generate(path) ? 0 : 1;
    }
    if (command == "time") {
        return Time(path);
    }
    if (command == "peak") {
        return Peak(path);
    }
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
