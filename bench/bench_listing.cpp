// Benchmark of the listing engine against `find DIR -printf '%p %s %T@\n'` on
// the same generated trees, warm cache, best of a few runs on each side:
//   bench_listing generate ROOT   makes the trees under ROOT (deterministic)
//   bench_listing time ROOT       prints "ratio listing-<case> <project/find>"
//   bench_listing peak FOLDER     lists FOLDER with sub-folders and prints
//                                 "peak_mib listing-1m <ru_maxrss in MiB>"
#include <fcntl.h>
#include "common/FileNames.h"
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/Clock.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"
#include "panes/GridModel.h"

extern char** environ;

using namespace tandemo;

namespace {

constexpr int kRuns = 7;

class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::Ok;
    }
};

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

// Seconds taken by `find folder -printf ... > /dev/null`, process start included.
double TimeFind(const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"find", folder.c_str(), "-printf", "%p %s %T@\n", nullptr};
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
    ListingContext ctx;

    Lister() {
        ctx.questions = &questions;
        ctx.clock = &clock;
        ctx.yield = &yield;
        ctx.stopRequested = &stop;
        ctx.setStatus = [this](const QString& text) { status = text; };
    }
    int List(const std::string& folder, const QString& filter, bool withSubFolders) {
        int count = 0;
        SearchFolderTree(DecodeFileName(folder.c_str()), filter, withSubFolders, count, queue,
                         grid, ctx, !withSubFolders);
        return count;
    }
};

int Time(const std::string& root) {
    struct Case {
        const char* name;
        const char* folder;
        const char* filter;
        bool withSubFolders;
        int expected;
    };
    const Case cases[] = {
        {"folder-100k", "/flat100k", "*.*", false, 100'000},
        {"subfolders-200k-txt", "/tree200k", "*.txt", true, 100'000},
        {"subfolders-200k-all", "/tree200k", "*.*", true, 200'000},
    };
    int status = 0;
    Lister lister;
    for (const Case& c : cases) {
        const std::string folder = root + c.folder;
        const QString filter = QString::fromLatin1(c.filter);
        // Warm the cache on both sides once.
        TimeFind(folder);
        lister.List(folder, filter, c.withSubFolders);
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
                count = lister.List(folder, filter, c.withSubFolders);
                bestProject = std::min(bestProject, Now() - start);
                faults = MinorFaults() - faultsBefore;
            } else {
                const double find = TimeFind(folder);
                if (find < 0) {
                    std::fprintf(stderr, "find failed on %s\n", folder.c_str());
                    return 1;
                }
                bestFind = std::min(bestFind, find);
            }
        }
        if (count != c.expected) {
            std::fprintf(stderr, "listing-%s: %d rows, expected %d\n", c.name, count, c.expected);
            status = 1;
        }
        std::printf("ratio listing-%s %.3f\n", c.name, bestProject / bestFind);
        std::fprintf(stderr,
                     "  listing-%s: project %.3f s, find %.3f s, %d rows, %ld page faults\n",
                     c.name, bestProject, bestFind, count, faults);
        std::fflush(stdout);
    }
    return status;
}

int Peak(const std::string& folder) {
    Lister lister;
    const double start = Now();
    const int count = lister.List(folder, QStringLiteral("*.*"), true);
    const double elapsed = Now() - start;
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_mib listing-1m %.0f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fprintf(stderr, "  listing-1m: %d rows in %.3f s, grid of %d rows\n", count, elapsed,
                 lister.grid.Rows());
    return count == 1'000'000 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
