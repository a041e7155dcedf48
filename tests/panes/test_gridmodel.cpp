// Headless tests of the file grid's data model: rows, cells, values, pictures,
// current cell and selection, range checks and the Qt model mapping.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "panes/GridModel.h"

using namespace tandemo;

namespace {

// Fills grid rows 1.. with a name "n<row>" and the value row * 10 + 1.
void FillRows(GridModel& m, int rows) {
    // SetRows comes first so that rows 1..rows-1 exist before they are written, because writes
    // outside the grid are refused (see outOfRangeAccess). Header row 0 is left alone. For
    // example, with rows = 4, rows 1..3 get n1/100/11, n2/200/21 and n3/300/31.
    m.SetRows(rows);
    for (int r = 1; r < rows; ++r) {
        m.SetTextMatrix(r, colName, QStringLiteral("n%1").arg(r));
        m.SetTextMatrix(r, colSize, QString::number(r * 100));
        m.SetRowData(r, r * 10 + 1);
    }
}

// Builds one entry row for LoadEntries with a name, a fixed folder and attribute text, and the
// given row data. Every other text stays at the GridRow default.
GridRow Entry(const QString& name, qint32 value) {
    GridRow row;
    row.text[colName] = name;
    row.text[colFolder] = QStringLiteral("/tmp/");
    row.text[colAttr] = QStringLiteral("____");
    row.rowData = value;
    return row;
}

// Everything a write may change, to compare before and after a refused write.
QStringList Snapshot(const GridModel& m) {
    // The list holds the row count, then one string per row with text, picture and fore colour for
    // each column, joined by '|', followed by '#' and the row data. Then come the column widths,
    // then anchor and corner. Two equal snapshots mean that nothing a write could touch has
    // changed.
    QStringList s;
    s << QString::number(m.Rows());
    for (int r = 0; r < m.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < kGridColumns; ++c) {
            cells << m.TextMatrix(r, c) << QString::number(m.CellPicture(r, c))
                  << QString::number(m.CellForeColor(r, c));
        }
        s << cells.join(QLatin1Char('|')) + QLatin1Char('#') + QString::number(m.RowData(r));
    }
    for (int c = 0; c < kGridColumns; ++c) {
        s << QString::number(m.ColWidth(c));
    }
    s << QStringLiteral("%1,%2,%3,%4").arg(m.Row()).arg(m.Col()).arg(m.RowSel()).arg(m.ColSel());
    return s;
}

}  // namespace

// Each private slot is one test case run by QTEST_GUILESS_MAIN. A slot ending in _data supplies
// the table rows for the slot of the same name, which reads them with QFETCH.
class TestGridModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newGridHasHeaderAndOneEmptyRow();
    void setRowsKeepsTheFirstRows_data();
    void setRowsKeepsTheFirstRows();
    void rowDataFollowsItsRow();
    void clearKeepsCountsAndValues();
    void textMatrixDoesNotMoveTheCurrentCell();
    void selectionInEitherDirection_data();
    void selectionInEitherDirection();
    void settingRowOrColMovesTheCorner();
    void currentCellIsClampedWhenRowsGo();
    void outOfRangeAccess_data();
    void outOfRangeAccess();
    void outOfRangeCurrentCellAndWidths();
    void loadEntriesKeepsHeaderAndAddsEmptyRow();
    void picturesLiveInPictureColumnsAndHeader();
    void foreColorDefaultsToGridText();
    void columnWidths();
    void qtModelMapping();
    void changeSignalsPointAtTheCell();
};

// A fresh grid has a header row 0 and one empty row, so Rows() is 2 and the current cell starts on
// row 1. The Qt side sees one row only, because the header row is not a model row.
void TestGridModel::newGridHasHeaderAndOneEmptyRow() {
    GridModel m;
    QCOMPARE(m.Rows(), 2);
    QCOMPARE(m.Cols(), kGridColumns);
    QCOMPARE(m.Row(), 1);
    QCOMPARE(m.RowSel(), 1);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.RowData(0), 0);
    QVERIFY(m.TextMatrix(1, colName).isEmpty());
}

