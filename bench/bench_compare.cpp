// Benchmark of "Comparer": two grids of 50,000 and of 200,000 rows, half of
// the names shared (one in three of those in another letter case), compared
// with their sorts, beside `sort -f` of both name lists together followed by
// `uniq -di`, which lists each name found in both, in the same run. No list
// holds a name twice (ignoring case), so the pairs are exactly the names
// `uniq -di` lists: both sides must count exactly half the rows, else the
// benchmark ends with an error. `sort -f` and `uniq -i` fold ASCII letters
// only, so the shared names change case in their ASCII letters only (the
// comparison ignores the case of every letter).
// Prints "ratio compare-<size> <project/reference>".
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
#include "BenchProcess.h"
#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/PanesState.h"
#include "tools/CompareLists.h"

using namespace tandemo;

namespace {

constexpr int kRuns = 5;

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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeCompare(const QStringList& top, const QStringList& bottom, int* matches) {
    GridModel topGrid, bottomGrid;
    Fill(topGrid, top);
    Fill(bottomGrid, bottom);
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
    *matches = CompareLists(topGrid, bottomGrid, {}, ctx).matches;
    return timer.nsecsElapsed() / 1e9;
}

// `sort -f` of both lists, then `uniq -di`, process starts included; the
// number of names listed in `pairs`.
double TimeReference(const QString& dir, int* pairs) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sort -f top.txt bottom.txt | uniq -di > common.txt")});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0) {
        return -1;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile common(dir + QStringLiteral("/common.txt"));
    if (!common.open(QIODevice::ReadOnly)) {
        return -1;
    }
    *pairs = int(common.readAll().count('\n'));
    return seconds;
}

bool WriteNames(const QString& path, const QStringList& names) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(names.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
}

// Upper case for ASCII letters, every other character kept.
QString AsciiUpper(QString name) {
    for (QChar& c : name) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return name;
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
    std::vector<double> reference, project;
    for (int run = 0; run < kRuns; ++run) {
        int pairs = 0, matches = 0;
        reference.push_back(TimeReference(dir.path(), &pairs));
        project.push_back(TimeCompare(top, bottom, &matches));
        if (reference.back() <= 0) {
            bench::Fail("%s: the reference commands failed", name.c_str());
        }
        if (pairs != expected || matches != expected) {
            bench::Fail("%s: %d pairs found, sort -f | uniq -di lists %d, %d expected",
                        name.c_str(), matches, pairs, expected);
        }
    }
    std::printf(
        "# compare 2 x %d rows (%d pairs on each side): %.0f ms, sort -f | uniq -di %.0f ms "
        "(medians of %d)\n",
        rows, expected, Median(project) * 1000, Median(reference) * 1000, kRuns);
    std::printf("ratio %s %.2f\n", name.c_str(), Median(project) / Median(reference));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return Compare(50'000) | Compare(200'000);
}
