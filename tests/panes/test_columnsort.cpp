// Headless tests of the column sort's direction and state: header arrows, the
// shared remembered column, the notice, the busy and progress calls, stop and
// failure. The order the sort gives is tested in test_sortorder.cpp.
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>
#include <vector>

#include "ColumnSortFixture.h"
#include "common/Collation.h"
#include "common/GridModel.h"
#include "panes/ColumnSort.h"
#include "panes/DateKeys.h"
#include "panes/PanesState.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// The notice each call of Trier shows through the questions seam, with an OK button and no icon,
// even when there are fewer than two rows to order.
const QString kNotice = QStringLiteral(
    "Voir problème overflow si liste plus que 32768 item (erreur numérique au passe du 32768)"
    "\r\nEt classement selon taille (pas bon en numérique)");

// Every text, value and picture of the grid, to show that nothing changed.
QStringList Snapshot(const GridModel& grid) {
    // One string per grid row, header and trailing empty row included: every cell's text and
    // picture joined by '|', then '#' and the row value, so comparing two snapshots catches any
    // moved row, changed text, arrow or value.
    QStringList s;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < kGridColumns; ++c) {
            cells << grid.TextMatrix(r, c) << QString::number(grid.CellPicture(r, c));
        }
        s << cells.join(QLatin1Char('|')) + QLatin1Char('#') + QString::number(grid.RowData(r));
    }
    return s;
}

}  // namespace

class TestColumnSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets a French default locale once for all tests, so any locale-dependent formatting or
    // comparison runs under the same rules on every machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // The remembered column and direction are shared by every grid and every sort, so each test
    // starts from the reset state (column 0, descending next).
    void init() { PanesState::Instance().Reset(); }

    void sameColumnAlternatesDirectionAndArrow();
    void everySortShowsTheNotice();
    void anotherColumnStartsAscendingAndClearsTheOldArrow();
    void otherGridKeepsItsArrowButSharesTheDirection();
    void resetStartsAscending();
    void firstSortOfColumnZeroIsDescending();
    void busyStateAndProgressTexts();
    void fewerThanTwoRowsOrderNothing_data();
    void fewerThanTwoRowsOrderNothing();
    void stopDuringOrderingLeavesEverything_data();
    void stopDuringOrderingLeavesEverything();
    void stopDuringWriteBackFinishesTheSort();
    void failedSortDrawsNoArrowAndKeepsDirection_data();
    void failedSortDrawsNoArrowAndKeepsDirection();
    void progressStepActsAtEveryThousandthCall_data();
    void progressStepActsAtEveryThousandthCall();
    void arrowKeepsCurrentCellAndSelectsToTheEnd();
    void reorderIsOneNoticeForAllRows();
};

// gSortAscending tells whether the next sort of the remembered column goes ascending: after an
// ascending sort it is false, after a descending one true. The header text gets four leading
// spaces beside an arrow, and each finished sort paints the visible row icons once.
void TestColumnSort::sameColumnAlternatesDirectionAndArrow() {
    GridModel grid;
    Fill(grid, Named({"b.txt", "c.txt", "a.txt"}));
    Rig rig;

    // Trier returns false whenever the sort was not stopped.
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, false);

    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"c.txt", "b.txt", "a.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortAscending, true);

    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(rig.paints, 3);
}

