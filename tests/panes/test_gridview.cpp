// Offscreen tests of the file grid view on screen: widths in twips, the
// header row, visible rows and the top row, pictures, colours and the
// selection shown from the model, the cell rectangle and the placement.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <set>

#include "GridViewFixture.h"

using namespace tandemo;
using namespace tandemo::test;

// Each test builds a Fixture with the given number of entries, drives the GridModel, and checks
// the GridView through its accessors, signals or grabbed viewport pixels.
class TestGridView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnWidthsFromTwips_data();
    void columnWidthsFromTwips();
    void userResizeGoesBackToTheModel();
    void headerTextPictureAndColour();
    void topRowAndVisibleRows();
    void topRowReadsRightAfterAReload();
    void modelSelectionShowsInTheView();
    void selectionTakesTheSystemHighlight();
    void cellTextUsesItsOwnColour();
    void picturesOnlyThroughTheLookupForPaintedRows();
    void currentCellRectangleInTwips();
    void geometryInTwips_data();
    void geometryInTwips();
};

void TestGridView::columnWidthsFromTwips_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("px");
    // Fifteen twips make a pixel, truncated: 300 gives 20, 3240 gives 216, 650 gives 43 (from
    // 43.3), and 5 gives 0, which hides the folder column.
    QTest::newRow("state 300") << int(colState) << 300 << 20;
    QTest::newRow("name 3240") << int(colName) << 3240 << 216;
    QTest::newRow("folder 5 is hidden") << int(colFolder) << 5 << 0;
    QTest::newRow("folder 3000") << int(colFolder) << 3000 << 200;
    QTest::newRow("attr 650") << int(colAttr) << 650 << 43;
    QTest::newRow("size 0") << int(colSize) << 0 << 0;
}

void TestGridView::columnWidthsFromTwips() {
    QFETCH(int, col);
    QFETCH(int, twips);
    QFETCH(int, px);
    Fixture f(20);
    f.model->SetColWidth(col, twips);
    QCOMPARE(f.view->columnWidth(col), px);
    QCOMPARE(f.view->horizontalHeader()->sectionSize(col), px);
    // The view never writes its rounded widths back.
    QCOMPARE(f.model->ColWidth(col), twips);
    if (px == 0) {
        // A hidden column is never under the pointer.
        const int x = f.view->columnViewportPosition(col);
        QVERIFY(f.view->columnAt(x) != col);
    }
}

void TestGridView::userResizeGoesBackToTheModel() {
    Fixture f(20);
    QSignalSpy clicks(f.view, &GridView::Click);
    QWidget* header = f.view->horizontalHeader()->viewport();
    // The last pixel of the name column, where the header offers its resize handle; y is half way
    // down the header.
    const int edge = f.view->columnViewportPosition(colName) + f.view->columnWidth(colName) - 1;
    const int y = GridView::kRowHeightPx / 2;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header, QPoint(edge + 30, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 30, y));
    // The 216 px name column dragged 30 px wider gives 246 px, stored back as 246 * 15 = 3690
    // twips.
    QCOMPARE(f.view->columnWidth(colName), 246);
    QCOMPARE(f.model->ColWidth(colName), 246 * 15);
    QCOMPARE(f.model->ColWidth(colFolder), 5);  // the other columns keep their twips
    QCOMPARE(clicks.count(), 0);                // a resize is not a header click

    // A double click on the column edge does not fit the column to its texts.
    const int newEdge = edge + 30;
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(newEdge, y));
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(newEdge, y));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(newEdge, y));
    QCOMPARE(f.view->columnWidth(colName), 246);
    QCOMPARE(f.model->ColWidth(colName), 246 * 15);
}

