// Benchmark of the listing against `find` on the same generated trees, warm
// cache. The listing is timed as the user waits for it: in the main window's
// top pane, shown (offscreen), with the grid view attached and repainting and
// every status text written; the engine alone is timed too on some cases, for
// comparison. The references: `find DIR -printf '%p\t%s\t%T@\n'` (with
// `-maxdepth 1` for a folder without its sub-folders, `-iname '*.txt'` for the
// "*.txt" filter, which ignores case). Two trees of each kind: names
// `fichier_00000042.txt` (ASCII), and names as users have them (MixedNames:
// accents, Greek, Cyrillic, Chinese, mixed case, spaces, short and long).
// Every timed `find` writes what it prints into a file, and the grid's rows
// are checked against that output before a ratio is printed: the same paths,
// sizes and dates (a walked folder that shows no row aside).
//   bench_listing generate ROOT      makes the trees under ROOT (deterministic;
//                                    nothing to do when they are there)
//   bench_listing time ROOT          prints "ratio listing-<case> <window/find>"
//                                    (median of the pairs) and, for some cases,
//                                    "ratio listing-engine-<case> <engine/find>"
//   bench_listing peak FOLDER NAME   lists FOLDER with sub-folders twice in the
//                                    window and prints "peak_mib NAME <MiB>"
//   bench_listing repeat ROOT CASE N lists one case N times in the window and
//                                    nothing else (to profile it)
// TANDEMO_BENCH_CASE=<case>[,<case>...] times those cases alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Clock.h"
#include "common/FileNames.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"

#include "BenchProcess.h"
#include "BenchTrees.h"
#include "BenchWindow.h"

using namespace tandemo;
using tandemo::bench::BenchWindow;
using tandemo::bench::SilentQuestions;

namespace {

constexpr int kPairs = 7;

// --- The reference and the check of its output ---

// Where the timed `find` writes: a file in memory when the system has one.
std::string FindOutputPath() {
    struct stat st;
    const std::string folder = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)
                                   ? "/dev/shm"
                                   : (qEnvironmentVariableIsEmpty("TMPDIR")
                                          ? std::string("/tmp")
                                          : qEnvironmentVariable("TMPDIR").toStdString());
    return folder + "/tandemo-bench-find-" + std::to_string(::getpid()) + ".txt";
}

struct Case {
    std::string name;    // "mixed-folder-100k"
    std::string folder;  // below the root
    const char* filter;
    bool withSubFolders;
    int expected;  // rows
    bool engine;   // also timed through the engine alone
};

// The command line of the reference for `c` on `folder`.
std::vector<std::string> FindCommand(const Case& c, const std::string& folder) {
    std::vector<std::string> argv = {"find", folder};
    if (!c.withSubFolders) {
        argv.insert(argv.end(), {"-maxdepth", "1"});
    }
    if (std::strcmp(c.filter, "*.*") != 0) {
        argv.insert(argv.end(), {"-iname", c.filter});
    }
    argv.insert(argv.end(), {"-printf", "%p\t%s\t%T@\n"});
    return argv;
}

// The date cell of a modification time, written here independently of the
// program: "dd/MM/yyyy HH:mm:ss" in local time, the date alone at midnight.
std::string DateCell(time_t seconds) {
    struct tm local;
    if (::localtime_r(&seconds, &local) == nullptr) {
        return {};
    }
    char text[64];
    if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0) {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900);
    } else {
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday,
                      local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                      local.tm_sec);
    }
    return text;
}

