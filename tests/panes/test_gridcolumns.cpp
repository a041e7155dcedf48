/*
 * Tests InitGridColumns and SetGridHeaders on fresh GridModel objects: column widths for each
 * mode, the colours it sets and the one it keeps, header texts, and that initialising leaves the
 * rows, cells and row data alone.
 */
#include <QTest>

#include "common/GridModel.h"
#include "panes/GridColumns.h"

using namespace tandemo;

class TestGridColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widths_data();
    void widths();
    void coloursAndHeaders();
    void neitherClearsNorLists();
};

void TestGridColumns::widths_data() {
    QTest::addColumn<bool>("folderMode");
    QTest::addColumn<QList<int>>("widths");
    // The two modes differ only in column 3, the folder column: 5 in folder mode and 3000 in
    // sub-folder mode.
    QTest::newRow("folder mode") << true << QList<int>{300, 300, 3240, 5, 1500, 1800, 650};
    QTest::newRow("sub-folder mode") << false << QList<int>{300, 300, 3240, 3000, 1500, 1800, 650};
}

void TestGridColumns::widths() {
    QFETCH(bool, folderMode);
    QFETCH(QList<int>, widths);
    GridModel grid;
    // Switch modes back and forth: the folder column follows the last call.
    InitGridColumns(grid, !folderMode);
    InitGridColumns(grid, folderMode);
    for (int col = 0; col < kGridColumns; ++col) {
        QCOMPARE(grid.ColWidth(col), widths[col]);
    }
}

void TestGridColumns::coloursAndHeaders() {
    GridModel grid;
    GridModel::Colors start = grid.GridColors();
    start.headerBack = 0x123456;
    start.text = 0x000000;
    start.selectionBack = 0x0A0B0C;  // the view's highlight colour stays
    grid.SetGridColors(start);
    InitGridColumns(grid, true);
    const GridModel::Colors& colors = grid.GridColors();
    // Header, cell and text colours are overwritten whatever was set before, while the selection
    // background stays.
    QCOMPARE(colors.headerBack, GridRgb(0xCDCDCD));
    QCOMPARE(colors.selectionText, GridRgb(0xFFFFFF));
    QCOMPARE(colors.cellBack, GridRgb(0xFFFFFF));
    QCOMPARE(colors.text, GridRgb(0x404000));
    QCOMPARE(colors.selectionBack, GridRgb(0x0A0B0C));

    // Columns 0, 1 and 6 have empty headers.
    const QStringList headers{QString(),
                              QString(),
                              QStringLiteral("Nom du Fichier"),
                              QStringLiteral("Dans le dossier"),
                              QStringLiteral("Taille (octets)"),
                              QStringLiteral("Date de modification"),
                              QString()};
    for (int col = 0; col < kGridColumns; ++col) {
        QCOMPARE(grid.TextMatrix(0, col), headers[col]);
    }
    // After a clear, SetGridHeaders alone writes them again.
    grid.Clear();
    QVERIFY(grid.TextMatrix(0, colName).isEmpty());
    SetGridHeaders(grid);
    for (int col = 0; col < kGridColumns; ++col) {
        QCOMPARE(grid.TextMatrix(0, col), headers[col]);
    }
}

void TestGridColumns::neitherClearsNorLists() {
    GridModel grid;
    grid.SetRows(4);
    grid.SetTextMatrix(1, colName, QStringLiteral("kept.txt"));
    grid.SetRowData(0, 2);
    // Sub-folder mode is used on a grid already holding four rows, a cell text and row data, none
    // of which may change.
    InitGridColumns(grid, false);
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE(grid.TextMatrix(1, colName), QStringLiteral("kept.txt"));
    QCOMPARE(grid.RowData(0), 2);
}

QTEST_GUILESS_MAIN(TestGridColumns)
#include "test_gridcolumns.moc"