// Each row gives the starting grid row count, the count passed to SetRows and the count expected
// afterwards. Zero and negative counts are refused and leave the grid as it was, while 1 keeps
// only the header.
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
    // The tester checks the model's consistency on every row insert, remove and change signal, and
    // it reports failures through QtTest, so a wrong begin/end pair fails the test.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The header is written before FillRows so that the test can check it survives both shrinking
    // and growing.
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    m.SetRowData(0, 77);
    FillRows(m, start);

    m.SetRows(request);

    QCOMPARE(m.Rows(), expected);
    QCOMPARE(m.rowCount(), expected - 1);
    QCOMPARE(m.TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
    QCOMPARE(m.RowData(0), 77);
    // Rows that existed before keep their text and data, and new rows come out empty. For example,
    // start 8 and request 3 keep n1 and n2; start 4 and request 9 keep rows 1..3 and leave rows
    // 4..8 empty with data 0.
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
    // This loop runs only where the request shrank the grid. In the growing and same-count cases
    // expected >= start, so there is nothing to check.
    for (int r = expected; r < start; ++r) {
        QVERIFY(m.TextMatrix(r, colName).isEmpty());
        QCOMPARE(m.RowData(r), 0);
    }
}

void TestGridModel::rowDataFollowsItsRow() {
    GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FillRows(m, 6);  // rows 1..5

    // Removing grid row 2 shifts rows 3..5 up by one, and each row's data moves together with its
    // texts.
    m.RemoveItem(2);
    QCOMPARE(m.Rows(), 5);
    // The index is the new row minus 1 and the value is the original row: after the removal, rows
    // 1..4 hold the old rows 1, 3, 4 and 5.
    const int expectedOld[] = {1, 3, 4, 5};
    for (int r = 1; r <= 4; ++r) {
        const int old = expectedOld[r - 1];
        QCOMPARE(m.TextMatrix(r, colName), QStringLiteral("n%1").arg(old));
        QCOMPARE(m.TextMatrix(r, colSize), QString::number(old * 100));
        QCOMPARE(m.RowData(r), old * 10 + 1);
    }

    // AddItem appends one empty row with data 0 at the end. Row 4 still holds old row 5's value, 5
    // * 10 + 1 = 51.
    m.AddItem();
    QCOMPARE(m.Rows(), 6);
    QVERIFY(m.TextMatrix(5, colName).isEmpty());
    QCOMPARE(m.RowData(5), 0);
    QCOMPARE(m.RowData(4), 51);

    // Removing the header or a row past the end changes nothing.
    const QStringList before = Snapshot(m);
    // Row 0 is the header, row 6 equals Rows() and so is past the end, and -1 is negative. None of
    // the three may remove anything.
    m.RemoveItem(0);
    m.RemoveItem(6);
    m.RemoveItem(-1);
    QCOMPARE(Snapshot(m), before);
}

// Clear empties the text and picture of every cell, the header included. It keeps the row count,
// every row's data (the header's 3 too), per-cell fore colours, column widths and the current row.
void TestGridModel::clearKeepsCountsAndValues() {
    GridModel m;
    FillRows(m, 5);
    m.SetTextMatrix(0, colName, QStringLiteral("    Nom du Fichier"));
    m.SetRowData(0, 3);
    m.SetCellPicture(0, colName, 3);
    m.SetCellPicture(2, colState, 23);
    m.SetCellPicture(2, colIcon, 7);
    m.SetCellForeColor(3, colName, 0x00FF00);
    m.SetColWidth(colFolder, 5);
    m.SetRow(3);
    QSignalSpy data(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);

    m.Clear();

    QCOMPARE(m.Rows(), 5);
    QCOMPARE(m.RowData(0), 3);
    for (int r = 0; r < m.Rows(); ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            QVERIFY2(m.TextMatrix(r, c).isEmpty(),
                     qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
            QCOMPARE(m.CellPicture(r, c), kNoPicture);
        }
        // Row 0's data was already checked to be 3. The entry rows keep their FillRows values, for
        // example row 4 keeps 41.
        if (r > 0) {
            QCOMPARE(m.RowData(r), r * 10 + 1);
        }
    }
    QCOMPARE(m.CellForeColor(3, colName), GridRgb(0x00FF00));
    QCOMPARE(m.ColWidth(colFolder), 5);
    QCOMPARE(m.Row(), 3);
    // The views learn about it without a reset.
    QCOMPARE(reset.count(), 0);
    // Only "at least one" is required, so the number of dataChanged and headerDataChanged
    // emissions Clear uses is left open.
    QVERIFY(data.count() >= 1);
    QVERIFY(header.count() >= 1);
}