// The check that the listing and the timed `find` did the same work: every
// row of `grid` is a path that `find` printed (in `output`), with its size (a
// file's) and its date; no path shows twice; every path `find` printed that
// is no row is a folder walked through (in folder mode, the folder itself).
std::string SameAsFind(const std::string& output, const Case& c, const std::string& folder,
                       const GridModel& grid) {
    struct Printed {
        std::string size;
        time_t mtime = 0;
    };
    std::unordered_map<std::string, Printed> printed;
    {
        std::ifstream in(output);
        for (std::string line; std::getline(in, line);) {
            const size_t date = line.rfind('\t');
            const size_t size = date == std::string::npos ? date : line.rfind('\t', date - 1);
            if (size == std::string::npos) {
                return "find printed a line without a size and a date: " + line;
            }
            Printed& p = printed[line.substr(0, size)];
            p.size = line.substr(size + 1, date - size - 1);
            p.mtime = static_cast<time_t>(std::strtoll(line.c_str() + date + 1, nullptr, 10));
        }
    }
    const int rows = grid.RowData(0);
    for (int r = 1; r <= rows; ++r) {
        const GridRow* row = grid.RowAt(r);
        const std::string path = EncodeFileName(RowPath(*row)).toStdString();
        const auto found = printed.find(path);
        if (found == printed.end()) {
            return "the row " + path + " is not in find's output";
        }
        const bool isFolder = row->text[colAttr].startsWith(QLatin1Char('D'));
        if (!isFolder && row->text[colSize].toStdString() != found->second.size) {
            return "the row " + path + " shows the size " + row->text[colSize].toStdString() +
                   ", find " + found->second.size;
        }
        if (row->text[colDate].toStdString() != DateCell(found->second.mtime)) {
            return "the row " + path + " shows the date " + row->text[colDate].toStdString() +
                   ", find " + DateCell(found->second.mtime);
        }
        printed.erase(found);
    }
    for (const auto& [path, unused] : printed) {
        struct stat st;
        const bool walked = c.withSubFolders
                                ? ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
                                : path == folder;
        if (!walked) {
            return "find lists " + path + ", which no row shows";
        }
    }
    return {};
}

// --- Timing ---

