// Headless tests of the file grid's data model: rows, cells, values, clearing,
// loading and range checks. The current cell, pictures, colours, widths and the
// Qt model mapping are tested in test_gridmodelview.cpp.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "common/DateText.h"
#include "common/GridModel.h"
#include "support/GridModelFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Builds one listing entry with name, folder, attribute text and row data filled in, leaving every
// other cell and picture at its default, so tests can see exactly what LoadEntries copies over.
GridRow Entry(const QString& name, qint32 value) {
    GridRow row;
    row.text[colName] = name;
    row.text[colFolder] = QStringLiteral("/tmp/");
    row.text[colAttr] = QStringLiteral("____");
    row.rowData = value;
    return row;
}

}  // namespace

// Each slot builds its own GridModel, so no state carries between tests; the _data slots feed
// QtTest one row per case, and the test of the same name runs once per row.
class TestGridModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newGridHasHeaderAndOneEmptyRow();
    void setRowsKeepsTheFirstRows_data();
    void setRowsKeepsTheFirstRows();
    void rowDataFollowsItsRow();
    void clearKeepsCountsAndValues();
    void outOfRangeAccess_data();
    void outOfRangeAccess();
    void loadEntriesKeepsHeaderAndAddsEmptyRow();
    void everyColumnKeepsItsText();
    void sizeAndDateNumbersReadAsTexts_data();
    void sizeAndDateNumbersReadAsTexts();
    void writtenSizeAndDateBecomeTexts();
};

void TestGridModel::newGridHasHeaderAndOneEmptyRow() {
    GridModel m;
    // Rows() counts the header row, so a new grid is the header plus one empty row, while the Qt
    // side's rowCount() leaves the header out and reports 1.
    QCOMPARE(m.Rows(), 2);
    QCOMPARE(m.Cols(), kGridColumns);
    QCOMPARE(m.Row(), 1);
    QCOMPARE(m.RowSel(), 1);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.RowData(0), 0);
    QVERIFY(m.TextMatrix(1, colName).isEmpty());
}

// start and expected count the header row too; a request of zero or below is refused and leaves
// the count at start.
void TestGridModel::setRowsKeepsTheFirstRows_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("expected");
    QTest::newRow("drop the last rows") << 8 << 3 << 3;
    QTest::newRow("add empty rows") << 4 << 9 << 9;
    QTest::newRow("same count") << 5 << 5 << 5;
    QTest::newRow("header only") << 5 << 1 << 1;
    QTest::newRow("zero is refused") << 5 << 0 << 5;
    QTest::newRow("negative is refused") << 5 << -3 << 5;
}