// Writes by coordinates never move the current cell or emit CurrentCellChanged. Only Text and
// SetText depend on where the current cell is.
void TestGridModel::textMatrixDoesNotMoveTheCurrentCell() {
    GridModel m;
    FillRows(m, 10);
    m.SetRow(3);
    m.SetCol(4);
    m.SetRowSel(5);
    m.SetColSel(6);
    // The spy is attached after the setup, so only moves caused by the writes below would be
    // counted.
    QSignalSpy moved(&m, &GridModel::CurrentCellChanged);

    m.SetTextMatrix(7, colName, QStringLiteral("x.txt"));
    m.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
    QCOMPARE(m.TextMatrix(7, colName), QStringLiteral("x.txt"));
    QCOMPARE(m.TextMatrix(0, colDate), QStringLiteral("Date de modification"));
    m.SetRowData(8, 0x40);
    m.SetCellPicture(9, colIcon, 4);

    QCOMPARE(moved.count(), 0);
    QCOMPARE(m.Row(), 3);
    QCOMPARE(m.Col(), 4);
    QCOMPARE(m.RowSel(), 5);
    QCOMPARE(m.ColSel(), 6);

    // Text and SetText act on the current cell.
    QCOMPARE(m.Text(), QString::number(300));
    // The current cell is (3, 4). The read gives row 3's size text, and the write lands in row 3's
    // colSize, which shows that column 4 is colSize.
    m.SetText(QStringLiteral("1"));
    QCOMPARE(m.TextMatrix(3, colSize), QStringLiteral("1"));
    // Moving the current row to 0 makes SetText write header text.
    m.SetRow(0);
    m.SetCol(colName);
    m.SetText(QStringLiteral("    Nom du Fichier"));
    QCOMPARE(m.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
}

// Each row gives the anchor (row, col), the corner (rowSel, colSel) and the expected rectangle.
// The rectangle is the same whichever corner is larger. For example, "dragged up" has row 9 and
// rowSel 4, yet top is 4 and bottom is 9.
void TestGridModel::selectionInEitherDirection_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("rowSel");
    QTest::addColumn<int>("colSel");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("dragged down") << 4 << 2 << 9 << 6 << 4 << 9 << 2 << 6;
    QTest::newRow("dragged up") << 9 << 2 << 4 << 6 << 4 << 9 << 2 << 6;
    QTest::newRow("up and left") << 9 << 6 << 4 << 2 << 4 << 9 << 2 << 6;
    QTest::newRow("one cell") << 5 << 3 << 5 << 3 << 5 << 5 << 3 << 3;
    // The header row can be part of the selection. Row 11 is the last row of the 12-row grid.
    QTest::newRow("header to last row") << 0 << 2 << 11 << 2 << 0 << 11 << 2 << 2;
}