void TestColumnSort::everySortShowsTheNotice() {
    GridModel grid;
    Fill(grid, Named({"b", "a"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    Trier(grid, colName, true, rig.Context());
    // The notice comes with each call, whether or not the reset argument is set.
    QCOMPARE(rig.questions.asked.size(), size_t(2));
    for (const auto& asked : rig.questions.asked) {
        QCOMPARE(asked.text, kNotice);
        QCOMPARE(asked.buttons, MsgButtons::Ok);
        QCOMPARE(asked.icon, MsgIcon::None);
        QCOMPARE(asked.title, QStringLiteral("Tandemo"));
    }
}

void TestColumnSort::anotherColumnStartsAscendingAndClearsTheOldArrow() {
    GridModel grid;
    // Sizes compare as text: "100" < "20" < "3" because '1' < '2' < '3', so the ascending order is
    // 100, 20, 3.
    Fill(grid, {{"a", "3"}, {"b", "100"}, {"c", "20"}});
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    Trier(grid, colName, false, rig.Context());  // name descending, next ascending
    QCOMPARE(Trier(grid, colSize, false, rig.Context()), false);

    QCOMPARE(Column(grid, colSize), QStringList({"100", "20", "3"}));  // ascending
    QCOMPARE(grid.CellPicture(0, colSize), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colSize), QStringLiteral("    Taille (octets)"));
    // The column that lost the sort gets the blank picture and its header keeps one leading space.
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureBlank));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral(" Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colSize));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
}

void TestColumnSort::otherGridKeepsItsArrowButSharesTheDirection() {
    GridModel top;
    GridModel bottom;
    Fill(top, Named({"b", "a", "c"}));
    Fill(bottom, Named({"y", "z", "x"}));
    Rig rig;
    // The direction is shared: after top's ascending sort of the name column, bottom's first sort
    // of that same column goes descending. The arrows, though, belong to each grid.
    Trier(top, colName, false, rig.Context());  // top ascending
    QCOMPARE(Trier(bottom, colName, false, rig.Context()), false);
    QCOMPARE(Column(bottom, colName), QStringList({"z", "y", "x"}));  // the shared pair
    QCOMPARE(bottom.CellPicture(0, colName), qint32(kSortPictureDown));

    Trier(bottom, colSize, false, rig.Context());
    QCOMPARE(bottom.CellPicture(0, colName), qint32(kSortPictureBlank));
    QCOMPARE(top.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(top.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
}

void TestColumnSort::resetStartsAscending() {
    GridModel grid;
    Fill(grid, Named({"b", "a", "c"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());  // ascending, next descending
    // With the reset argument true the sort goes ascending even though the remembered direction
    // said descending next.
    QCOMPARE(Trier(grid, colName, true, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a", "b", "c"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
}

void TestColumnSort::firstSortOfColumnZeroIsDescending() {
    // At start the remembered column is 0 with descending next; the state
    // column has no text, so every key is equal and the rows keep their order.
    QCOMPARE(PanesState::Instance().gSortColumn, 0);
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    GridModel grid;
    Fill(grid, Named({"b", "a", "c"}));
    Rig rig;
    // The state column has no text, so every key is equal; the names keeping b, a, c shows that
    // equal keys keep their order.
    QCOMPARE(Trier(grid, colState, false, rig.Context()), false);
    QCOMPARE(grid.CellPicture(0, colState), qint32(kSortPictureDown));
    QCOMPARE(Column(grid, colName), QStringList({"b", "a", "c"}));
    QCOMPARE(PanesState::Instance().gSortAscending, true);
}

void TestColumnSort::busyStateAndProgressTexts() {
    GridModel grid;
    Fill(grid, ManyEntries(2500));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    // The panes are disabled once and enabled once, the progress range is set once to 0..2500, and
    // every reported value stays in that range.
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.statuses, QStringList({"classement", "Remplissage 1/2", "Remplissage 2/2"}));
    QCOMPARE(rig.ranges, (std::vector<std::pair<int, int>>{{0, 2500}}));
    QVERIFY(rig.yield.count > 0);
    QVERIFY(!rig.values.empty());
    for (int v : rig.values) {
        QVERIFY2(v >= 0 && v <= 2500, qPrintable(QString::number(v)));
    }
}

void TestColumnSort::fewerThanTwoRowsOrderNothing_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty grid") << QStringList{};
    QTest::newRow("one row") << QStringList{"pas une date"};
}

// An empty grid or a single row is left untouched with no busy state and no status, but the
// notice, the arrow and the direction toggle still happen.
void TestColumnSort::fewerThanTwoRowsOrderNothing() {
    QFETCH(QStringList, names);
    GridModel grid;
    Fill(grid, Named(names));
    const int rowsBefore = grid.Rows();
    Rig rig;
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(rig.questions.asked.size(), size_t(1));
    QCOMPARE(rig.questions.asked[0].text, kNotice);
    QVERIFY(rig.panesEnabled.empty());
    QVERIFY(rig.statuses.isEmpty());
    QCOMPARE(grid.Rows(), rowsBefore);
    QCOMPARE(Column(grid, colName), names);
    // The arrow is drawn and the direction alternates all the same.
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
}

void TestColumnSort::stopDuringOrderingLeavesEverything_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rows");
    // The number of yields after which the stop flag is raised; the larger row counts give yields
    // at later stages of the ordering.
    QTest::addColumn<int>("stopAtYield");
    QTest::newRow("name, first progress step") << int(colName) << 3000 << 1;
    QTest::newRow("name, while comparing") << int(colName) << 3000 << 6;
    // Keyed and ordered on helper threads: this thread keeps yielding.
    QTest::newRow("name, while helpers make keys") << int(colName) << 60000 << 70;
    QTest::newRow("name, while helpers sort") << int(colName) << 60000 << 900;
    QTest::newRow("name, while helpers merge") << int(colName) << 60000 << 1050;
    QTest::newRow("date, first progress step") << int(colDate) << 3000 << 1;
    QTest::newRow("date, while comparing") << int(colDate) << 3000 << 6;
}

void TestColumnSort::stopDuringOrderingLeavesEverything() {
    QFETCH(int, column);
    QFETCH(int, rows);
    QFETCH(int, stopAtYield);
    GridModel grid;
    // ManyEntries spreads names with n = i*7919 mod count; 7919 is prime and divides neither 3000
    // nor 60000, so every name is distinct (i = 1 of 3000 gives 1919).
    std::vector<Entry> entries = ManyEntries(rows);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].date =
            i == 5
                ? QStringLiteral("pas une date")
                : QStringLiteral("%1/01/2019 10:00:00").arg(28 - i % 28, 2, 10, QLatin1Char('0'));
    }
    Fill(grid, entries);
    // The column was sorted before (descending next): same column, no reset.
    PanesState::Instance().gSortColumn = column;
    PanesState::Instance().gSortAscending = false;
    grid.SetCellPicture(0, column, kSortPictureUp);
    const QStringList before = Snapshot(grid);

    Rig rig;
    rig.yield.onYield = [&rig, stopAtYield] {
        if (rig.yield.count == stopAtYield) {
            rig.stop = true;
        }
    };
    // A stop returns true, leaves every cell, picture and value unchanged, leaves the flag raised,
    // and never reaches the write-back statuses or the icon paint.
    QCOMPARE(Trier(grid, column, false, rig.Context()), true);
    QCOMPARE(Snapshot(grid), before);
    QCOMPARE(rig.stop, true);  // left for the caller to clear
    QCOMPARE(PanesState::Instance().gSortColumn, column);
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.statuses, QStringList({"classement"}));
    QCOMPARE(rig.paints, 0);

    // Once the flag is cleared the same click sorts in the same direction.
    rig.stop = false;
    rig.yield.onYield = nullptr;
    // The remembered direction was not toggled by the stop, so the retried click sorts descending
    // and draws the Down arrow.
    QCOMPARE(Trier(grid, column, false, rig.Context()), false);
    QCOMPARE(grid.CellPicture(0, column), qint32(kSortPictureDown));
    for (int r = 1; r < rows; ++r) {
        const QString a = grid.TextMatrix(r, column);
        const QString b = grid.TextMatrix(r + 1, column);
        // Names are distinct, so each must be strictly greater than the next; dates repeat, so
        // only greater or equal is required.
        QVERIFY2(column == colDate ? dateConv(a) >= dateConv(b) : CompareFrench(a, b) > 0,
                 qPrintable(a + QStringLiteral(" / ") + b));
    }
}

void TestColumnSort::stopDuringWriteBackFinishesTheSort() {
    GridModel grid;
    Fill(grid, ManyEntries(3000));
    Rig rig;
    // Raising stop once the write-back has begun does not stop it: the sort finishes and reports
    // no stop.
    rig.onStatus = [&rig](const QString& text) {
        if (text == QStringLiteral("Remplissage 1/2")) {
            rig.stop = true;
        }
    };
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(rig.stop, true);
    for (int r = 1; r <= 3000; ++r) {
        // ManyEntries gives each row the value n of its name, so the ascending order puts value
        // r-1 in row r, with the rdPainted bit cleared.
        QCOMPARE(grid.RowData(r), (r - 1) & ~qint32(rdPainted));
    }
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    QCOMPARE(rig.statuses, QStringList({"classement", "Remplissage 1/2", "Remplissage 2/2"}));
}

void TestColumnSort::failedSortDrawsNoArrowAndKeepsDirection_data() {
    QTest::addColumn<QString>("failingStatus");
    QTest::addColumn<QString>("marker");
    // The second column is the text expected after "er=" in the error message for each failing
    // status.
    QTest::newRow("before the ordering") << "classement"
                                         << "0";
    QTest::newRow("in the first write-back") << "Remplissage 1/2"
                                             << "11";
}

// A failure inside the sort (here a failing status label) must not look like a
// finished sort: no arrow, no toggle, rows as they were, panes ready again.
void TestColumnSort::failedSortDrawsNoArrowAndKeepsDirection() {
    QFETCH(QString, failingStatus);
    QFETCH(QString, marker);
    GridModel grid;
    Fill(grid, ManyEntries(50));
    // Next sort of this column is ascending, so a failure that toggled the direction would show as
    // false here.
    PanesState::Instance().gSortColumn = colName;
    PanesState::Instance().gSortAscending = true;
    const QStringList before = Snapshot(grid);
    Rig rig;
    rig.onStatus = [failingStatus](const QString& text) {
        if (text == failingStatus) {
            // An exception thrown from the status seam makes the sort fail at that step.
            throw std::runtime_error("plus de place");
        }
    };
    // A failure returns false like a finished sort, but the rows stay as they were, the header
    // picture is cleared to kNoPicture rather than blank, the direction is kept, the panes are
    // enabled again and a second message gives the error.
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Snapshot(grid), before);
    QCOMPARE(grid.CellPicture(0, colName), kNoPicture);
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, true);
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.paints, 0);
    QCOMPARE(rig.questions.asked.size(), size_t(2));
    QCOMPARE(rig.questions.asked[1].text,
             QStringLiteral("Erreur dans mshTrier plus de place er=") + marker);
    QCOMPARE(rig.questions.asked[1].buttons, MsgButtons::Ok);
    QCOMPARE(rig.questions.asked[1].icon, MsgIcon::None);
}

