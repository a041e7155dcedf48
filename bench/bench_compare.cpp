// Benchmark of "Comparer": two grids of 200,000 rows, half of the names shared
// (some of them in another letter case), compared with their sorts, beside
// `sort -f` of both name lists followed by `comm -12`, in the same run.
// Prints "ratio compare-200k <project/reference>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchNames.h"
#include "common/Clock.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "common/GridModel.h"
#include "panes/PanesState.h"
#include "tools/CompareLists.h"

using namespace tandemo;

namespace {

constexpr int kRows = 200'000;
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
    CompareContext ctx;
    ctx.sort.questions = &questions;
    ctx.sort.yield = &yield;
    ctx.sort.stopRequested = &stop;
    ctx.clock = &clock;
    ctx.stopRequested = &stop;
    QElapsedTimer timer;
    timer.start();
    *matches = CompareLists(topGrid, bottomGrid, {}, ctx).matches;
    return timer.nsecsElapsed() / 1e9;
}

// `sort -f` of each list, then `comm -12` of the two, process starts included.
double TimeReference(const QString& dir) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(dir);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sort -f top.txt -o top.sorted && sort -f bottom.txt -o "
                                "bottom.sorted && comm -12 --nocheck-order top.sorted "
                                "bottom.sorted > common.txt")});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0) {
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

bool WriteNames(const QString& path, const QStringList& names) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(names.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    bench::NameGenerator names;
    QStringList top, bottom;
    for (int i = 0; i < kRows; ++i) {
        top << names.Next();
    }
    for (int i = 0; i < kRows; ++i) {
        if (i % 2 == 0) {
            const QString& shared = top[(i * 7) % kRows];
            bottom << (i % 6 == 0 ? shared.toUpper() : shared);
        } else {
            bottom << names.Next();
        }
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteNames(dir.filePath(QStringLiteral("top.txt")), top) ||
        !WriteNames(dir.filePath(QStringLiteral("bottom.txt")), bottom)) {
        std::fprintf(stderr, "bench_compare: cannot write the name lists\n");
        return 1;
    }
    std::vector<double> reference, project;
    int matches = 0;
    for (int run = 0; run < kRuns; ++run) {
        reference.push_back(TimeReference(dir.path()));
        project.push_back(TimeCompare(top, bottom, &matches));
    }
    if (*std::min_element(reference.begin(), reference.end()) <= 0) {
        std::fprintf(stderr, "bench_compare: the reference commands failed\n");
        return 1;
    }
    if (matches < kRows / 2) {
        std::fprintf(stderr, "bench_compare: only %d pairs found\n", matches);
        return 1;
    }
    const double ref = Median(reference);
    std::printf(
        "# compare 2 x %d rows (%d pairs): %.0f ms, sort -f + comm -12 %.0f ms "
        "(medians of %d)\n",
        kRows, matches, Median(project) * 1000, ref * 1000, kRuns);
    std::printf("ratio compare-200k %.2f\n", Median(project) / ref);
    return 0;
}