void TestGridModel::selectionInEitherDirection() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, rowSel);
    QFETCH(int, colSel);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, left);
    QFETCH(int, right);
    GridModel m;
    FillRows(m, 12);
    // The anchor is set before the corner because SetRow and SetCol also move the corner (see
    // settingRowOrColMovesTheCorner). The reverse order would lose rowSel and colSel.
    m.SetRow(row);
    m.SetCol(col);
    m.SetRowSel(rowSel);
    m.SetColSel(colSel);
    QCOMPARE(m.Row(), row);
    QCOMPARE(m.RowSel(), rowSel);
    QCOMPARE(m.Col(), col);
    QCOMPARE(m.ColSel(), colSel);
    for (int r = 0; r < m.Rows(); ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const bool inside = r >= top && r <= bottom && c >= left && c <= right;
            QVERIFY2(m.IsSelected(r, c) == inside,
                     qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        }
    }
    // Coordinates outside the grid are never selected, even next to a selected rectangle.
    QVERIFY(!m.IsSelected(-1, col));
    QVERIFY(!m.IsSelected(row, kGridColumns));
}

// SetRow collapses the corner row onto the new row and SetCol does the same for the column.
// SetRowSel moves only the corner. Each call that changes something emits CurrentCellChanged once.
void TestGridModel::settingRowOrColMovesTheCorner() {
    GridModel m;
    FillRows(m, 12);
    m.SetRow(4);
    m.SetRowSel(9);
    m.SetCol(2);
    m.SetColSel(6);
    QSignalSpy moved(&m, &GridModel::CurrentCellChanged);

    m.SetRow(7);  // the corner row follows, the columns stay
    QCOMPARE(m.Row(), 7);
    QCOMPARE(m.RowSel(), 7);
    QCOMPARE(m.Col(), 2);
    QCOMPARE(m.ColSel(), 6);

    m.SetCol(3);  // the corner column follows, the rows stay
    QCOMPARE(m.Col(), 3);
    QCOMPARE(m.ColSel(), 3);
    QCOMPARE(m.RowSel(), 7);

    m.SetRowSel(2);  // the corner alone moves
    QCOMPARE(m.Row(), 7);
    QCOMPARE(m.RowSel(), 2);
    // Three calls changed the cell, giving three signals. The repeated SetRowSel below changes
    // nothing and adds none.
    QCOMPARE(moved.count(), 3);

    m.SetRowSel(2);  // no change, no signal
    QCOMPARE(moved.count(), 3);
}

// When rows go, anchor and corner are clamped to the last row, Rows() - 1. Values still in range
// are kept.
void TestGridModel::currentCellIsClampedWhenRowsGo() {
    GridModel m;
    FillRows(m, 10);
    m.SetRow(8);
    m.SetRowSel(3);
    QSignalSpy moved(&m, &GridModel::CurrentCellChanged);

    // With 5 rows the last row is 4, so the anchor moves from 8 to 4 and rowSel 3 stays. One
    // signal covers the change.
    m.SetRows(5);
    QCOMPARE(m.Row(), 4);
    QCOMPARE(m.RowSel(), 3);
    QCOMPARE(moved.count(), 1);

    m.SetRowSel(4);
    // Both point at row 4, the last row. Removing it leaves 4 rows, so both clamp to 3.
    m.RemoveItem(4);
    QCOMPARE(m.Row(), 3);
    QCOMPARE(m.RowSel(), 3);

    std::vector<GridRow> none;
    // An empty load still yields the header plus the trailing empty row. The anchor (3) and corner
    // (3) clamp to row 1.
    m.LoadEntries(std::move(none));  // header and the empty row
    QCOMPARE(m.Rows(), 2);
    QCOMPARE(m.Row(), 1);
    QCOMPARE(m.RowSel(), 1);

    // With only the header left, both clamp to row 0, and Text reads the header cell at the
    // current column.
    m.SetRows(1);  // only the header is left
    QCOMPARE(m.Row(), 0);
    QCOMPARE(m.RowSel(), 0);
    QCOMPARE(m.TextMatrix(m.Row(), m.Col()), m.Text());
}

