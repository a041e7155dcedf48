// Benchmark of the column sort as the user waits for it: 200,000 grid rows in
// the main window's top pane, shown (offscreen), sorted by a click on the
// "Nom du Fichier" header and on the date header, progress bar and status
// texts written and the grid repainted; each timed beside `sort -f` of the
// same names in one file, in the same run. The names mix scripts (French
// accents, Greek, Cyrillic, Chinese) and letter case, from random syllables,
// so that a short common start does not decide most pairs. Prints
// "ratio sort-name <project/reference>" and "ratio sort-date ..." (with
// "-50k" and the like for another number of rows, the first argument) once every
// run is checked: the grid in order and holding every name, the reference's
// output holding every name.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Collation.h"
#include "common/GridModel.h"
#include "panes/DateKeys.h"
#include "panes/GridView.h"
#include "panes/PanesState.h"

#include "BenchProcess.h"
#include "BenchWindow.h"

using namespace tandemo;
using tandemo::bench::BenchWindow;

namespace {

// Rows sorted: 200,000 unless the command line says otherwise (sort.sh runs
// two sizes, so that a cost growing faster than the work shows).
int g_rows = 200'000;
constexpr int kRuns = 5;

struct Generated {
    QStringList names;
    QStringList dates;
};

quint64 g_seed = 0x2545F4914F6CDD1DULL;
quint64 Next() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

// A word of 2 to 4 syllables of one script, each letter in either case
// where the script has cases.
QString Word() {
    static const char16_t* const kLatin[] = {u"ra", u"pé", u"to", u"è",   u"ci", u"ça", u"ve",
                                             u"lu", u"mo", u"œu", u"ni",  u"dé", u"ga", u"ü",
                                             u"fa", u"zo", u"ê",  u"bri", u"st", u"à"};
    static const char16_t* const kGreek[] = {u"αλ", u"φα", u"βη", u"τα", u"γά", u"μμ",
                                             u"δέ", u"λτ", u"ωμ", u"έγ", u"κό", u"σμ"};
    static const char16_t* const kCyrillic[] = {u"пр", u"ив", u"ет", u"мо", u"ск", u"ва",
                                                u"ён", u"жи", u"щу", u"ка", u"бы", u"эт"};
    static const char16_t* const kChinese[] = {u"文", u"件", u"报", u"告", u"照", u"片",
                                               u"数", u"据", u"项", u"目", u"书", u"信"};
    const auto pick = [](const auto& table) {
        return QString::fromUtf16(table[Next() % std::size(table)]);
    };
    const int script = int(Next() % 4);
    const int syllables = 2 + int(Next() % 3);
    QString word;
    for (int i = 0; i < syllables; ++i) {
        switch (script) {
            case 0:
                word += pick(kLatin);
                break;
            case 1:
                word += pick(kGreek);
                break;
            case 2:
                word += pick(kCyrillic);
                break;
            default:
                word += pick(kChinese);
                break;
        }
    }
    if (Next() % 3 == 0) {
        word = word.toUpper();
    } else if (Next() % 2 == 0 && !word.isEmpty()) {
        word[0] = word[0].toUpper();
    }
    return word;
}

// Deterministic names and date cells as the listing writes them (the date
// alone at midnight).
Generated Generate() {
    static const char16_t* const kExtensions[] = {u".txt", u".PDF", u".jpg",
                                                  u".odt", u"",     u".tar.gz"};
    Generated g;
    g.names.reserve(g_rows);
    g.dates.reserve(g_rows);
    for (int i = 0; i < g_rows; ++i) {
        QString name = Word();
        name += QLatin1Char(Next() % 2 ? ' ' : '_');
        name += Word();
        if (Next() % 2 == 0) {
            name += QString::number(Next() % 100000);
        }
        name += QString::fromUtf16(kExtensions[Next() % std::size(kExtensions)]);
        g.names << name;
        const QDate day = QDate(2000, 1, 1).addDays(qint64(Next() % 9000));
        const int seconds = int(Next() % 86400);
        QString date = day.toString(QStringLiteral("dd/MM/yyyy"));
        if (Next() % 50 != 0) {
            date += QLatin1Char(' ') +
                    QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
        }
        g.dates << date;
    }
    return g;
}

void Fill(GridModel& grid, const Generated& g) {
    std::vector<GridRow> rows(g_rows);
    const QString folder = QStringLiteral("/home/bench/dossier/");
    for (int i = 0; i < g_rows; ++i) {
        rows[i].text[colName] = g.names[i];
        rows[i].text[colFolder] = folder;
        rows[i].text[colSize] = QString::number(i * 37 % 100000);
        rows[i].text[colDate] = g.dates[i];
        rows[i].text[colAttr] = QStringLiteral("____");
        rows[i].rowData = 0x20;
    }
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, g_rows);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A left click on the header of `column`, as the user gives it.
void ClickHeader(GridView& view, int column) {
    QHeaderView* header = view.horizontalHeader();
    QWidget* target = header->viewport();
    const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2.0,
                     header->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Seconds for one ascending sort by `column` in the window, from the click
// until the grid is painted again; checks the result.
double TimeSort(BenchWindow& window, const Generated& g, int column, bool* ordered) {
    FilePane& pane = window.Top();
    GridModel& grid = pane.Grid();
    Fill(grid, g);
    PanesState::Instance().gSortColumn = 0;  // the next click sorts ascending
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    ClickHeader(*pane.MSHFlexGrid, column);
    QApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (grid.CellPicture(0, column) == kNoPicture) {
        std::fprintf(stderr, "bench_sort: the header click did not sort\n");
        *ordered = false;
    }
    for (int r = 1; r < g_rows && *ordered; ++r) {
        const QString a = grid.TextMatrix(r, column);
        const QString b = grid.TextMatrix(r + 1, column);
        *ordered = column == colDate ? dateConv(a) <= dateConv(b) : CompareFrench(a, b) <= 0;
    }
    return seconds;
}

// The names of the grid's rows, or of the lines of a file, in byte order: the
// same list on both sides when both sorted the same names.
std::vector<QByteArray> GridNames(GridModel& grid) {
    std::vector<QByteArray> names;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        names.push_back(grid.TextMatrix(r, colName).toUtf8());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<QByteArray> FileLines(const QString& path) {
    QFile file(path);
    std::vector<QByteArray> lines;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            lines.push_back(line);
        }
        if (!lines.empty() && lines.back().isEmpty()) {
            lines.pop_back();  // after the last line end
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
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
    tandemo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    if (argc > 1) {
        g_rows = std::atoi(argv[1]);
        if (g_rows < 1000) {
            std::fprintf(stderr, "usage: bench_sort [ROWS, at least 1000]\n");
            return 2;
        }
    }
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

    BenchWindow window;
    GridModel& grid = window.Top().Grid();
    std::vector<double> reference, byName, byDate;
    bool ordered = true;
    // Both sides sort the same names: the grid keeps every row, the
    // reference writes every name.
    std::vector<QByteArray> names;
    for (const QString& name : g.names) {
        names.push_back(name.toUtf8());
    }
    std::sort(names.begin(), names.end());
    for (int run = 0; run < kRuns; ++run) {
        reference.push_back(TimeReference(input, output));
        if (reference.back() <= 0 || FileLines(output) != names) {
            bench::Fail("sort: the reference `sort -f` failed or lost names");
        }
        byName.push_back(TimeSort(window, g, colName, &ordered));
        if (!ordered || GridNames(grid) != names) {
            bench::Fail("sort-name: the sorted grid is out of order or lost rows");
        }
        byDate.push_back(TimeSort(window, g, colDate, &ordered));
        if (!ordered || GridNames(grid) != names) {
            bench::Fail("sort-date: the sorted grid is out of order or lost rows");
        }
    }
    const double ref = Median(reference);
    std::printf(
        "# sort %d rows in the window: by name %.0f ms, by date %.0f ms, sort -f %.0f ms "
        "(medians of %d)\n",
        g_rows, Median(byName) * 1000, Median(byDate) * 1000, ref * 1000, kRuns);
    // "sort-name" at 200,000 rows, "sort-name-50k" at 50,000.
    const std::string size = g_rows == 200'000 ? "" : "-" + std::to_string(g_rows / 1000) + "k";
    std::printf("ratio sort-name%s %.2f\n", size.c_str(), Median(byName) / ref);
    std::printf("ratio sort-date%s %.2f\n", size.c_str(), Median(byDate) / ref);
    return 0;
}
