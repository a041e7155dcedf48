// Benchmark of "Comparer": two grids of 50,000 and of 200,000 rows, half of
// the names shared (one in three of those in another letter case), compared
// with their sorts, beside `sort -f` of both name lists together followed by
// `uniq -di`, which lists each name found in both, in the same run. No list
// holds a name twice (ignoring case), so the names both grids share are
// exactly those `uniq -di` lists: after every run each grid must have marked
// (checked and found) exactly the rows whose names the reference listed, and
// the reference must list half the rows, else the benchmark ends with an
// error. `sort -f` and `uniq -i` fold ASCII letters only, so the shared names
// change case in their ASCII letters only (the comparison ignores the case
// of every letter), and the names are matched with their ASCII letters
// folded. The two sides take turns going first; the ratio is the median of
// the pairs' ratios.
// Prints "ratio compare-<size> <project/reference>".
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchNames.h"
#include "BenchPairs.h"
#include "BenchProcess.h"
#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/PanesState.h"
#include "tools/CompareLists.h"

using namespace tandemo;
using tandemo::bench::MedianOf;

namespace {

constexpr int kPairs = 7;

class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::Ok;
    }
};

void Fill(GridModel& grid, const QStringList& names) {
    std::vector<GridRow> rows(names.size());
    const QString folder = QStringLiteral("/home/bench/dossier/");
    for (qsizetype i = 0; i < names.size(); ++i) {
        rows[i].text[colName] = names[i];
        rows[i].text[colFolder] = folder;
        rows[i].text[colSize] = QString::number(i * 37 % 100000);
        rows[i].text[colDate] = QStringLiteral("22/09/2019 10:11:12");
        rows[i].text[colAttr] = QStringLiteral("____");
        rows[i].rowData = 0x20;
    }
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, int(names.size()));
}

// Upper case for ASCII letters, every other character kept: the fold of
// `sort -f` and `uniq -i`.
QString AsciiUpper(QString name) {
    for (QChar& c : name) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return name;
}

// Whether the rows `grid` marked (checked and found) are exactly those whose
// folded names are in `shared`, each once; the empty text when they are,
// else what differs.
std::string CheckMarks(const GridModel& grid, const QSet<QString>& shared, const char* which) {
    constexpr qint32 kMarked = rdChecked | rdFound;
    const int rows = grid.RowData(0);
    int marked = 0;
    for (int r = 1; r <= rows; ++r) {
        const QString name = grid.TextMatrix(r, colName);
        const bool isMarked = (grid.RowData(r) & kMarked) == kMarked;
        if (isMarked != shared.contains(AsciiUpper(name))) {
            return std::string(which) + " grid: \"" + name.toStdString() +
                   (isMarked ? "\" marked, not listed by uniq -di"
                             : "\" listed by uniq -di, not marked");
        }
        marked += isMarked ? 1 : 0;
    }
    if (marked != shared.size()) {
        return std::string(which) + " grid: " + std::to_string(marked) + " rows marked, " +
               std::to_string(shared.size()) + " names listed by uniq -di";
    }
    return std::string();
}

// Two grids as the comparison leaves them, and the pairs it counted.
struct ComparedGrids {
    GridModel top;
    GridModel bottom;
    int matches = 0;
};

// The comparison of two grids filled with `top` and `bottom`, into `out`.
double TimeCompare(const QStringList& top, const QStringList& bottom, ComparedGrids& out) {
    Fill(out.top, top);
    Fill(out.bottom, bottom);
    PanesState::Instance().Reset();
    SilentQuestions questions;
    EventLoopYield yield;
    SystemClock clock;
    bool stop = false;
    CompareContext ctx(clock);
    ctx.sort.questions = &questions;
    ctx.sort.yield = &yield;
    ctx.sort.stopRequested = &stop;
    ctx.stopRequested = &stop;
    QElapsedTimer timer;
    timer.start();
    out.matches = CompareLists(out.top, out.bottom, {}, ctx).matches;
    return timer.nsecsElapsed() / 1e9;
}