// Each pair has at least one coordinate outside a 4-row grid with kGridColumns columns. The
// INT_MAX and INT_MIN rows test the extreme int values.
void TestGridModel::outOfRangeAccess_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("row -1") << -1 << int(colName);
    QTest::newRow("row past the end") << 4 << int(colName);
    QTest::newRow("col -1") << 1 << -1;
    QTest::newRow("col 7") << 1 << kGridColumns;
    QTest::newRow("header col 7") << 0 << kGridColumns;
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

    // Reads at bad coordinates give defaults: empty text, kNoPicture, colour 0 and not selected.
    QVERIFY(m.TextMatrix(row, col).isEmpty());
    QCOMPARE(m.CellPicture(row, col), kNoPicture);
    QCOMPARE(m.CellForeColor(row, col), GridRgb(0));
    QVERIFY(!m.IsSelected(row, col));
    m.SetTextMatrix(row, col, QStringLiteral("x"));
    m.SetCellPicture(row, col, 5);
    m.SetCellForeColor(row, col, 0xFF0000);
    // The width setter is called only for a bad column. With a valid column it would change the
    // width and break the snapshot comparison.
    if (col < 0 || col >= kGridColumns) {
        m.SetColWidth(col, 100);
    }
    // The row-based calls are made only for a bad row. In cases like "col -1", row 1 is valid, and
    // these calls would really change it.
    if (row < 0 || row >= m.Rows()) {
        QCOMPARE(m.RowData(row), 0);
        QVERIFY(m.RowAt(row) == nullptr);
        QVERIFY(m.MutableRowAt(row) == nullptr);
        m.SetRowData(row, 99);
        m.RemoveItem(row);
        m.RowChanged(row);
    }

    // Every write was refused: the snapshot is unchanged and no change signal was emitted.
    QCOMPARE(Snapshot(m), before);
    QCOMPARE(data.count(), 0);
    QCOMPARE(header.count(), 0);
}

// The grid has rows 0..4 and 7 columns (0..kGridColumns-1). Each move below is out of range, and
// the negative width is refused as well. Column width reads 0 for a bad column.
void TestGridModel::outOfRangeCurrentCellAndWidths() {
    GridModel m;
    FillRows(m, 5);
    m.SetRow(2);
    m.SetCol(colName);
    QSignalSpy moved(&m, &GridModel::CurrentCellChanged);
    const QStringList before = Snapshot(m);

    m.SetRow(5);
    m.SetRow(-1);
    m.SetRowSel(5);
    m.SetRowSel(-2);
    m.SetCol(7);
    m.SetCol(-1);
    m.SetColSel(7);
    m.SetColSel(INT_MIN);
    m.SetColWidth(colName, -1);
    QCOMPARE(m.ColWidth(-1), 0);
    QCOMPARE(m.ColWidth(kGridColumns), 0);

    QCOMPARE(Snapshot(m), before);
    QCOMPARE(moved.count(), 0);
}

// LoadEntries replaces rows 1.. with the entries and appends one empty row. It keeps all of header
// row 0 (texts, pictures, data) and announces the change with one modelReset and no row insert or
// remove signals.
void TestGridModel::loadEntriesKeepsHeaderAndAddsEmptyRow() {
    GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    m.SetTextMatrix(0, colSize, QStringLiteral("Taille (octets)"));
    m.SetCellPicture(0, colName, 3);
    m.SetRowData(0, 12);
    FillRows(m, 9);
    m.SetRow(8);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);

    std::vector<GridRow> entries;
    entries.push_back(Entry(QStringLiteral("b.txt"), rdReadOnly));
    entries.push_back(Entry(QStringLiteral("a dir"), rdDirectory | rdHidden));
    entries.push_back(Entry(QStringLiteral("c.txt"), 0));
    // GridRow's statePicture is what CellPicture reports for colState on that row.
    entries[1].statePicture = 20;
    m.LoadEntries(std::move(entries));

    QCOMPARE(reset.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    // 3 entries plus the header plus the empty row give 5 grid rows, which is 4 model rows.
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
    QCOMPARE(m.CellPicture(2, colState), 20);
    for (int c = 0; c < kGridColumns; ++c) {
        QVERIFY(m.TextMatrix(4, c).isEmpty());
        QCOMPARE(m.CellPicture(4, c), kNoPicture);
    }
    QCOMPARE(m.RowData(4), 0);
    QCOMPARE(m.Row(), 4);  // clamped to the grid's last row
}