void TestGridModel::setRowsKeepsTheFirstRows() {
    QFETCH(int, start);
    QFETCH(int, request);
    QFETCH(int, expected);
    GridModel m;
    // The tester checks the Qt model's insert and remove notifications while SetRows grows or
    // shrinks the grid, and fails the test on any inconsistency.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    // A value in the header row proves that SetRows never touches row 0, even when only the header
    // is kept.
    m.SetRowData(0, 77);
    FillRows(m, start);

    m.SetRows(request);

    QCOMPARE(m.Rows(), expected);
    QCOMPARE(m.rowCount(), expected - 1);
    QCOMPARE(m.TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
    QCOMPARE(m.RowData(0), 77);
    // For start 4 and request 9: rows 1..3 keep n1..n3 with data 11, 21, 31, and rows 4..8 are
    // new, with empty text and data 0.
    for (int r = 1; r < expected; ++r) {
        if (r < start) {
            QCOMPARE(m.TextMatrix(r, colName), QStringLiteral("n%1").arg(r));
            QCOMPARE(m.RowData(r), r * 10 + 1);
        } else {
            QVERIFY(m.TextMatrix(r, colName).isEmpty());
            QCOMPARE(m.RowData(r), 0);
        }
    }
    // A dropped row is gone for good: growing again gives empty rows.
    m.SetRows(start);
    // This loop only runs when rows were dropped (expected < start); those rows come back empty.
    for (int r = expected; r < start; ++r) {
        QVERIFY(m.TextMatrix(r, colName).isEmpty());
        QCOMPARE(m.RowData(r), 0);
    }
}

void TestGridModel::rowDataFollowsItsRow() {
    GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The fixture fills row r with name nr, size r*100 and data r*10+1, the pattern the checks
    // below expect.
    FillRows(m, 6);  // rows 1..5

    // Removing row 2 shifts rows 3..5 up by one; expectedOld gives, for each new row, the row it
    // came from, so text, size and data must all have moved together.
    m.RemoveItem(2);
    QCOMPARE(m.Rows(), 5);
    const int expectedOld[] = {1, 3, 4, 5};
    for (int r = 1; r <= 4; ++r) {
        const int old = expectedOld[r - 1];
        QCOMPARE(m.TextMatrix(r, colName), QStringLiteral("n%1").arg(old));
        QCOMPARE(m.TextMatrix(r, colSize), QString::number(old * 100));
        QCOMPARE(m.RowData(r), old * 10 + 1);
    }

    m.AddItem();
    QCOMPARE(m.Rows(), 6);
    QVERIFY(m.TextMatrix(5, colName).isEmpty());
    QCOMPARE(m.RowData(5), 0);
    // The appended row is empty, and the row before it still holds old row 5's data 51.
    QCOMPARE(m.RowData(4), 51);

    // Removing the header or a row past the end changes nothing.
    const QStringList before = Snapshot(m);
    // Row 0 is the header and row 6 equals Rows(), one past the last row, so neither is a
    // removable item.
    m.RemoveItem(0);
    m.RemoveItem(6);
    m.RemoveItem(-1);
    QCOMPARE(Snapshot(m), before);
}

void TestGridModel::clearKeepsCountsAndValues() {
    GridModel m;
    FillRows(m, 5);
    m.SetTextMatrix(0, colName, QStringLiteral("    Nom du Fichier"));
    m.SetRowData(0, 3);
    // Pictures are set in the header too, so the check below proves that Clear empties the
    // header's pictures as well as its text.
    m.SetCellPicture(0, colName, 3);
    m.SetCellPicture(2, colState, 23);
    m.SetCellPicture(2, colIcon, 7);
    m.SetCellForeColor(3, colName, 0x00FF00);
    m.SetColWidth(colFolder, 5);
    m.SetRow(3);
    QSignalSpy data(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);

    // Clear empties every text and picture, header included, but keeps the row count, row data,
    // colours, column widths and the current row.
    m.Clear();

    QCOMPARE(m.Rows(), 5);
    QCOMPARE(m.RowData(0), 3);
    for (int r = 0; r < m.Rows(); ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            QVERIFY2(m.TextMatrix(r, c).isEmpty(),
                     qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
            QCOMPARE(m.CellPicture(r, c), kNoPicture);
        }
        if (r > 0) {
            // Row 0 is left out here because its data comes from SetRowData above, not from the
            // fixture, and was already checked.
            QCOMPARE(m.RowData(r), r * 10 + 1);
        }
    }
    QCOMPARE(m.CellForeColor(3, colName), GridRgb(0x00FF00));
    QCOMPARE(m.ColWidth(colFolder), 5);
    QCOMPARE(m.Row(), 3);
    // The views learn about it without a reset.
    QCOMPARE(reset.count(), 0);
    QVERIFY(data.count() >= 1);
    QVERIFY(header.count() >= 1);
}

void TestGridModel::outOfRangeAccess_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("row -1") << -1 << int(colName);
    // FillRows(m, 4) gives Rows() == 4, so row 4 is the first row past the end.
    QTest::newRow("row past the end") << 4 << int(colName);
    QTest::newRow("col -1") << 1 << -1;
    QTest::newRow("col 7") << 1 << kGridColumns;
    QTest::newRow("header col 7") << 0 << kGridColumns;
    // Extreme values check that index checks do not overflow when they add to or compare a row or
    // column.
    QTest::newRow("both huge") << INT_MAX << INT_MAX;
    QTest::newRow("both tiny") << INT_MIN << INT_MIN;
}

