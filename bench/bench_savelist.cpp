// Benchmark of "Enregistrer la liste": 200,000 rows (or the number the first
// argument gives) written with every conversion on (from the second
// character, a prefix, "\" to "/", the special characters), beside `sed`
// doing the same conversions on the same list, in the same run. Prints
// "ratio savelist-200k <project/reference>" (or "-50k" and the like).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchNames.h"
#include "common/GridModel.h"
#include "common/Yield.h"
#include "tools/ListFileWriter.h"

using namespace tandemo;

namespace {

// Changed by the first argument, which must be at least 1000; the label prints it in thousands,
// rounded down, so 50000 gives "savelist-50k" and 1500 gives "savelist-1k".
int g_rows = 200'000;
constexpr int kRuns = 5;

// The same conversions as the options below, as sed expressions.
const QStringList kSedScript = {
    QStringLiteral("s/^.//"),       QStringLiteral("s|^|http://|"), QStringLiteral("s|\\\\|/|g"),
    QStringLiteral("s/ /%20/g"),    QStringLiteral("s/â/%C3%A2/g"), QStringLiteral("s/ê/%C3%AA/g"),
    QStringLiteral("s/î/%C3%AE/g"), QStringLiteral("s/ô/%C3%B4/g"), QStringLiteral("s/û/%C3%BB/g"),
    QStringLiteral("s/é/%C3%A9/g"), QStringLiteral("s/è/%C3%A8/g"), QStringLiteral("s/à/%C3%A0/g"),
    QStringLiteral("s/ç/%C3%A7/g"), QStringLiteral("s/ù/%C3%B9/g"), QStringLiteral("s/ä/%C3%A4/g"),
    QStringLiteral("s/ë/%C3%AB/g"), QStringLiteral("s/ï/%C3%AF/g"), QStringLiteral("s/ü/%C3%BC/g"),
    QStringLiteral("s/$/\\r/")};

ListConversion Options() {
    ListConversion options;
    options.form = ListPathForm::FromStart;
    options.start = QStringLiteral("2");
    options.addPrefix = true;
    options.prefix = QStringLiteral("http://");
    options.slashes = true;
    options.special = true;
    return options;
}

// Takes a copy, so the caller's run order is kept. With kRuns = 5 it returns the third smallest
// value; with an even count it would take the upper of the two middle values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Only EnregistrerListe is timed, not building the options. A failed write returns -1, which main
// treats as a failed run.
double TimeSave(const GridModel& grid, const QString& path) {
    EventLoopYield yield;
    ListWriteContext ctx;
    ctx.yield = &yield;
    QElapsedTimer timer;
    timer.start();
    const ListWriteResult result = EnregistrerListe(grid, path, false, Options(), ctx);
    return result.ok() ? timer.nsecsElapsed() / 1e9 : -1;
}

// The time includes starting the sed process. sed applies the -e expressions in order on each
// line, so `s/^.//` runs before the prefix is added. A crash or a nonzero exit returns -1.
double TimeReference(const QString& input, const QString& output) {
    QProcess sed;
    QStringList arguments;
    for (const QString& expression : kSedScript) {
        arguments << QStringLiteral("-e") << expression;
    }
    arguments << input;
    sed.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"), arguments);
    if (!sed.waitForFinished(-1) || sed.exitStatus() != QProcess::NormalExit ||
        sed.exitCode() != 0) {
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// An empty array when the file cannot be opened.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        g_rows = std::atoi(argv[1]);
        if (g_rows < 1000) {
            std::fprintf(stderr, "usage: bench_savelist [ROWS, at least 1000]\n");
            return 2;
        }
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    bench::NameGenerator names;
    std::vector<GridRow> rows(g_rows);
    QStringList paths;
    const QString folders[] = {QStringLiteral("/home/moi/Documents/été 2019/"),
                               QStringLiteral("/srv/partage/Forêt\\noël/"),
                               QStringLiteral("/home/moi/Téléchargements/")};
    // paths holds the same folder + name text that the grid holds, so sed converts the same list.
    // The backslash in the second folder tests the slash conversion, and the spaces and accents
    // test the special characters.
    for (int i = 0; i < g_rows; ++i) {
        rows[i].text[colName] = names.Next();
        rows[i].text[colFolder] = folders[i % 3];
        paths << rows[i].text[colFolder] + rows[i].text[colName];
    }
    GridModel grid;
    grid.LoadEntries(std::move(rows));
    // Row 0's data holds the number of listed rows.
    grid.SetRowData(0, g_rows);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("paths.txt"));
    QFile file(input);
    // Lines end in '\n', with one after the last line as well. sed's `s/$/\r/` then adds a CR
    // before each newline.
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(paths.join(QLatin1Char('\n')).toUtf8() + '\n') <= 0) {
        std::fprintf(stderr, "bench_savelist: cannot write %s\n", qPrintable(input));
        return 1;
    }
    file.close();
    const QString ours = dir.filePath(QStringLiteral("liste.txt"));
    const QString theirs = dir.filePath(QStringLiteral("sed.txt"));

    std::vector<double> reference, project;
    // Runs alternate, with sed first in each run. Each run overwrites its own output file, so only
    // the last run's outputs are compared below.
    for (int run = 0; run < kRuns; ++run) {
        reference.push_back(TimeReference(input, theirs));
        project.push_back(TimeSave(grid, ours));
    }
    // A failed run records -1, so a minimum of zero or less means at least one run failed.
    if (*std::min_element(reference.begin(), reference.end()) <= 0 ||
        *std::min_element(project.begin(), project.end()) <= 0) {
        std::fprintf(stderr, "bench_savelist: a run failed\n");
        return 1;
    }
    if (ReadAll(ours) != ReadAll(theirs)) {
        std::fprintf(stderr, "bench_savelist: the list differs from sed's output\n");
        return 1;
    }
    const double ref = Median(reference);
    std::printf("# save list of %d rows, every conversion: %.0f ms, sed %.0f ms (medians of %d)\n",
                g_rows, Median(project) * 1000, ref * 1000, kRuns);
    // A ratio above 1 means the program is slower than sed: 300 ms against 200 ms prints 1.50.
    std::printf("ratio savelist-%dk %.2f\n", g_rows / 1000, Median(project) / ref);
    return 0;
}