long MinorFaults() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times `c` in pairs, the listing and the reference taking turns going
// first; checks every run; prints the median of the pairs' ratios.
void TimeCase(const std::string& root, const Case& c, const char* prefix, const ListFunction& list,
              const GridModel& grid) {
    const std::string folder = root + "/" + c.folder;
    const std::string label = std::string("listing-") + prefix + c.name;
    const QString filter = QString::fromLatin1(c.filter);
    const std::string output = FindOutputPath();
    const std::vector<std::string> find = FindCommand(c, folder);
    // Warm the cache on both sides once.
    bench::RunCommand(find, output);
    list(folder, filter, c.withSubFolders);
    std::vector<double> ours, theirs, ratios;
    long faults = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        double project = 0;
        double reference = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side + pair) % 2 == 0) {
                const long faultsBefore = MinorFaults();
                const double start = bench::Now();
                const int count = list(folder, filter, c.withSubFolders);
                project = bench::Now() - start;
                faults = MinorFaults() - faultsBefore;
                if (count != c.expected) {
                    bench::Fail("%s: %d rows, expected %d", label.c_str(), count, c.expected);
                }
            } else {
                const double start = bench::Now();
                const int status = bench::RunCommand(find, output);
                reference = bench::Now() - start;
                if (status != 0) {
                    bench::Fail("%s: find failed on %s", label.c_str(), folder.c_str());
                }
            }
        }
        // The rows against the output of the find just timed.
        if (const std::string wrong = SameAsFind(output, c, folder, grid); !wrong.empty()) {
            ::unlink(output.c_str());
            bench::Fail("%s: %s", label.c_str(), wrong.c_str());
        }
        ours.push_back(project);
        theirs.push_back(reference);
        ratios.push_back(project / reference);
    }
    ::unlink(output.c_str());
    std::printf("ratio %s %.3f\n", label.c_str(), Median(ratios));
    std::fflush(stdout);
    std::fprintf(stderr,
                 "  %s: project %.3f s (%.2f us a row), find %.3f s, ratios %.3f to %.3f, %d rows, "
                 "%ld page faults\n",
                 label.c_str(), Median(ours), Median(ours) * 1e6 / c.expected, Median(theirs),
                 *std::min_element(ratios.begin(), ratios.end()),
                 *std::max_element(ratios.begin(), ratios.end()), c.expected, faults);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"folder-20k", "ascii/flat20k", "*.*", false, 20'000, false},
        {"folder-100k", "ascii/flat100k", "*.*", false, 100'000, true},
        {"subfolders-200k-txt", "ascii/tree200k", "*.txt", true, 100'000, true},
        {"subfolders-200k-all", "ascii/tree200k", "*.*", true, 200'000, true},
        {"subfolders-1m-txt", "ascii/million", "*.txt", true, 500'000, false},
        {"subfolders-1m-all", "ascii/million", "*.*", true, 1'000'000, false},
        {"mixed-folder-20k", "mixed/flat20k", "*.*", false, 20'040, false},
        {"mixed-folder-100k", "mixed/flat100k", "*.*", false, 100'200, true},
        {"mixed-folder-1m", "mixed/flat1m", "*.*", false, 1'000'000, false},
        {"mixed-subfolders-200k", "mixed/tree200k", "*.*", true, 200'000, true},
        {"mixed-subfolders-1m", "mixed/million", "*.*", true, 1'000'000, false},
    };
    return cases;
}

int Time(const std::string& root) {
    const std::vector<Case>& cases = Cases();
    // TANDEMO_BENCH_CASE=<case>[,<case>...] times those cases alone (to profile them).
    const QStringList only =
        qEnvironmentVariable("TANDEMO_BENCH_CASE").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&only](const Case& c) {
        return only.isEmpty() || only.contains(QString::fromStdString(c.name));
    };
    {
        BenchWindow window;
        for (const Case& c : cases) {
            if (wanted(c)) {
                TimeCase(
                    root, c, "",
                    [&window](const std::string& folder, const QString& filter, bool sub) {
                        return window.List(DecodeFileName(folder.c_str()), filter, sub);
                    },
                    window.Top().Grid());
            }
        }
    }
    Lister lister;
    for (const Case& c : cases) {
        if (c.engine && wanted(c)) {
            TimeCase(
                root, c, "engine-",
                [&lister](const std::string& folder, const QString& filter, bool sub) {
                    return lister.List(folder, filter, sub);
                },
                lister.grid);
        }
    }
    return 0;
}

// Lists one case `times` times in the window, nothing else: a run to profile.
int Repeat(const std::string& root, const std::string& name, int times) {
    const auto c = std::find_if(Cases().begin(), Cases().end(),
                                [&name](const Case& c) { return c.name == name; });
    if (c == Cases().end()) {
        std::fprintf(stderr, "no case %s\n", name.c_str());
        return 2;
    }
    BenchWindow window;
    const QString folder = DecodeFileName((root + "/" + c->folder).c_str());
    for (int i = 0; i < times; ++i) {
        const double start = bench::Now();
        const int count = window.List(folder, QString::fromLatin1(c->filter), c->withSubFolders);
        std::fprintf(stderr, "  %s: %d rows in %.3f s\n", name.c_str(), count,
                     bench::Now() - start);
    }
    return 0;
}

double PeakMib() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Two listings of the same million rows in the window, one after the other:
// the second must not hold the first one's rows while it walks.
int Peak(const std::string& folder, const std::string& name) {
    BenchWindow window;
    const QString path = DecodeFileName(folder.c_str());
    const double before = PeakMib();
    for (int pass = 1; pass <= 2; ++pass) {
        const double start = bench::Now();
        const int count = window.List(path, QStringLiteral("*.*"), true);
        const double elapsed = bench::Now() - start;
        std::fprintf(stderr, "  %s pass %d: %d rows in %.3f s, peak so far %.0f MiB\n",
                     name.c_str(), pass, count, elapsed, PeakMib());
        if (count != 1'000'000) {
            bench::Fail("%s pass %d: %d rows, expected 1000000", name.c_str(), pass, count);
        }
    }
    std::printf("peak_mib %s %.0f\n", name.c_str(), PeakMib());
    std::fprintf(stderr, "  (the window alone, before listing: %.0f MiB)\n", before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    tandemo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 3) {
        return bench::GenerateTrees(argv[2]) ? 0 : 1;
    }
    if (command == "time" && argc == 3) {
        return Time(argv[2]);
    }
    if (command == "repeat" && argc == 5) {
        return Repeat(argv[2], argv[3], std::atoi(argv[4]));
    }
    if (command == "peak" && argc == 4) {
        return Peak(argv[2], argv[3]);
    }
    std::fprintf(stderr,
                 "usage: %s generate ROOT | time ROOT | peak FOLDER NAME | repeat ROOT CASE N\n",
                 argv[0]);
    return 2;
}
