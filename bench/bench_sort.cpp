// Benchmark of the column sort as the user waits for it: grid rows in the main
// window's top pane, shown (offscreen), sorted by a click on the "Nom du
// Fichier" header and on the date header, progress bar and status texts
// written and the grid repainted; each timed beside `sort -f` of the same names
// in one file (C.UTF-8), the two taking turns going first. The names are those
// of users' folders (MixedNames: French accents, Greek, Cyrillic, Chinese,
// mixed case, spaces, short and long; names equal but for letter case too).
//
// Every run is checked before a ratio is printed: the reference's output holds
// the same names as its input, in its own order (letter case of ASCII letters
// folded, bytes compared, equal folds by their bytes); the grid holds the same
// names, in the program's order (CompareFrench), rows with equal keys in the
// order they had, each row whole (each row's size cell holds its first
// position, and the row still holds that position's name and date).
// Prints "ratio sort-name-mixed-<size> <project/reference>" and "ratio
// sort-date-mixed-<size> ...", the median of the pairs' ratios, for the number
// of rows given as the first argument (at least 1000).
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
#include <cstring>
#include <string>
#include <vector>

#include "common/Collation.h"
#include "common/GridModel.h"
#include "panes/DateKeys.h"
#include "panes/GridView.h"
#include "panes/PanesState.h"

#include "BenchNames.h"
#include "BenchProcess.h"
#include "BenchWindow.h"

using namespace tandemo;
using tandemo::bench::BenchWindow;

namespace {

constexpr int kPairs = 7;

struct Generated {
    QStringList names;
    QStringList dates;
};

// Deterministic names and date cells as the listing writes them (the date
// alone at midnight).
Generated Generate(int rows) {
    bench::MixedNames names;
    Generated g;
    g.names.reserve(rows);
    g.dates.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        g.names << names.Next();
        const QDate day = QDate(2000, 1, 1).addDays(qint64(names.Random() % 9000));
        const int seconds = int(names.Random() % 86400);
        QString date = day.toString(QStringLiteral("dd/MM/yyyy"));
        if (names.Random() % 50 != 0) {
            date += QLatin1Char(' ') +
                    QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
        }
        g.dates << date;
    }
    return g;
}

// The grid as a listing leaves it; each row's size cell holds its position.
void Fill(GridModel& grid, const Generated& g) {
    const int rows = int(g.names.size());
    std::vector<GridRow> entries(rows);
    const QString folder = QStringLiteral("/home/bench/dossier/");
    for (int i = 0; i < rows; ++i) {
        entries[i].text[colName] = g.names[i];
        entries[i].text[colFolder] = folder;
        entries[i].text.SetSize(i);
        entries[i].text[colDate] = g.dates[i];
        entries[i].text[colAttr] = QStringLiteral("____");
        entries[i].rowData = 0x20;
    }
    grid.LoadEntries(std::move(entries));
    grid.SetRowData(0, rows);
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

// The names, in byte order: the same list on both sides when both sorted the
// same names.
std::vector<QByteArray> Sorted(std::vector<QByteArray> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Where the grid's rows are out of the program's order, or rows with equal
// keys out of their first order; empty when none is.
std::string OutOfOrder(const GridModel& grid, int column) {
    const int rows = grid.RowData(0);
    for (int r = 1; r < rows; ++r) {
        const QString a = grid.TextMatrix(r, column);
        const QString b = grid.TextMatrix(r + 1, column);
        const int c = column == colDate ? dateConv(a).compare(dateConv(b)) : CompareFrench(a, b);
        if (c > 0 || (c == 0 && grid.TextMatrix(r, colSize).toInt() >
                                    grid.TextMatrix(r + 1, colSize).toInt())) {
            return "rows " + std::to_string(r) + " and " + std::to_string(r + 1) + ": " +
                   a.toStdString() + " / " + b.toStdString();
        }
    }
    return {};
}

// Where a row of the grid no longer holds the name and the date of the row
// whose first position its size cell holds (a row moved in part); empty when
// every row moved whole.
std::string NotWhole(const GridModel& grid, const Generated& g) {
    const int rows = grid.RowData(0);
    for (int r = 1; r <= rows; ++r) {
        bool ok = false;
        const int first = grid.TextMatrix(r, colSize).toInt(&ok);
        if (!ok || first < 0 || first >= rows || grid.TextMatrix(r, colName) != g.names[first] ||
            dateConv(grid.TextMatrix(r, colDate)) != dateConv(g.dates[first])) {
            return "row " + std::to_string(r) +
                   " did not move whole: " + grid.TextMatrix(r, colName).toStdString();
        }
    }
    return {};
}

// Seconds for one ascending sort by `column` in the window, from the click
// until the grid is painted again; checks the result.
double TimeSort(BenchWindow& window, const Generated& g, int column,
                const std::vector<QByteArray>& names, const char* label) {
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
        bench::Fail("%s: the header click did not sort", label);
    }
    if (const std::string wrong = OutOfOrder(grid, column); !wrong.empty()) {
        bench::Fail("%s: out of order at %s", label, wrong.c_str());
    }
    std::vector<QByteArray> gridNames;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        gridNames.push_back(grid.TextMatrix(r, colName).toUtf8());
    }
    if (Sorted(std::move(gridNames)) != names) {
        bench::Fail("%s: the grid lost or changed names", label);
    }
    if (const std::string wrong = NotWhole(grid, g); !wrong.empty()) {
        bench::Fail("%s: %s", label, wrong.c_str());
    }
    return seconds;
}

