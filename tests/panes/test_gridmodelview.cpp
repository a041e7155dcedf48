// Headless tests of the file grid's data model as the view sees it: current
// cell and selection, pictures, colours, column widths and the Qt model mapping.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <climits>

#include "common/GridModel.h"
#include "support/GridModelFixture.h"

using namespace tandemo;
using namespace tandemo::test;

// Each private slot is a test case. A _data slot feeds QFETCH in the slot of the same name.
// FillRows and Snapshot come from the fixture namespace.
class TestGridModelView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textMatrixDoesNotMoveTheCurrentCell();
    void selectionInEitherDirection_data();
    void selectionInEitherDirection();
    void settingRowOrColMovesTheCorner();
    void currentCellIsClampedWhenRowsGo();
    void outOfRangeCurrentCellAndWidths();
    void picturesLiveInPictureColumnsAndHeader();
    void foreColorDefaultsToGridText();
    void columnWidths();
    void qtModelMapping();
    void changeSignalsPointAtTheCell();
};

// Writing cells, row data or pictures by coordinates leaves anchor and corner in place and emits
// no CurrentCellChanged. Text and SetText follow the current cell.
void TestGridModelView::textMatrixDoesNotMoveTheCurrentCell() {
    GridModel m;
    FillRows(m, 10);
    m.SetRow(3);
    m.SetCol(4);
    m.SetRowSel(5);
    m.SetColSel(6);
    // The spy starts after the setup, so it counts only moves caused by the writes.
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
    m.SetText(QStringLiteral("1"));
    QCOMPARE(m.TextMatrix(3, colSize), QStringLiteral("1"));
    // Row 0 as current row lets SetText write the header.
    m.SetRow(0);
    m.SetCol(colName);
    m.SetText(QStringLiteral("    Nom du Fichier"));
    QCOMPARE(m.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
}

// Anchor, corner and expected bounds. IsSelected must give the same rectangle whichever of anchor
// and corner is larger, for example row 9 and rowSel 4 give top 4 and bottom 9.
void TestGridModelView::selectionInEitherDirection_data() {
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
    QTest::newRow("header to last row") << 0 << 2 << 11 << 2 << 0 << 11 << 2 << 2;
}

void TestGridModelView::selectionInEitherDirection() {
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
    // The anchor is set first because SetRow and SetCol also move the corner.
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
    // Coordinates outside the grid are never selected.
    QVERIFY(!m.IsSelected(-1, col));
    QVERIFY(!m.IsSelected(row, kGridColumns));
}

// SetRow and SetCol collapse the corner onto the new anchor in their own direction, and SetRowSel
// moves only the corner. The spy expects one signal per call that changes something, three in all.
void TestGridModelView::settingRowOrColMovesTheCorner() {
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
    QCOMPARE(moved.count(), 3);

    m.SetRowSel(2);  // no change, no signal
    QCOMPARE(moved.count(), 3);
}

// Shrinking the grid clamps anchor and corner to the last row while keeping in-range values. For
// example, 5 rows move anchor 8 to 4 and keep corner 3.
void TestGridModelView::currentCellIsClampedWhenRowsGo() {
    GridModel m;
    FillRows(m, 10);
    m.SetRow(8);
    m.SetRowSel(3);
    QSignalSpy moved(&m, &GridModel::CurrentCellChanged);

    m.SetRows(5);
    QCOMPARE(m.Row(), 4);
    QCOMPARE(m.RowSel(), 3);
    QCOMPARE(moved.count(), 1);

    m.SetRowSel(4);
    // Both sit on the last row, 4. After the removal the last row is 3, so both clamp there.
    m.RemoveItem(4);
    QCOMPARE(m.Row(), 3);
    QCOMPARE(m.RowSel(), 3);

    std::vector<GridRow> none;
    // The load leaves only the header and the trailing empty row, so both clamp to row 1.
    m.LoadEntries(std::move(none));  // header and the empty row
    QCOMPARE(m.Rows(), 2);
    QCOMPARE(m.Row(), 1);
    QCOMPARE(m.RowSel(), 1);

    // With only the header left, both clamp to 0, and Text reads the header cell.
    m.SetRows(1);  // only the header is left
    QCOMPARE(m.Row(), 0);
    QCOMPARE(m.RowSel(), 0);
    QCOMPARE(m.TextMatrix(m.Row(), m.Col()), m.Text());
}

// Each current-cell move below is outside the grid and is refused without a signal. A negative
// width is refused too, and a bad column's width reads 0. The snapshot shows nothing changed.
void TestGridModelView::outOfRangeCurrentCellAndWidths() {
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

// Entry rows accept pictures only in colState and colIcon, while the header row takes one per
// column. A picture stays when the row's text is rewritten, and kNoPicture clears it.
void TestGridModelView::picturesLiveInPictureColumnsAndHeader() {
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
    m.SetCellPicture(2, colState, kNoPicture);
    QCOMPARE(m.CellPicture(2, colState), kNoPicture);
}

// A cell with no colour of its own follows the grid's text colour, including after SetGridColors.
// A cell given its own colour keeps it.
void TestGridModelView::foreColorDefaultsToGridText() {
    GridModel m;
    FillRows(m, 4);
    const GridRgb text = m.GridColors().text;
    QCOMPARE(m.CellForeColor(2, colName), text);

    m.SetCellForeColor(2, colName, 0xFF0000);
    QCOMPARE(m.CellForeColor(2, colName), GridRgb(0xFF0000));
    QCOMPARE(m.CellForeColor(2, colSize), text);  // its neighbours keep the grid's colour
    QCOMPARE(m.CellForeColor(3, colName), text);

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

// ColWidthChanged is emitted once per real change with the column as argument 0. Repeating 3240
// adds nothing, and 0 is a valid width.
void TestGridModelView::columnWidths() {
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

// Model row r maps to grid row r + 1, and grid row 0 supplies the horizontal header. The tester
// checks the model as a flat, read-only table.
void TestGridModelView::qtModelMapping() {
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
    QCOMPARE(m.data(m.index(2, colName), GridModel::RowDataRole).toInt(), 31);
    QCOMPARE(m.data(m.index(1, colName), GridModel::ForeColorRole).toUInt(), 0xFF0000u);
    QCOMPARE(m.data(m.index(3, colName), Qt::DisplayRole).toString(), QStringLiteral("n4"));
    // The model's rows are 0..3, so index 4 is invalid.
    QVERIFY(!m.index(4, 0).isValid());  // grid row 5 does not exist
    QVERIFY(!m.data(QModelIndex(), Qt::DisplayRole).isValid());

    QCOMPARE(m.headerData(colName, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Nom du Fichier"));
    QCOMPARE(m.headerData(colName, Qt::Horizontal, GridModel::PictureRole).toInt(), 3);
    QCOMPARE(m.headerData(colSize, Qt::Horizontal, GridModel::PictureRole).toInt(), kNoPicture);
    QVERIFY(!m.headerData(colName, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!m.headerData(kGridColumns, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!(m.flags(m.index(0, colName)) & Qt::ItemIsEditable));
}

// A grid-row write is announced at model row minus one as a single-cell range, and a header write
// as a one-section header change. Direct edits through MutableRowAt stay silent until RowChanged
// announces the whole row.
void TestGridModelView::changeSignalsPointAtTheCell() {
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
    GridRow* row = m.MutableRowAt(2);
    QVERIFY(row);
    row->text[colName] = QStringLiteral("renamed");
    m.RowChanged(2);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toModelIndex(), m.index(1, 0));
    QCOMPARE(data.at(0).at(1).toModelIndex(), m.index(1, kGridColumns - 1));
    QCOMPARE(m.TextMatrix(2, colName), QStringLiteral("renamed"));
}

// There is no GUI application, and the moc file is included for the Q_OBJECT class declared here.
QTEST_GUILESS_MAIN(TestGridModelView)
#include "test_gridmodelview.moc"