void TestColumnSort::progressStepActsAtEveryThousandthCall_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("no stop") << false;
    QTest::newRow("stop requested") << true;
}

void TestColumnSort::progressStepActsAtEveryThousandthCall() {
    QFETCH(bool, stop);
    Rig rig;
    rig.stop = stop;
    const SortContext ctx = rig.Context();
    int counter = 0;
    // Calls 1 to 999 only count: no yield, no progress value, and false whatever the stop flag.
    for (int i = 1; i < 1000; ++i) {
        QCOMPARE(AffProgressBar(i, counter, ctx), false);
    }
    QCOMPARE(counter, 999);
    QCOMPARE(rig.yield.count, 0);
    QVERIFY(rig.values.empty());
    // The thousandth call resets the counter to 0, yields once, reports its value and returns the
    // stop flag without clearing it.
    QCOMPARE(AffProgressBar(77, counter, ctx), stop);
    QCOMPARE(counter, 0);
    QCOMPARE(rig.yield.count, 1);
    QCOMPARE(rig.values, std::vector<int>({77}));
    QCOMPARE(rig.stop, stop);  // never cleared here

    // The counter belongs to the caller: starting at 998, the call with 5 brings it to 999 and
    // does nothing, and the call with 6 reaches the thousandth and reports 6.
    int ownCounter = 998;  // a caller's own count (the pane compare has one)
    QCOMPARE(AffProgressBar(5, ownCounter, ctx), false);
    QCOMPARE(AffProgressBar(6, ownCounter, ctx), stop);
    QCOMPARE(rig.values, std::vector<int>({77, 6}));
}