void TestGridModel::outOfRangeAccess() {
    QFETCH(int, row);
    QFETCH(int, col);
    GridModel m;
    FillRows(m, 4);
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    const QStringList before = Snapshot(m);
    QSignalSpy data(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&m, &QAbstractItemModel::headerDataChanged);

    // Every getter must return its default for a bad cell, and every setter must change nothing
    // and emit no signal.
    QVERIFY(m.TextMatrix(row, col).isEmpty());
    QCOMPARE(m.CellPicture(row, col), kNoPicture);
    QCOMPARE(m.CellForeColor(row, col), GridRgb(0));
    QVERIFY(!m.IsSelected(row, col));
    m.SetTextMatrix(row, col, QStringLiteral("x"));
    m.SetCellPicture(row, col, 5);
    m.SetCellForeColor(row, col, 0xFF0000);
    // A column-only call is made only when the column is bad, since with a good column a width
    // change would be a real change.
    if (col < 0 || col >= kGridColumns) {
        m.SetColWidth(col, 100);
    }
    // Row-only calls are made only when the row is bad, since with a good row they would change
    // real data.
    if (row < 0 || row >= m.Rows()) {
        QCOMPARE(m.RowData(row), 0);
        QVERIFY(m.RowAt(row) == nullptr);
        QVERIFY(m.MutableRowAt(row) == nullptr);
        m.SetRowData(row, 99);
        m.RemoveItem(row);
        m.RowChanged(row);
    }

    QCOMPARE(Snapshot(m), before);
    QCOMPARE(data.count(), 0);
    QCOMPARE(header.count(), 0);
}

void TestGridModel::loadEntriesKeepsHeaderAndAddsEmptyRow() {
    GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    m.SetTextMatrix(0, colSize, QStringLiteral("Taille (octets)"));
    m.SetCellPicture(0, colName, 3);
    m.SetRowData(0, 12);
    FillRows(m, 9);
    // The current row is set beyond the rows the load will leave, to check that it is clamped.
    m.SetRow(8);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);

    std::vector<GridRow> entries;
    entries.push_back(Entry(QStringLiteral("b.txt"), rdReadOnly));
    entries.push_back(Entry(QStringLiteral("a dir"), rdDirectory | rdHidden));
    entries.push_back(Entry(QStringLiteral("c.txt"), 0));
    entries[1].statePicture = 20;
    m.LoadEntries(std::move(entries));

    // LoadEntries replaces the body in one reset, without insert or remove notifications.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    // Three entries give header + 3 rows + one trailing empty row = 5, and rowCount() 4.
    QCOMPARE(m.Rows(), 5);
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
    QCOMPARE(m.TextMatrix(0, colSize), QStringLiteral("Taille (octets)"));
    QCOMPARE(m.CellPicture(0, colName), 3);
    QCOMPARE(m.RowData(0), 12);
    QCOMPARE(m.TextMatrix(1, colName), QStringLiteral("b.txt"));
    QCOMPARE(m.TextMatrix(2, colName), QStringLiteral("a dir"));
    QCOMPARE(m.TextMatrix(3, colName), QStringLiteral("c.txt"));
    QCOMPARE(m.TextMatrix(3, colFolder), QStringLiteral("/tmp/"));
    QCOMPARE(m.RowData(1), qint32(rdReadOnly));
    QCOMPARE(m.RowData(2), qint32(rdDirectory | rdHidden));
    // An entry's statePicture shows up as that row's picture in the state column.
    QCOMPARE(m.CellPicture(2, colState), 20);
    for (int c = 0; c < kGridColumns; ++c) {
        QVERIFY(m.TextMatrix(4, c).isEmpty());
        QCOMPARE(m.CellPicture(4, c), kNoPicture);
    }
    QCOMPARE(m.RowData(4), 0);
    QCOMPARE(m.Row(), 4);  // clamped to the grid's last row
}

// The picture columns keep their texts elsewhere; every column still holds one.
void TestGridModel::everyColumnKeepsItsText() {
    GridModel m;
    m.SetRows(3);
    for (int col = 0; col < kGridColumns; ++col) {
        m.SetTextMatrix(1, col, QStringLiteral("t%1").arg(col));
    }
    for (int col = 0; col < kGridColumns; ++col) {
        QCOMPARE(m.TextMatrix(1, col), QStringLiteral("t%1").arg(col));
        QVERIFY(m.TextMatrix(2, col).isEmpty());
    }
    m.Clear();
    for (int col = 0; col < kGridColumns; ++col) {
        QVERIFY(m.TextMatrix(1, col).isEmpty());
    }
}