// Entry rows store pictures only in colState and colIcon, so a picture set in any other column is
// dropped. The header row keeps a picture for every column.
void TestGridModel::picturesLiveInPictureColumnsAndHeader() {
    GridModel m;
    FillRows(m, 4);
    m.SetCellPicture(2, colState, 23);
    m.SetCellPicture(2, colIcon, 900);
    m.SetCellPicture(2, colName, 5);  // entry rows hold no picture there
    for (int c = 0; c < kGridColumns; ++c) {
        m.SetCellPicture(0, c, 100 + c);
    }
    QCOMPARE(m.CellPicture(2, colState), 23);
    QCOMPARE(m.CellPicture(2, colIcon), 900);
    QCOMPARE(m.CellPicture(2, colName), kNoPicture);
    QCOMPARE(m.CellPicture(1, colState), kNoPicture);
    for (int c = 0; c < kGridColumns; ++c) {
        QCOMPARE(m.CellPicture(0, c), 100 + c);
    }
    // Pictures stay with the grid position when a row's texts are rewritten.
    m.SetTextMatrix(2, colName, QStringLiteral("other"));
    QCOMPARE(m.CellPicture(2, colState), 23);
    // Setting kNoPicture clears the cell's picture.
    m.SetCellPicture(2, colState, kNoPicture);
    QCOMPARE(m.CellPicture(2, colState), kNoPicture);
}

// A cell without its own colour reports the grid's text colour. It follows that colour when the
// grid colours change, while cells with their own colour keep it.
void TestGridModel::foreColorDefaultsToGridText() {
    GridModel m;
    FillRows(m, 4);
    const GridRgb text = m.GridColors().text;
    QCOMPARE(m.CellForeColor(2, colName), text);

    m.SetCellForeColor(2, colName, 0xFF0000);
    QCOMPARE(m.CellForeColor(2, colName), GridRgb(0xFF0000));
    QCOMPARE(m.CellForeColor(2, colSize), text);  // its neighbours keep the grid's colour
    QCOMPARE(m.CellForeColor(3, colName), text);

    // The colours are copied, edited and applied in one SetGridColors call, which emits
    // GridColorsChanged once.
    GridModel::Colors colors = m.GridColors();
    colors.text = 0x123456;
    colors.headerBack = 0x00FFFF;
    QSignalSpy changed(&m, &GridModel::GridColorsChanged);
    m.SetGridColors(colors);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m.GridColors().headerBack, GridRgb(0x00FFFF));
    QCOMPARE(m.CellForeColor(2, colSize), GridRgb(0x123456));
    QCOMPARE(m.CellForeColor(2, colName), GridRgb(0xFF0000));

    // Restoring the grid's colour explicitly is kept until replaced.
    m.SetCellForeColor(2, colName, 0x404000);
    QCOMPARE(m.CellForeColor(2, colName), GridRgb(0x404000));
}

// ColWidthChanged carries the column as its first argument. A write that changes nothing emits
// nothing. A width of 0 is accepted, while -1 is refused (see outOfRangeCurrentCellAndWidths).
void TestGridModel::columnWidths() {
    GridModel m;
    QSignalSpy changed(&m, &GridModel::ColWidthChanged);
    m.SetColWidth(colFolder, 5);
    m.SetColWidth(colName, 3240);
    m.SetColWidth(colName, 3240);  // unchanged: no signal
    QCOMPARE(m.ColWidth(colFolder), 5);
    QCOMPARE(m.ColWidth(colName), 3240);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), int(colFolder));
    QCOMPARE(changed.at(1).at(0).toInt(), int(colName));
    m.SetColWidth(colAttr, 0);
    QCOMPARE(m.ColWidth(colAttr), 0);
}