void TestGridView::headerTextPictureAndColour() {
    Fixture f(20);
    // The lookup returns a 13 px arrow picture only for header row 0 with id 3, so every other
    // cell gets no picture.
    f.view->SetPictureLookup([](int row, int col, qint32 id) {
        return row == 0 && id == 3 ? Solid(kArrowColor, 13) : QPixmap();
    });
    QHeaderView* header = f.view->horizontalHeader();
    QCOMPARE(header->height(), GridView::kRowHeightPx);
    const int dateLeft = header->sectionViewportPosition(colDate);
    // Three pixels in from the right end of the date section, the point read for the header's
    // background colour.
    const int dateRight = dateLeft + header->sectionSize(colDate) - 3;
    const int mid = header->height() / 2;
    QCOMPARE(PixelAt(header->viewport(), QPoint(dateRight, mid)), f.model->GridColors().headerBack);

    // The pane switches the header colour on focus.
    GridModel::Colors colors = f.model->GridColors();
    colors.headerBack = 0x00FFFF;
    f.model->SetGridColors(colors);
    QCOMPARE(PixelAt(header->viewport(), QPoint(dateRight, mid)), QRgb(0x00FFFF));

    // The header text is drawn in its section, and follows the model.
    const QImage withText = header->viewport()->grab().toImage();
    f.model->SetTextMatrix(0, colDate, QString());
    const QImage without = header->viewport()->grab().toImage();
    bool differs = false;
    // Only the first 60 pixels of the date section are compared, looking for any pixel the removed
    // text changed.
    for (int x = dateLeft; x < dateLeft + 60 && !differs; ++x) {
        for (int yy = 0; yy < header->height() && !differs; ++yy) {
            differs = withText.pixel(x, yy) != without.pixel(x, yy);
        }
    }
    QVERIFY(differs);

    // A header cell picture (a sort arrow) comes from the lookup.
    const int nameLeft = header->sectionViewportPosition(colName);
    QVERIFY(PixelAt(header->viewport(), QPoint(nameLeft + 6, mid)) != kArrowColor);
    // SetText writes to the model's current cell, so row 0 and colName are made current first.
    f.model->SetRow(0);
    f.model->SetCol(colName);
    f.model->SetText(QStringLiteral("    Nom du Fichier"));  // room for the arrow
    f.model->SetCellPicture(0, colName, 3);
    QCOMPARE(PixelAt(header->viewport(), QPoint(nameLeft + 6, mid)), kArrowColor);
}

void TestGridView::topRowAndVisibleRows() {
    Fixture f(1000);                              // grid rows 0 .. 1001
    QCOMPARE(f.view->viewport()->height(), 168);  // ten and a half rows
    QSignalSpy scrolled(f.view, &GridView::Scroll);

    QCOMPARE(f.view->TopRow(), 1);
    // At 16 px a row, rows 1..10 fill 160 px and row 11 is half shown, so it still counts as the
    // last visible row.
    QCOMPARE(f.view->LastVisibleRow(), 11);
    QVERIFY(f.view->RowIsVisible(0));
    QVERIFY(f.view->RowIsVisible(1));
    QVERIFY(f.view->RowIsVisible(10));
    QVERIFY(f.view->RowIsVisible(11));  // half shown
    QVERIFY(!f.view->RowIsVisible(12));
    QVERIFY(!f.view->RowIsVisible(-1));
    QVERIFY(!f.view->RowIsVisible(1002));

    f.view->SetTopRow(500);
    QCOMPARE(f.view->TopRow(), 500);
    QCOMPARE(scrolled.count(), 1);
    QVERIFY(!f.view->RowIsVisible(499));
    QVERIFY(f.view->RowIsVisible(500));
    QVERIFY(f.view->RowIsVisible(510));
    QVERIFY(!f.view->RowIsVisible(511));
    // Rows 500..510 are the same eleven rows, shifted down.
    QCOMPARE(f.view->LastVisibleRow(), 510);

    // Rows outside the grid are refused.
    f.view->SetTopRow(0);
    f.view->SetTopRow(1002);
    f.view->SetTopRow(-7);
    QCOMPARE(f.view->TopRow(), 500);
    // Refused calls emit no Scroll signal.
    QCOMPARE(scrolled.count(), 1);

    // The last row can be asked for: the grid scrolls as far as it goes.
    f.view->SetTopRow(1001);
    // The last full page runs 992..1001, ten rows, so asking for 1001 settles on 992.
    QCOMPARE(f.view->TopRow(), 992);
    QVERIFY(f.view->RowIsVisible(1001));
    QCOMPARE(f.view->LastVisibleRow(), 1001);
    QCOMPARE(scrolled.count(), 2);
}

void TestGridView::topRowReadsRightAfterAReload() {
    Fixture f(1000);
    f.view->SetTopRow(700);
    QCOMPARE(f.view->TopRow(), 700);
    // A new listing of a few rows, read before the event loop runs.
    f.model->LoadEntries(Entries(4));
    // Four entries give rows 0..5. The top returns to 1, and trailing row 5 is the last visible.
    QCOMPARE(f.view->TopRow(), 1);
    QVERIFY(f.view->RowIsVisible(5));
    QCOMPARE(f.view->LastVisibleRow(), 5);
    f.model->SetRows(3);
    // SetRows(3) leaves rows 0..2, so row 2 is now last.
    QCOMPARE(f.view->LastVisibleRow(), 2);
}