void TestColumnSort::arrowKeepsCurrentCellAndSelectsToTheEnd() {
    GridModel grid;
    Fill(grid, Named({"a", "b", "c", "d"}));
    grid.SetRow(2);
    grid.SetCol(colSize);
    Rig rig;
    // Drawing the arrow keeps the current cell and extends the selection to the last grid row.
    applicImageTri(grid, kSortDescending, colName, rig.Context());
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), int(colSize));
    QCOMPARE(grid.RowSel(), grid.Rows() - 1);
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
    applicImageTri(grid, kSortAscending, colName, rig.Context());
    applicImageTri(grid, kSortNoArrow, colName, rig.Context());
    // A repeated no-arrow call still leaves exactly one leading space before the header text.
    applicImageTri(grid, kSortNoArrow, colName, rig.Context());
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral(" Nom du Fichier"));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureBlank));
}

// A view learns of the whole reorder at once, not row by row.
void TestColumnSort::reorderIsOneNoticeForAllRows() {
    QStringList names;
    // Names from f03000 down to f00001, so sorting them ascending moves every row.
    for (int i = 3000; i > 0; --i) {
        names << QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0'));
    }
    GridModel grid;
    Fill(grid, Named(names));
    Rig rig;
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName).first(), QStringLiteral("f00001.txt"));
    int rowNotices = 0;
    bool whole = false;
    for (const QList<QVariant>& args : changed) {
        const QModelIndex first = args[0].value<QModelIndex>();
        const QModelIndex last = args[1].value<QModelIndex>();
        // Counts notices about a single row and looks for one notice that covers rows 0 to 2999
        // across all columns.
        if (first.row() >= 0 && first.row() == last.row()) {
            ++rowNotices;
        }
        whole = whole || (first.row() == 0 && last.row() == 2999 && first.column() == 0 &&
                          last.column() == kGridColumns - 1);
    }
    QCOMPARE(rowNotices, 0);
    QVERIFY(whole);
}

QTEST_GUILESS_MAIN(TestColumnSort)
#include "test_columnsort.moc"
