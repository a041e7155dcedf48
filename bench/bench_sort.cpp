// Benchmark of the column sort: 200,000 generated grid rows sorted by name and
// by date, each timed beside `sort -f` of the same names in one file, in the
// same run. Prints "ratio sort-name <project/reference>" and "ratio sort-date ...".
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

#include "common/Collation.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/ColumnSort.h"
#include "panes/DateKeys.h"
#include "panes/GridModel.h"
#include "panes/PanesState.h"

using namespace tandemo;

namespace {

constexpr int kRows = 200'000;
constexpr int kRuns = 5;

// Answers every message box at once.
class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::Ok;
    }
};

struct Generated {
    QStringList names;
    QStringList dates;
};

// Deterministic names with mixed case, accents and digits, and date cells as
// the listing writes them (the date alone at midnight).
Generated Generate() {
    static const char16_t* const kWords[] = {
        u"rapport", u"Été",   u"photo",   u"ÉCOLE", u"café",   u"Noël",    u"facture", u"Zoé",
        u"résumé",  u"IMG_",  u"données", u"Œuvre", u"budget", u"Àfaire",  u"lettre",  u"CV",
        u"über",    u"Ça-va", u"notes",   u"Crème", u"projet", u"Mémoire", u"scan",    u"élève"};
    static const char16_t* const kExtensions[] = {u".txt", u".PDF", u".jpg",
                                                  u".odt", u"",     u".tar.gz"};
    quint64 seed = 0x2545F4914F6CDD1DULL;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    Generated g;
    g.names.reserve(kRows);
    g.dates.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        QString name = QString::fromUtf16(kWords[next() % std::size(kWords)]);
        name += QLatin1Char(next() % 2 ? ' ' : '_');
        name += QString::fromUtf16(kWords[next() % std::size(kWords)]);
        name += QString::number(next() % 100000);
        name += QString::fromUtf16(kExtensions[next() % std::size(kExtensions)]);
        g.names << name;
        const QDate day = QDate(2000, 1, 1).addDays(qint64(next() % 9000));
        const int seconds = int(next() % 86400);
        QString date = day.toString(QStringLiteral("dd/MM/yyyy"));
        if (next() % 50 != 0) {
            date += QLatin1Char(' ') +
                    QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
        }
        g.dates << date;
    }
    return g;
}

void Fill(GridModel& grid, const Generated& g) {
    std::vector<GridRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows[i].text[colName] = g.names[i];
        rows[i].text[colFolder] = QStringLiteral("/home/bench/dossier/");
        rows[i].text[colSize] = QString::number(i * 37 % 100000);
        rows[i].text[colDate] = g.dates[i];
        rows[i].text[colAttr] = QStringLiteral("____");
        rows[i].rowData = 0x20;
    }
    grid.LoadEntries(std::move(rows));
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
    grid.SetRowData(0, kRows);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds for one ascending sort of a fresh grid by `column`; checks the result.
double TimeSort(const Generated& g, int column, bool* ordered) {
    GridModel grid;
    Fill(grid, g);
    PanesState::Instance().Reset();
    SilentQuestions questions;
    EventLoopYield yield;
    bool stop = false;
    SortContext ctx;
    ctx.questions = &questions;
    ctx.yield = &yield;
    ctx.stopRequested = &stop;
    QElapsedTimer timer;
    timer.start();
    Trier(grid, column, false, ctx);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (int r = 1; r < kRows && *ordered; ++r) {
        const QString a = grid.TextMatrix(r, column);
        const QString b = grid.TextMatrix(r + 1, column);
        *ordered = column == colDate ? dateConv(a) <= dateConv(b) : CompareFrench(a, b) <= 0;
    }
    return seconds;
}

// Seconds for `sort -f` of the names file, process start included.
double TimeReference(const QString& input, const QString& output) {
    QProcess sort;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sort.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    sort.start(QStringLiteral("sort"), {QStringLiteral("-f"), input, QStringLiteral("-o"), output});
    if (!sort.waitForFinished(-1) || sort.exitStatus() != QProcess::NormalExit ||
        sort.exitCode() != 0) {
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const Generated g = Generate();

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("names.txt"));
    const QString output = dir.filePath(QStringLiteral("sorted.txt"));
    QFile file(input);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "bench_sort: cannot write %s\n", qPrintable(input));
        return 1;
    }
    file.write(g.names.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();

    std::vector<double> reference, byName, byDate;
    bool ordered = true;
    for (int run = 0; run < kRuns; ++run) {
        reference.push_back(TimeReference(input, output));
        byName.push_back(TimeSort(g, colName, &ordered));
        byDate.push_back(TimeSort(g, colDate, &ordered));
    }
    if (*std::min_element(reference.begin(), reference.end()) <= 0) {
        std::fprintf(stderr, "bench_sort: the reference `sort -f` failed\n");
        return 1;
    }
    if (!ordered) {
        std::fprintf(stderr, "bench_sort: a sorted grid is out of order\n");
        return 1;
    }
    const double ref = Median(reference);
    std::printf(
        "# sort %d rows: by name %.0f ms, by date %.0f ms, sort -f %.0f ms (medians of %d)\n",
        kRows, Median(byName) * 1000, Median(byDate) * 1000, ref * 1000, kRuns);
    std::printf("ratio sort-name %.2f\n", Median(byName) / ref);
    std::printf("ratio sort-date %.2f\n", Median(byDate) / ref);
    return 0;
}