// A listing gives sizes and dates as numbers: every reader sees their texts.
void TestGridModel::sizeAndDateNumbersReadAsTexts_data() {
    // Sizes are qint64 and dates quint64 numbers; the two text columns are what TextMatrix and the
    // display role must show for them.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<quint64>("date");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("dateText");
    QTest::newRow("empty file, no date")
        << qint64(0) << quint64(0) << QStringLiteral("0") << QString();
    QTest::newRow("date and time")
        << qint64(1200) << DateCellNumber(2019, 9, 22, 10, 11, 12) << QStringLiteral("1200")
        << QStringLiteral("22/09/2019 10:11:12");
    // At midnight the date text drops the time part.
    QTest::newRow("midnight") << qint64(7) << DateCellNumber(2019, 9, 22, 0, 0, 0)
                              << QStringLiteral("7") << QStringLiteral("22/09/2019");
    // A size above 32 bits checks that the size is not cut down to 32 bits on its way to text.
    QTest::newRow("over 4 GiB") << qint64(5'000'000'000) << DateCellNumber(2024, 2, 29, 23, 59, 59)
                                << QStringLiteral("5000000000")
                                << QStringLiteral("29/02/2024 23:59:59");
    QTest::newRow("negative size shows 0")
        << qint64(-5) << quint64(0) << QStringLiteral("0") << QString();
}

void TestGridModel::sizeAndDateNumbersReadAsTexts() {
    QFETCH(qint64, size);
    QFETCH(quint64, date);
    QFETCH(QString, sizeText);
    QFETCH(QString, dateText);
    // The single loaded row becomes grid row 1, after the header.
    std::vector<GridRow> rows(1);
    rows[0].text[colName] = QStringLiteral("a.txt");
    rows[0].text.SetSize(size);
    rows[0].text.SetDate(date);
    GridModel m;
    m.LoadEntries(std::move(rows));
    QCOMPARE(m.TextMatrix(1, colSize), sizeText);
    QCOMPARE(m.TextMatrix(1, colDate), dateText);
    // The Qt index uses row 0 for the same cell because the Qt side does not count the header row.
    QCOMPARE(m.data(m.index(0, colSize), Qt::DisplayRole).toString(), sizeText);
    QCOMPARE(m.data(m.index(0, colDate), Qt::DisplayRole).toString(), dateText);
    quint64 number = 1;
    // DateNumber returns true and hands back the number stored by SetDate, unchanged by its text
    // form.
    QVERIFY(m.RowAt(1)->text.DateNumber(number));
    QCOMPARE(number, date);
    QCOMPARE(m.TextMatrix(1, colName), QStringLiteral("a.txt"));
}

// A size or date written as text reads as written; the date has no number
// any more, and a cleared row has neither.
void TestGridModel::writtenSizeAndDateBecomeTexts() {
    std::vector<GridRow> rows(2);
    for (GridRow& row : rows) {
        row.text.SetSize(42);
        row.text.SetDate(DateCellNumber(2020, 1, 2, 3, 4, 5));
    }
    GridModel m;
    m.LoadEntries(std::move(rows));
    // Writing a date as text drops its number, so DateNumber must then fail.
    m.SetTextMatrix(1, colDate, QStringLiteral("pas une date"));
    m.SetTextMatrix(1, colSize, QStringLiteral("12 octets"));
    QCOMPARE(m.TextMatrix(1, colDate), QStringLiteral("pas une date"));
    QCOMPARE(m.TextMatrix(1, colSize), QStringLiteral("12 octets"));
    quint64 number = 0;
    QVERIFY(!m.RowAt(1)->text.DateNumber(number));
    // Written through the row: the number's text is the starting text.
    m.MutableRowAt(2)->text[colDate] += QStringLiteral(" !");
    QCOMPARE(m.TextMatrix(2, colDate), QStringLiteral("02/01/2020 03:04:05 !"));
    // Editing row 2's date leaves its size number, shown as "42", untouched.
    QCOMPARE(m.TextMatrix(2, colSize), QStringLiteral("42"));
    m.Clear();
    for (const int col : {colSize, colDate}) {
        QVERIFY(m.TextMatrix(1, col).isEmpty());
        QVERIFY(m.TextMatrix(2, col).isEmpty());
    }
    // After Clear, a row that had a date number no longer has one.
    QVERIFY(!m.RowAt(2)->text.DateNumber(number));
}

// The test runs without a GUI application, as the model needs no widgets.
QTEST_GUILESS_MAIN(TestGridModel)
#include "test_gridmodel.moc"