// Model row r is grid row r + 1, and grid row 0 feeds headerData. For example, index(1, colSize)
// is grid row 2, which FillRows set to "200".
void TestGridModel::qtModelMapping() {
    GridModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    FillRows(m, 5);
    m.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    m.SetCellPicture(0, colName, 3);
    m.SetCellPicture(2, colState, 18);
    m.SetCellPicture(2, colIcon, 44);
    m.SetCellForeColor(2, colName, 0xFF0000);

    QCOMPARE(m.rowCount(), m.Rows() - 1);
    QCOMPARE(m.columnCount(), kGridColumns);
    QCOMPARE(m.rowCount(m.index(0, 0)), 0);  // a table: no children
    QCOMPARE(m.data(m.index(0, colName), Qt::DisplayRole).toString(), QStringLiteral("n1"));
    QCOMPARE(m.data(m.index(1, colSize), Qt::DisplayRole).toString(), QStringLiteral("200"));
    QCOMPARE(m.data(m.index(1, colState), GridModel::PictureRole).toInt(), 18);
    QCOMPARE(m.data(m.index(1, colIcon), GridModel::PictureRole).toInt(), 44);
    QCOMPARE(m.data(m.index(1, colName), GridModel::PictureRole).toInt(), kNoPicture);
    // Model row 2 is grid row 3, whose data is 3 * 10 + 1 = 31.
    QCOMPARE(m.data(m.index(2, colName), GridModel::RowDataRole).toInt(), 31);
    QCOMPARE(m.data(m.index(1, colName), GridModel::ForeColorRole).toUInt(), 0xFF0000u);
    QCOMPARE(m.data(m.index(3, colName), Qt::DisplayRole).toString(), QStringLiteral("n4"));
    // 5 grid rows give model rows 0..3.
    QVERIFY(!m.index(4, 0).isValid());  // grid row 5 does not exist
    QVERIFY(!m.data(QModelIndex(), Qt::DisplayRole).isValid());

    QCOMPARE(m.headerData(colName, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Nom du Fichier"));
    QCOMPARE(m.headerData(colName, Qt::Horizontal, GridModel::PictureRole).toInt(), 3);
    QCOMPARE(m.headerData(colSize, Qt::Horizontal, GridModel::PictureRole).toInt(), kNoPicture);
    // Only horizontal headers have data, a section past the last column has none, and items are
    // not editable.
    QVERIFY(!m.headerData(colName, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!m.headerData(kGridColumns, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!(m.flags(m.index(0, colName)) & Qt::ItemIsEditable));
}

// A cell write on grid row 3 emits dataChanged with model row 2 as both top-left and bottom-right.
// A header write emits headerDataChanged, where argument 0 is the orientation and arguments 1 and
// 2 are the first and last section.
void TestGridModel::changeSignalsPointAtTheCell() {
    GridModel m;
    FillRows(m, 5);
    QSignalSpy data(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&m, &QAbstractItemModel::headerDataChanged);

    m.SetTextMatrix(3, colDate, QStringLiteral("22/09/2019"));
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex(), m.index(2, colDate));
    QCOMPARE(data.at(0).at(1).toModelIndex(), m.index(2, colDate));

    m.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(1).toInt(), int(colDate));
    QCOMPARE(header.at(0).at(2).toInt(), int(colDate));

    // A bulk change through MutableRowAt is announced by RowChanged.
    data.clear();
    // Writes through the returned pointer emit nothing by themselves. RowChanged must follow so
    // that views get one dataChanged spanning the whole row, from column 0 to kGridColumns - 1.
    GridRow* row = m.MutableRowAt(2);
    QVERIFY(row);
    row->text[colName] = QStringLiteral("renamed");
    m.RowChanged(2);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex(), m.index(1, 0));
    QCOMPARE(data.at(0).at(1).toModelIndex(), m.index(1, kGridColumns - 1));
    QCOMPARE(m.TextMatrix(2, colName), QStringLiteral("renamed"));
}

// The test runs without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestGridModel)
#include "test_gridmodel.moc"