// Ends the benchmark with an error unless both grids marked exactly the rows
// whose names the reference listed in `shared`, and counted them.
void CheckCompared(const ComparedGrids& grids, const QSet<QString>& shared,
                   const std::string& name) {
    std::string wrong = CheckMarks(grids.top, shared, "top");
    if (wrong.empty()) {
        wrong = CheckMarks(grids.bottom, shared, "bottom");
    }
    if (wrong.empty() && grids.matches != shared.size()) {
        wrong = std::to_string(grids.matches) + " pairs counted, " + std::to_string(shared.size()) +
                " names listed by uniq -di";
    }
    if (!wrong.empty()) {
        bench::Fail("%s: %s", name.c_str(), wrong.c_str());
    }
}

// `sort -f` of both lists, then `uniq -di`, process starts included; the
// names it listed, ASCII letters folded, in `shared`.
double TimeReference(const QString& dir, QSet<QString>& shared, const std::string& name) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir);
    // A run that writes nothing must not find the list of an earlier one.
    QFile::remove(dir + QStringLiteral("/common.txt"));
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sort -f top.txt bottom.txt | uniq -di > common.txt")});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0) {
        bench::Fail("%s: the reference commands failed", name.c_str());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile common(dir + QStringLiteral("/common.txt"));
    if (!common.open(QIODevice::ReadOnly)) {
        bench::Fail("%s: cannot read what uniq -di listed", name.c_str());
    }
    shared.clear();
    const QList<QByteArray> lines = common.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.isEmpty()) {
            shared.insert(AsciiUpper(QString::fromUtf8(line)));
        }
    }
    return seconds;
}

// Writes the names one a line and puts them on disk before any timing.
bool WriteNames(const QString& path, const QStringList& names) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(names.join(QLatin1Char('\n')).toUtf8() + '\n') > 0 && file.flush() &&
           ::fsync(file.handle()) == 0;
}

// A name not drawn before, ignoring case.
QString FreshName(bench::NameGenerator& names, QSet<QString>& taken) {
    for (;;) {
        const QString name = names.Next();
        if (!taken.contains(name.toCaseFolded())) {
            taken.insert(name.toCaseFolded());
            return name;
        }
    }
}

int Compare(int rows) {
    bench::NameGenerator names;
    QSet<QString> taken;
    QStringList top, bottom;
    for (int i = 0; i < rows; ++i) {
        top << FreshName(names, taken);
    }
    for (int i = 0; i < rows; ++i) {
        if (i % 2 == 0) {
            const QString& shared = top[qsizetype(i) * 7 % rows];
            bottom << (i % 6 == 0 ? AsciiUpper(shared) : shared);
        } else {
            bottom << FreshName(names, taken);
        }
    }
    const int expected = rows / 2;
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteNames(dir.filePath(QStringLiteral("top.txt")), top) ||
        !WriteNames(dir.filePath(QStringLiteral("bottom.txt")), bottom)) {
        bench::Fail("compare: cannot write the name lists");
    }
    const std::string name = "compare-" + std::to_string(rows / 1000) + "k";
    std::vector<double> reference, project, ratios;
    for (int pair = 0; pair < kPairs; ++pair) {
        QSet<QString> shared;
        ComparedGrids grids;
        double ours = 0;
        double theirs = 0;
        // The reference goes first in every other pair.
        if (pair % 2 == 0) {
            theirs = TimeReference(dir.path(), shared, name);
            ours = TimeCompare(top, bottom, grids);
        } else {
            ours = TimeCompare(top, bottom, grids);
            theirs = TimeReference(dir.path(), shared, name);
        }
        if (shared.size() != expected) {
            bench::Fail("%s: sort -f | uniq -di lists %d names, %d expected", name.c_str(),
                        int(shared.size()), expected);
        }
        CheckCompared(grids, shared, name);
        reference.push_back(theirs);
        project.push_back(ours);
        ratios.push_back(ours / theirs);
    }
    std::printf(
        "# compare 2 x %d rows (%d pairs on each side): %.0f ms, sort -f | uniq -di %.0f ms, "
        "ratios %.2f to %.2f (medians of %d interleaved pairs)\n",
        rows, expected, MedianOf(project) * 1000, MedianOf(reference) * 1000,
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), kPairs);
    std::printf("ratio %s %.2f\n", name.c_str(), MedianOf(ratios));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return Compare(50'000) | Compare(200'000);
}
