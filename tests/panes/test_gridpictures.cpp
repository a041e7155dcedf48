/*
 * Lists temporary folders into a file pane to check how its grid gets state and icon pictures. A
 * listing paints only the rows on screen, up to kMaxPaintedRows, and later paints fill in rows
 * that scroll into reach. A row flagged rdPainted is redrawn only by a forced paint. PaneFixture
 * builds a top and a bottom pane, and PaneFixture::List fills one from a folder; each test then
 * reads the GridModel back or grabs the GridView viewport to compare pixels. Other tests cover the
 * state picture chosen from the row data, the shortcut arrow overlay, icons by item type and wheel
 * scrolling of three rows per notch.
 */
#include <sys/stat.h>
#include "common/FileNames.h"

#include <QtTest>

#include "common/GridModel.h"
#include "panes/GridPictures.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/StatePicture.h"
#include "shelltree/ShellConstants.h"
#include "shelltree/SmallIconList.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// A row counts as painted only when all three hold: its rdPainted flag, a state picture and an
// icon picture.
bool Painted(const GridModel& g, int row) {
    return (g.RowData(row) & rdPainted) && g.CellPicture(row, colState) != kNoPicture &&
           g.CellPicture(row, colIcon) != kNoPicture;
}

// The exact opposite of Painted on every count, so a row with the flag but no pictures is neither
// painted nor untouched.
bool Untouched(const GridModel& g, int row) {
    return !(g.RowData(row) & rdPainted) && g.CellPicture(row, colState) == kNoPicture &&
           g.CellPicture(row, colIcon) == kNoPicture;
}

// Counts from the top row down while rows are visible and inside the model. Rows above the top row
// are not counted, and the loop stops at the first row off screen.
int VisibleEntryRows(const GridView& v) {
    int n = 0;
    for (int i = v.TopRow(); i < v.Model()->Rows() && v.RowIsVisible(i); ++i)
        ++n;
    return n;
}

// Row 0's row data holds the entry count, so entry rows run 1..RowData(0). Returns -1 when no
// entry has that name.
int RowOfName(const GridModel& g, const QString& name) {
    for (int i = 1; i <= g.RowData(0); ++i)
        if (g.TextMatrix(i, colName) == name)
            return i;
    return -1;
}