void TestGridView::modelSelectionShowsInTheView() {
    Fixture f(30);
    const GridModel::Colors colors = f.model->GridColors();
    // Current cell (3, colName) and selection end (5, colDate) span rows 3..5 and every column
    // from colName to colDate, colSize among them. colAttr and colIcon fall outside.
    f.model->SetRow(3);
    f.model->SetCol(colName);
    f.model->SetRowSel(5);
    f.model->SetColSel(colDate);
    QWidget* vp = f.view->viewport();
    const QImage shot = vp->grab().toImage();
    auto at = [&](int row, int col) { return shot.pixel(f.CellBlank(row, col)) & 0xFFFFFFu; };
    QCOMPARE(at(3, colName), colors.selectionBack);
    QCOMPARE(at(5, colDate), colors.selectionBack);
    QCOMPARE(at(4, colSize), colors.selectionBack);
    QCOMPARE(at(2, colName), colors.cellBack);
    QCOMPARE(at(6, colName), colors.cellBack);
    QCOMPARE(at(4, colAttr), colors.cellBack);
    QCOMPARE(at(4, colIcon), colors.cellBack);

    // Moving the current cell in the model repaints the block.
    f.model->SetRow(8);
    QCOMPARE(PixelAt(vp, f.CellBlank(8, colName)), colors.selectionBack);
    // With RowSel still 5, the block now runs over rows 5..8, so row 4 drops out.
    QCOMPARE(PixelAt(vp, f.CellBlank(4, colName)), colors.cellBack);
}

void TestGridView::selectionTakesTheSystemHighlight() {
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Highlight, QColor(12, 200, 34));
    QApplication::setPalette(palette);
    {
        Fixture f(10);
        // 12, 200, 34 in hex is 0x0CC822, expected both as the model's selection colour and on
        // screen.
        QCOMPARE(f.model->GridColors().selectionBack, GridRgb(0x0CC822));
        f.model->SetRow(2);
        f.model->SetCol(colName);
        QCOMPARE(PixelAt(f.view->viewport(), f.CellBlank(2, colName)), QRgb(0x0CC822));
    }
    QApplication::setPalette(saved);
}

void TestGridView::cellTextUsesItsOwnColour() {
    Fixture f(30);
    f.model->SetRow(10);  // keep the cells below out of the selection
    f.model->SetTextMatrix(4, colName, QStringLiteral("MMMMMMMM"));
    f.model->SetTextMatrix(5, colName, QStringLiteral("MMMMMMMM"));
    f.model->SetCellForeColor(4, colName, 0xFF0000);
    const QImage shot = f.view->viewport()->grab().toImage();
    // The most saturated red in each cell's text.
    auto reddest = [&](int row) {
        // The score is red minus the larger of green and blue, so only strongly red pixels score
        // high; -255 is the lowest score a pixel can have.
        int best = -255;
        // View row row - 1 is model row row, since the header holds model row 0.
        const QRect cell(f.view->columnViewportPosition(colName),
                         f.view->rowViewportPosition(row - 1), f.view->columnWidth(colName),
                         GridView::kRowHeightPx);
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                best = std::max(best, c.red() - std::max(c.green(), c.blue()));
            }
        }
        return best;
    };
    QVERIFY2(reddest(4) > 120, qPrintable(QString::number(reddest(4))));
    QVERIFY2(reddest(5) < 60, qPrintable(QString::number(reddest(5))));  // the grid's own colour
}