// `sort -f`'s order: bytes compared once ASCII letters are folded to upper
// case; lines that fold alike, by their bytes.
int SortFOrder(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto fold = [](char c) {
            return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        };
        if (fold(a[i]) != fold(b[i])) {
            return fold(a[i]) < fold(b[i]) ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return std::memcmp(a.constData(), b.constData(), size_t(n));
}

// The reference's output: the same names, in its order.
void CheckReference(const QString& output, const std::vector<QByteArray>& names) {
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) {
        bench::Fail("sort: no output from the reference");
    }
    std::vector<QByteArray> lines = [&file] {
        std::vector<QByteArray> all;
        for (const QByteArray& line : file.readAll().split('\n')) {
            all.push_back(line);
        }
        if (!all.empty() && all.back().isEmpty()) {
            all.pop_back();  // after the last line end
        }
        return all;
    }();
    for (size_t i = 1; i < lines.size(); ++i) {
        if (SortFOrder(lines[i - 1], lines[i]) > 0) {
            bench::Fail("sort: the reference's lines %zu and %zu are out of its order: %s / %s", i,
                        i + 1, lines[i - 1].constData(), lines[i].constData());
        }
    }
    if (Sorted(std::move(lines)) != names) {
        bench::Fail("sort: the reference lost or changed names");
    }
}

// Seconds for `sort -f` of the names file, process start included.
double TimeReference(const QString& input, const QString& output) {
    QFile::remove(output);
    QProcess sort;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sort.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    sort.start(QStringLiteral("sort"), {QStringLiteral("-f"), input, QStringLiteral("-o"), output});
    if (!sort.waitForFinished(-1) || sort.exitStatus() != QProcess::NormalExit ||
        sort.exitCode() != 0) {
        bench::Fail("sort: the reference `sort -f` failed");
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    tandemo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc != 2 || rows < 1000) {
        std::fprintf(stderr, "usage: bench_sort ROWS (at least 1000)\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const Generated g = Generate(rows);
    std::vector<QByteArray> names;
    for (const QString& name : g.names) {
        names.push_back(name.toUtf8());
    }
    names = Sorted(std::move(names));

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("names.txt"));
    const QString output = dir.filePath(QStringLiteral("sorted.txt"));
    QFile file(input);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        bench::Fail("sort: cannot write %s", qPrintable(input));
    }
    file.write(g.names.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.close();

    const std::string size = rows % 1'000'000 == 0 ? std::to_string(rows / 1'000'000) + "m"
                                                   : std::to_string(rows / 1000) + "k";
    const std::string nameLabel = "sort-name-mixed-" + size;
    const std::string dateLabel = "sort-date-mixed-" + size;
    BenchWindow window;
    std::vector<double> reference, byName, byDate, nameRatios, dateRatios;
    for (int pair = 0; pair < kPairs; ++pair) {
        double ref = 0;
        double name = 0;
        double date = 0;
        // The reference goes first in every other pair.
        if (pair % 2 == 0) {
            ref = TimeReference(input, output);
        }
        name = TimeSort(window, g, colName, names, nameLabel.c_str());
        date = TimeSort(window, g, colDate, names, dateLabel.c_str());
        if (pair % 2 == 1) {
            ref = TimeReference(input, output);
        }
        CheckReference(output, names);
        reference.push_back(ref);
        byName.push_back(name);
        byDate.push_back(date);
        nameRatios.push_back(name / ref);
        dateRatios.push_back(date / ref);
    }
    std::printf("ratio %s %.2f\n", nameLabel.c_str(), Median(nameRatios));
    std::printf("ratio %s %.2f\n", dateLabel.c_str(), Median(dateRatios));
    std::fflush(stdout);
    const auto spread = [](const std::vector<double>& v) {
        return std::to_string(*std::min_element(v.begin(), v.end())).substr(0, 4) + " to " +
               std::to_string(*std::max_element(v.begin(), v.end())).substr(0, 4);
    };
    std::fprintf(stderr,
                 "  sort %d rows in the window: by name %.0f ms (ratios %s), by date %.0f ms "
                 "(ratios %s), sort -f %.0f ms (medians of %d pairs)\n",
                 rows, Median(byName) * 1000, spread(nameRatios).c_str(), Median(byDate) * 1000,
                 spread(dateRatios).c_str(), Median(reference) * 1000, kPairs);
    return 0;
}