// Names are zero padded to three digits (f001.txt .. f150.txt), so lexical order matches the
// numbers for counts up to 999.
void MakeFiles(const QString& folder, int count) {
    for (int i = 1; i <= count; ++i)
        MakeFile(QDir(folder).filePath(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
}

// Lays the pane out at `heightTwips` and waits for its deferred layout.
void ResizePane(FilePane& p, int heightTwips) {
    // Fifteen twips make a pixel, so 4400 twips gives 293 px and 16000 gives 1066 px. Only the
    // height changes.
    p.resize(p.width(), heightTwips / 15);
    QTRY_VERIFY(!p.TimerResize->isActive());
}

void SendWheel(GridView* v, int angle) {
    // The wheel event is sent at the viewport centre with a vertical angle delta only. sendEvent
    // delivers it at once, so the caller can read the top row right after.
    const QPoint pos = v->viewport()->rect().center();
    QWheelEvent ev(pos, v->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v->viewport(), &ev);
}

}  // namespace

class TestGridPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // initTestCase runs once before all tests of the class, so the French default locale holds
    // throughout.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void listingPaintsOnlyTheVisibleRowsAndAScrollPaintsTheNewOnes_data() {
        QTest::addColumn<int>("paneHeightTwips");
        QTest::addColumn<int>("minVisible");
        QTest::addColumn<int>("maxVisible");
        // The first height shows fewer rows than kMaxPaintedRows and the second more; minVisible
        // and maxVisible are loose bounds on the rows that fit.
        QTest::newRow("grid shorter than the cap") << 4400 << 5 << 30;
        QTest::newRow("grid showing more than 50 rows") << 16000 << 50 << 80;
    }
    void listingPaintsOnlyTheVisibleRowsAndAScrollPaintsTheNewOnes() {
        QFETCH(int, paneHeightTwips);
        QFETCH(int, minVisible);
        QFETCH(int, maxVisible);
        PaneFixture f;
        FilePane& p = *f.bottom;
        ResizePane(p, paneHeightTwips);
        QTemporaryDir dir;
        MakeFiles(dir.path(), 150);
        PaneFixture::List(p, dir.path());
        const GridModel& g = p.Grid();
        QCOMPARE(g.RowData(0), 150);
        const int visible = VisibleEntryRows(*p.MSHFlexGrid);
        QVERIFY2(visible >= minVisible && visible <= maxVisible,
                 qPrintable(QString::number(visible)));

        // Rows beyond the cap stay unpainted even when on screen. For example, with 18 visible
        // rows, rows 1..18 are painted and 19..150 are untouched.
        const int painted = std::min(visible, kMaxPaintedRows);
        for (int i = 1; i <= painted; ++i)
            QVERIFY2(Painted(g, i), qPrintable(QString::number(i)));
        for (int i = painted + 1; i <= 150; ++i)
            QVERIFY2(Untouched(g, i), qPrintable(QString::number(i)));

        // Rows that come within reach of the new top row get their pictures.
        const int top = 20;
        p.MSHFlexGrid->SetTopRow(top);
        QCOMPARE(p.MSHFlexGrid->TopRow(), top);
        // After the scroll, rows top..reach are within reach: with 18 painted this is 20..37. Rows
        // 1..18 keep their earlier pictures, and row 19, never in reach, stays untouched.
        const int reach = top + std::min(visible, kMaxPaintedRows) - 1;
        for (int i = 1; i <= reach; ++i) {
            const bool expected = i <= painted || i >= top;
            QVERIFY2(Painted(g, i) == expected, qPrintable(QString::number(i)));
        }
        // Nothing past the new reach has been touched by either paint.
        for (int i = reach + 1; i <= 150; ++i)
            QVERIFY2(Untouched(g, i), qPrintable(QString::number(i)));
    }

    // The trailing empty row names no item: it never gets a check box or an
    // icon, on the model or on screen, after scrolls and listings again.
    void trailingRowNeverShowsPictures_data() {
        QTest::addColumn<int>("firstCount");
        QTest::addColumn<int>("secondCount");
        QTest::newRow("same folder again") << 40 << 40;
        QTest::newRow("a smaller folder") << 40 << 20;
        QTest::newRow("a larger folder") << 20 << 40;
    }
    void trailingRowNeverShowsPictures() {
        QFETCH(int, firstCount);
        QFETCH(int, secondCount);
        PaneFixture f;
        FilePane& p = *f.bottom;
        GridView* v = p.MSHFlexGrid;
        const GridModel& g = p.Grid();
        QTemporaryDir first;
        QTemporaryDir second;
        MakeFiles(first.path(), firstCount);
        MakeFiles(second.path(), secondCount);
        // Each check scrolls to the end, forces a paint and inspects the cells on screen, so it
        // must run after a listing has filled the grid.
        const auto checkTrailingRow = [&](const char* when) {
            // Entry rows are 1..RowData(0), so the trailing row follows them and is the model's
            // last: 40 entries give trailing row 41 and 42 rows in all.
            const int trailing = g.RowData(0) + 1;
            QCOMPARE(g.Rows(), trailing + 1);
            QVERIFY2(g.CellPicture(trailing, colState) == kNoPicture, when);
            QVERIFY2(g.CellPicture(trailing, colIcon) == kNoPicture, when);
            v->SetTopRow(trailing);  // as far down as the grid goes
            p.GridPictures()->PaintVisibleRowIcons(true);
            QVERIFY2(v->RowIsVisible(trailing), when);
            QVERIFY2(g.CellPicture(trailing, colState) == kNoPicture, when);
            QVERIFY2(g.CellPicture(trailing, colIcon) == kNoPicture, when);
            // On screen: the two picture cells of the row are plain background.
            const QImage shot = v->viewport()->grab().toImage();
            // View rows are one less than model rows because model row 0 is shown in the header,
            // so the trailing model row is view row trailing - 1.
            const int y = v->rowViewportPosition(trailing - 1);
            for (const int col : {int(colState), int(colIcon)}) {
                const int x = v->columnViewportPosition(col);
                // Stops one pixel short of the cell's right and bottom edges, so the last pixel
                // column and row of the cell are not compared.
                for (int dy = 0; dy < v->rowHeight(trailing - 1) - 1; ++dy) {
                    for (int dx = 0; dx < v->columnWidth(col) - 1; ++dx) {
                        const QPoint at(x + dx, y + dy);
                        // Parts of the cell outside the grabbed viewport are skipped rather than
                        // read out of bounds.
                        if (!shot.rect().contains(at))
                            continue;
                        QVERIFY2(shot.pixelColor(at) == QColor(Qt::white),
                                 qPrintable(QStringLiteral("%1: column %2 at %3,%4")
                                                .arg(when)
                                                .arg(col)
                                                .arg(dx)
                                                .arg(dy)));
                    }
                }
            }
        };
        PaneFixture::List(p, first.path());
        checkTrailingRow("after the first listing");
        // Scrolled down, then listed again.
        PaneFixture::List(p, second.path());
        checkTrailingRow("after the second listing");
        // Listing the same folder once more starts again from a grid that was scrolled to its end.
        PaneFixture::List(p, second.path());
        checkTrailingRow("after a third listing");
    }

    void unforcedPaintSkipsPaintedRowsAndForcedPaintRedraws() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 3);
        PaneFixture::List(p, dir.path());
        GridModel& g = p.Grid();
        QVERIFY(Painted(g, 2));
        // Picture 40 marks which rows the unforced paint rewrites. Row 2 keeps its rdPainted flag,
        // while row 3 loses it.
        g.SetCellPicture(2, colState, 40);
        g.SetCellPicture(3, colState, 40);
        g.SetRowData(3, g.RowData(3) & ~rdPainted);
        p.GridPictures()->PaintVisibleRowIcons(false);
        QCOMPARE(g.CellPicture(2, colState), 40);  // painted: left alone
        QCOMPARE(g.CellPicture(3, colState), 2);   // not painted: drawn
        p.GridPictures()->PaintVisibleRowIcons(true);
        // A forced paint redraws row 2 despite its flag, replacing the 40.
        QCOMPARE(g.CellPicture(2, colState), 2);
    }

    void statePictureOfTheRow_data() {
        QTest::addColumn<int>("rowData");
        QTest::addColumn<int>("picture");
        QTest::newRow("plain") << 0x00 << 2;
        QTest::newRow("read-only, system, checked") << 0x45 << 23;
        QTest::newRow("found, checked, replaced") << 0xC8 << 58;
        QTest::newRow("replaced, neither found nor checked") << 0x08 << 10;
        QTest::newRow("hidden folder: the folder flag plays no part") << 0x12 << 4;
        QTest::newRow("found read-only") << 0x81 << 35;
    }
    void statePictureOfTheRow() {
        QFETCH(int, rowData);
        QFETCH(int, picture);
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 2);
        PaneFixture::List(p, dir.path());
        GridModel& g = p.Grid();
        g.SetRowData(1, rowData);
        // The unforced paint must draw row 1 here, and it then adds rdPainted to the bits that
        // were set.
        p.GridPictures()->PaintVisibleRowIcons(false);
        QCOMPARE(g.CellPicture(1, colState), picture);
        QCOMPARE(g.RowData(1), rowData | rdPainted);

        // The grid shows that picture of the state list in the cell.
        GridView* v = p.MSHFlexGrid;
        // View row 0 is model row 1, since model row 0 sits in the header.
        const QRect cell = v->visualRect(g.index(0, colState));
        // Only the part of the grab under the state cell is compared, up to the smaller of cell
        // and picture, with the alpha byte masked off.
        const QImage shown = v->viewport()->grab().toImage().copy(cell);
        const QImage expected = f.images.Picture(PaneImages::imgListFileAttr, picture).toImage();
        for (int y = 0; y < std::min(cell.height(), expected.height()); ++y)
            for (int x = 0; x < std::min(cell.width(), expected.width()); ++x)
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFFu, expected.pixel(x, y) & 0xFFFFFFu);
    }

    void shortcutArrowOnlyForTheExactLowerCaseExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("arrow");
        // Only a name ending in exactly .lnk counts. Upper or mixed case, .lnk elsewhere in the
        // name, or a later extension all give no arrow.
        QTest::newRow("Raccourci.lnk") << QStringLiteral("Raccourci.lnk") << true;
        QTest::newRow("RACCOURCI.LNK") << QStringLiteral("RACCOURCI.LNK") << false;
        QTest::newRow("Notes.Lnk") << QStringLiteral("Notes.Lnk") << false;
        QTest::newRow("lnk.txt") << QStringLiteral("lnk.txt") << false;
        QTest::newRow("a.lnk.bak") << QStringLiteral("a.lnk.bak") << false;
    }
    void shortcutArrowOnlyForTheExactLowerCaseExtension() {
        QFETCH(QString, name);
        QFETCH(bool, arrow);
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        MakeFile(dir.filePath(name));
        PaneFixture::List(p, dir.path());
        const GridModel& g = p.Grid();
        const int row = RowOfName(g, name);
        QCOMPARE(row, 1);
        // The icon picture id carries both the shell icon index and the arrow flag, which
        // PictureIdHasArrow and IconIndexOfPictureId read back.
        const qint32 id = g.CellPicture(row, colIcon);
        QCOMPARE(PictureIdHasArrow(id), arrow);
        QCOMPARE(IconIndexOfPictureId(id), GetShellIconIndex(dir.filePath(name), SHGFI_SMALLICON));

        // The arrow covers rows 10 to 16 of the picture, over the plain icon.
        const QImage shown = IconCellPicture(id).toImage();
        // The same icon without the arrow is the reference for every pixel the overlay leaves
        // alone.
        const QImage plain =
            IconCellPicture(IconPictureId(IconIndexOfPictureId(id), false)).toImage();
        QCOMPARE(shown.size(), QSize(kIconSurfaceSide, kIconSurfaceSide));
        InitShortcutOverlay();
        const QList<OverlayPixel> overlay = ShortcutOverlayPixels();
        // Rows 10 to 16 are seven rows, and the check from x = 7 onward keeps the arrow in columns
        // 0 to 6. So the 49 pixels fill a seven by seven block.
        QCOMPARE(overlay.size(), 49);
        for (const OverlayPixel& px : overlay) {
            // Without the arrow, each overlay pixel must keep the plain icon's colour. Alpha is
            // masked because the overlay gives only RGB.
            const QRgb expected = arrow ? px.rgb : plain.pixel(px.x, px.y) & 0xFFFFFFu;
            QCOMPARE(shown.pixel(px.x, px.y) & 0xFFFFFFu, expected);
        }
        // Below the 16-pixel icon the surface is white; the arrow's last row is not.
        QCOMPARE(shown.pixel(0, 16) & 0xFFFFFFu, arrow ? kOverlayBlack : 0xFFFFFFu);
        QCOMPARE(shown.pixel(3, 16) & 0xFFFFFFu, arrow ? kOverlayGrey : 0xFFFFFFu);
        // Right of the arrow, the whole surface, alpha included, matches the plain icon.
        for (int y = 0; y < kIconSurfaceSide; ++y)
            for (int x = 7; x < kIconSurfaceSide; ++x)
                QCOMPARE(shown.pixel(x, y), plain.pixel(x, y));
    }

    void iconsComeFromTheItemTypeAndAVanishedFileGetsTheFirstIcon() {
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("dossier"));
        MakeFile(dir.filePath(QStringLiteral("parti.txt")), "x");
        MakeFile(dir.filePath(QStringLiteral("image.png")), "not really a picture");
        // A fifo would block anyone who opens it to sniff its content.
        QCOMPARE(::mkfifo(EncodeFileName(dir.filePath(QStringLiteral("tube"))).constData(), 0600),
                 0);
        PaneFixture::List(p, dir.path());
        GridModel& g = p.Grid();
        QCOMPARE(g.RowData(0), 4);
        SmallIconList* icons = GetSystemImageList();
        const int folderRow = RowOfName(g, QStringLiteral("dossier"));
        QCOMPARE(g.CellPicture(folderRow, colIcon),
                 IconPictureId(icons->IndexForFolder(false), false));
        QVERIFY(g.CellPicture(folderRow, colIcon) != 0);
        const int pngRow = RowOfName(g, QStringLiteral("image.png"));
        // The PNG's icon comes from its file name, even though its content is not an image.
        QCOMPARE(g.CellPicture(pngRow, colIcon),
                 IconPictureId(icons->IndexForFileName(QStringLiteral("image.png")), false));
        // The fifo row is painted like any other entry.
        QVERIFY(Painted(g, RowOfName(g, QStringLiteral("tube"))));

        const int goneRow = RowOfName(g, QStringLiteral("parti.txt"));
        // Non-zero here, so the drop to 0 after the file is removed can be told apart.
        QVERIFY(g.CellPicture(goneRow, colIcon) != 0);
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("parti.txt"))));
        // The row still names the deleted file. A forced paint asks the shell again and gets index
        // 0, the first icon, stored as picture id 0.
        p.GridPictures()->PaintVisibleRowIcons(true);
        QCOMPARE(g.CellPicture(goneRow, colIcon), 0);
        QCOMPARE(GetShellIconIndex(dir.filePath(QStringLiteral("parti.txt")), SHGFI_SMALLICON), 0);
        // Id 0 still maps to a drawable picture, so the vanished file shows the first icon rather
        // than a blank.
        QVERIFY(!IconCellPicture(0).isNull());
    }

    void paintKeepsTheRowsAndSpansColumnsTwoToSix_data() {
        QTest::addColumn<bool>("force");
        QTest::newRow("forced") << true;
        QTest::newRow("not forced") << false;
    }
    void paintKeepsTheRowsAndSpansColumnsTwoToSix() {
        QFETCH(bool, force);
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 6);
        PaneFixture::List(p, dir.path());
        GridModel& g = p.Grid();
        // Current cell row 5, col 0, with selection end row 3, col 1. The paint must leave the
        // rows alone but spread the columns over colName..colAttr.
        g.SetRow(5);
        g.SetCol(0);
        g.SetRowSel(3);
        g.SetColSel(1);
        p.GridPictures()->PaintVisibleRowIcons(force);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(g.RowSel(), 3);
        QCOMPARE(g.Col(), colName);
        QCOMPARE(g.ColSel(), colAttr);
    }

    void emptyListPaintsNothingAndKeepsTheSelection() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        // An empty folder lists no entry, so row 1 is the trailing row.
        PaneFixture::List(p, dir.path());
        GridModel& g = p.Grid();
        QCOMPARE(g.RowData(0), 0);
        g.SetCol(0);
        g.SetColSel(1);
        p.GridPictures()->PaintVisibleRowIcons(true);
        // With no entry to paint, the column selection stays at 0..1, unlike after a paint over
        // entries.
        QVERIFY(Untouched(g, 1));
        QCOMPARE(g.Col(), 0);
        QCOMPARE(g.ColSel(), 1);
    }

    void deferredLayoutOfTheTopPaneRepaintsBothGrids() {
        PaneFixture f;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 4);
        for (FilePane* p : {f.top.get(), f.bottom.get()}) {
            PaneFixture::List(*p, dir.path());
            // Pictures lost, rows still flagged painted: only a forced paint redraws them.
            for (int i = 1; i <= 4; ++i) {
                p->Grid().SetCellPicture(i, colState, kNoPicture);
                p->Grid().SetCellPicture(i, colIcon, kNoPicture);
            }
        }
        // Only the top pane is resized, yet its deferred layout must force a paint on both grids
        // to bring back the lost pictures.
        ResizePane(*f.top, 5000);
        for (FilePane* p : {f.top.get(), f.bottom.get()})
            for (int i = 1; i <= 4; ++i)
                QVERIFY(Painted(p->Grid(), i));
    }

    void oneWheelNotchScrollsThreeRows_data() {
        QTest::addColumn<int>("startTop");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("expectedTop");
        // One notch is 120 of angle and moves three rows, and negative angles scroll down. Up from
        // row 2 clamps at row 1, and 60 is less than a notch, so nothing moves.
        QTest::newRow("one notch down") << 1 << -120 << 4;
        QTest::newRow("one notch up") << 10 << 120 << 7;
        QTest::newRow("two notches down") << 1 << -240 << 7;
        QTest::newRow("two notches up") << 20 << 240 << 14;
        QTest::newRow("up near the top stops at row 1") << 2 << 120 << 1;
        QTest::newRow("up at the top") << 1 << 120 << 1;
        QTest::newRow("half a notch does nothing") << 5 << -60 << 5;
    }
    void oneWheelNotchScrollsThreeRows() {
        QFETCH(int, startTop);
        QFETCH(int, angle);
        QFETCH(int, expectedTop);
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 100);
        PaneFixture::List(p, dir.path());
        GridView* v = p.MSHFlexGrid;
        v->SetTopRow(startTop);
        QCOMPARE(v->TopRow(), startTop);
        SendWheel(v, angle);
        QCOMPARE(v->TopRow(), expectedTop);
        // Every row now on screen has its pictures.
        for (int i = v->TopRow(); v->RowIsVisible(i); ++i)
            QVERIFY2(Painted(p.Grid(), i), qPrintable(QString::number(i)));
    }

    void wheelEventOtherThanANotchDoesNotScroll() {
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 60);
        PaneFixture::List(p, dir.path());
        GridView* v = p.MSHFlexGrid;
        v->SetTopRow(10);
        // Arguments other than kWheelNotchArgument leave the top row where it is, in both
        // directions.
        for (quint8 argument : {quint8(0), quint8(5), quint8(7)}) {
            p.GridPictures()->MouseEvent1_WheelDown(argument);
            p.GridPictures()->MouseEvent1_WheelUp(argument);
            QCOMPARE(v->TopRow(), 10);
        }
        quint8 notch = PaneGridPictures::kWheelNotchArgument;
        // One notch down from 10 gives 13, and one notch up goes back to 10.
        p.GridPictures()->MouseEvent1_WheelDown(notch);
        QCOMPARE(v->TopRow(), 13);
        p.GridPictures()->MouseEvent1_WheelUp(notch);
        QCOMPARE(v->TopRow(), 10);
    }

    void scrollRefusesStepsOutsideTheGrid() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        MakeFiles(dir.path(), 8);
        PaneFixture::List(p, dir.path());
        GridView* v = p.MSHFlexGrid;
        // From the top, a step upward has nowhere to go, and the top row stays 1.
        ScrollGridRows(-1, 3, *v);
        QCOMPARE(v->TopRow(), 1);
        ScrollGridRows(1, 20, *v);  // no row past the trailing one can be the top
        // With 8 files the grid has rows 0..9, so the top row must stay in 1..9 and trailing row 9
        // must be on screen.
        QVERIFY(v->TopRow() >= 1 && v->TopRow() <= p.Grid().Rows() - 1);
        QVERIFY(v->RowIsVisible(p.Grid().Rows() - 1));
    }
};

QTEST_MAIN(TestGridPictures)
#include "test_gridpictures.moc"