void TestGridView::picturesOnlyThroughTheLookupForPaintedRows() {
    Fixture f(1000);
    // Row 3 alone lacks a state picture, so the lookup must never be asked for it.
    f.model->SetCellPicture(3, colState, kNoPicture);  // row 3 has no state picture
    struct Call {
        int row, col, id;
    };
    std::vector<Call> calls;
    f.view->SetPictureLookup([&calls](int row, int col, qint32 id) {
        calls.push_back({row, col, id});
        return Solid(col == colState ? kStateColor : kIconColor, 14);
    });

    const QImage shot = f.view->viewport()->grab().toImage();
    QVERIFY(!calls.empty());
    std::set<std::pair<int, int>> seen;
    for (const Call& c : calls) {
        // Only the visible rows 1..11 and only the state and icon columns reach the lookup, each
        // with the model's own id and never kNoPicture.
        QVERIFY2(c.row >= 1 && c.row <= 11, qPrintable(QString::number(c.row)));
        QVERIFY(c.col == colState || c.col == colIcon);
        QCOMPARE(c.id, f.model->CellPicture(c.row, c.col));
        QVERIFY(c.id != kNoPicture);
        seen.insert({c.row, c.col});
    }
    for (int r = 1; r <= 11; ++r) {
        QVERIFY(seen.count({r, int(colIcon)}) == 1);
        // Every visible row asks once for its icon, and once for its state picture except row 3.
        QCOMPARE(seen.count({r, int(colState)}) == 1, r != 3);
    }
    auto cellPixel = [&](const QImage& img, int row, int col) {
        // Four pixels into the cell, inside the 14 px solid picture.
        const QPoint p(f.view->columnViewportPosition(col) + 4,
                       f.view->rowViewportPosition(row - 1) + 4);
        return img.pixel(p) & 0xFFFFFFu;
    };
    QCOMPARE(cellPixel(shot, 2, colState), kStateColor);
    QCOMPARE(cellPixel(shot, 2, colIcon), kIconColor);
    QCOMPARE(cellPixel(shot, 3, colState), f.model->GridColors().cellBack);

    // After a scroll only the rows now on screen are asked for.
    f.view->SetTopRow(600);
    calls.clear();
    f.view->viewport()->grab();
    QVERIFY(!calls.empty());
    for (const Call& c : calls) {
        // Rows 600..610 are the eleven rows on screen after the scroll.
        QVERIFY2(c.row >= 600 && c.row <= 610, qPrintable(QString::number(c.row)));
    }

    // Without a lookup no picture is drawn, and nothing breaks.
    f.view->SetPictureLookup(nullptr);
    f.view->SetTopRow(1);
    const QImage bare = f.view->viewport()->grab().toImage();
    QCOMPARE(cellPixel(bare, 2, colState), f.model->GridColors().cellBack);
}

void TestGridView::currentCellRectangleInTwips() {
    Fixture f(30);
    const int frame = f.view->frameWidth();
    const int hh = GridView::kRowHeightPx;
    f.model->SetRow(3);
    f.model->SetCol(colName);
    // Left is the frame plus the 20 px state and 20 px icon columns. Top is the frame, the header,
    // and rows 1 and 2 at 16 px each. All are times 15 for twips; width 3240 is the name column,
    // and height 240 is 16 px.
    QCOMPARE(f.view->CellLeft(), (frame + 20 + 20) * 15);
    QCOMPARE(f.view->CellTop(), (frame + hh + 2 * 16) * 15);
    QCOMPARE(f.view->CellWidth(), 3240);
    QCOMPARE(f.view->CellHeight(), 240);

    f.view->SetTopRow(3);
    // With row 3 at the top, it sits right under the header.
    QCOMPARE(f.view->CellTop(), (frame + hh) * 15);

    f.model->SetRow(0);
    f.model->SetCol(colSize);
    // colSize is reached past the 216 px name column and the hidden folder column. Row 0 is the
    // header, so its top is the frame alone.
    QCOMPARE(f.view->CellLeft(), (frame + 20 + 20 + 216 + 0) * 15);
    QCOMPARE(f.view->CellTop(), frame * 15);
    QCOMPARE(f.view->CellWidth(), 1500);
    QCOMPARE(f.view->CellHeight(), 240);
}

void TestGridView::geometryInTwips_data() {
    QTest::addColumn<QList<int>>("twips");  // left, top, width, height
    QTest::addColumn<QRect>("expected");
    // Each value is divided by 15: 150, 300, 3000 and 1500 become 10, 20, 200 and 100.
    QTest::newRow("all given") << QList<int>{150, 300, 3000, 1500} << QRect(10, 20, 200, 100);
    QTest::newRow("negative width keeps the old one")
        << QList<int>{0, 0, -15, 600} << QRect(0, 0, 640, 40);
    // A negative height keeps the old 250, while 30, 45 and 900 become 2, 3 and 60.
    QTest::newRow("negative height keeps the old one")
        << QList<int>{30, 45, 900, -1} << QRect(2, 3, 60, 250);
    QTest::newRow("both negative") << QList<int>{300, 0, -1, -1} << QRect(20, 0, 640, 250);
    // Zero is a real size, not a sign to keep the old one.
    QTest::newRow("zero size") << QList<int>{0, 0, 0, 0} << QRect(0, 0, 0, 0);
}

void TestGridView::geometryInTwips() {
    QFETCH(QList<int>, twips);
    QFETCH(QRect, expected);
    Fixture f(5);
    // The old geometry that a negative width or height falls back to.
    f.view->setGeometry(5, 5, 640, 250);
    f.view->SetGeometryTwips(twips[0], twips[1], twips[2], twips[3]);
    QCOMPARE(f.view->geometry(), expected);
}

QTEST_MAIN(TestGridView)
#include "test_gridview.moc"
