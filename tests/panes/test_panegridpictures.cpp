/*
 * Drives the commands of a pane's GridPictures object on a two-pane fixture and checks the model,
 * the status bar panels and the drawn header. The checks cover check marks over a selection or
 * over all rows, the selection size in the status bar, select all, the header colour that follows
 * the focused grid, and default column widths. Helpers list three 100-byte files, set the anchor
 * and corner rows, collect checked rows from the rdChecked bit of RowData, and sample a header
 * pixel. Commands are chosen by name through a map of member pointers, so data rows can name them.
 */
#include <QHeaderView>
#include <QtTest>

#include "common/GridModel.h"
#include "panes/GridPictures.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/PaneStatusBar.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

using Handler = void (PaneGridPictures::*)();

// Maps a data row's command name to its PaneGridPictures member, which is then called through ->*
// on the pane's GridPictures object. The names in the data must match these keys.
Handler HandlerNamed(const QString& name) {
    static const QMap<QString, Handler> handlers = {
        {"menuChk_Click", &PaneGridPictures::menuChk_Click},
        {"menuUnChk_Click", &PaneGridPictures::menuUnChk_Click},
        {"menuInverseChk_Click", &PaneGridPictures::menuInverseChk_Click},
        {"menuChkAll_Click", &PaneGridPictures::menuChkAll_Click},
        {"menuUnChkAll_Click", &PaneGridPictures::menuUnChkAll_Click},
        {"menuInverseChkAll_Click", &PaneGridPictures::menuInverseChkAll_Click}};
    return handlers.value(name);
}

// RowData(0) holds the number of file rows, and each file row's checked state is the rdChecked bit
// of its own RowData.
QList<int> CheckedRows(const GridModel& g) {
    QList<int> rows;
    for (int i = 1; i <= g.RowData(0); ++i)
        if (g.RowData(i) & rdChecked)
            rows.append(i);
    return rows;
}

// Three files of 100 bytes listed in `pane`.
void ListThreeFiles(FilePane& pane, const QTemporaryDir& dir) {
    // Byte totals in the status panels are then 100 per file. The count check stops any test whose
    // listing failed.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        MakeFile(dir.filePath(QLatin1String(name)), QByteArray(100, 'x'));
    PaneFixture::List(pane, dir.path());
    QCOMPARE(pane.Grid().RowData(0), 3);
}

// Row is the anchor and RowSel the other end; a RowSel above Row is a selection made upwards.
void Select(GridModel& g, int row, int rowSel) {
    g.SetRow(row);
    g.SetRowSel(rowSel);
}

// Reads the drawn middle of the attribute column's header. The mask drops the alpha byte so the
// result compares with plain RGB values such as 0x00FFFF.
QRgb HeaderPixel(GridView* v) {
    QHeaderView* h = v->horizontalHeader();
    const int x = h->sectionViewportPosition(colAttr) + h->sectionSize(colAttr) / 2;
    return h->viewport()->grab().toImage().pixel(x, h->height() / 2) & 0xFFFFFFu;
}

// Focus changes only take effect in the active window, so tests that set the focus call this
// first.
void Activate(QWidget* w) {
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

}  // namespace

class TestPaneGridPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // pane 0 is the top pane and 1 the bottom one. row and rowSel set the selection the command
    // acts on, and checked lists the rows expected to be checked afterwards.
    void checkMarkCommands_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<QList<int>>("checked");
        // Before each command row 1 is checked and the count is 1.
        QTest::newRow("Cocher over rows 2 to 3")
            << 1 << "menuChk_Click" << 2 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("Cocher over a selection made upwards")
            << 0 << "menuChk_Click" << 3 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("Décocher over rows 1 to 2")
            << 1 << "menuUnChk_Click" << 1 << 2 << QList<int>{};
        // Trace: row 1 was checked and becomes unchecked, row 2 was not and becomes checked, and
        // row 3 lies outside the selection, giving {2}.
        QTest::newRow("Inverser over rows 1 to 2")
            << 0 << "menuInverseChk_Click" << 2 << 1 << QList<int>{2};
        // The Tout commands act on all three rows whatever the selection; Tout Inverser turns {1}
        // into {2, 3}.
        QTest::newRow("Tout Cocher") << 1 << "menuChkAll_Click" << 2 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("Tout Décocher") << 0 << "menuUnChkAll_Click" << 2 << 2 << QList<int>{};
        QTest::newRow("Tout Inverser")
            << 1 << "menuInverseChkAll_Click" << 1 << 1 << QList<int>{2, 3};
    }
    void checkMarkCommands() {
        QFETCH(int, pane);
        QFETCH(QString, handler);
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(QList<int>, checked);
        PaneFixture f;
        FilePane& p = pane == 0 ? *f.top : *f.bottom;
        QTemporaryDir dir;
        ListThreeFiles(p, dir);
        GridModel& g = p.Grid();
        Select(g, 1, 1);
        p.GridPictures()->menuChk_Click();
        QCOMPARE(p.CheckedCount, 1);

        // The command's selection replaces the one-row selection used for the setup.
        Select(g, row, rowSel);
        (p.GridPictures()->*HandlerNamed(handler))();
        QCOMPARE(CheckedRows(g), checked);
        QCOMPARE(p.CheckedCount, int(checked.size()));
        // Panel 4 shows the checked count and panel 5 its size at 100 bytes a file; for example,
        // two checked rows give 200 octets.
        QCOMPARE(p.StatusBar1->Panel(4),
                 QStringLiteral("%1 fichier(s) coché(s) ").arg(checked.size()));
        QCOMPARE(p.StatusBar1->Panel(5), QStringLiteral("%1 octets").arg(checked.size() * 100));
        // Every row was repainted with its new state picture.
        for (int i = 1; i <= 3; ++i) {
            // Every row gets rdPainted and the picture of its new state, changed or not.
            QVERIFY(g.RowData(i) & rdPainted);
            QCOMPARE(g.CellPicture(i, colState), checked.contains(i) ? 18 : 2);
        }
        QVERIFY(p.isEnabled());
        // The other pane is not touched.
        FilePane& other = pane == 0 ? *f.bottom : *f.top;
        // The other pane still shows its starting text, which differs in form from what a command
        // writes, so a write to the wrong pane would show here.
        QCOMPARE(other.StatusBar1->Panel(4), QStringLiteral("0 fichiers cochés"));
    }

    // With no files, the command checks nothing but still writes the count and size panels, and
    // row 1 gains no flag bit.
    void checkMarksOnAnEmptyListStillWriteThePanels() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        PaneFixture::List(p, dir.path());
        p.GridPictures()->menuChkAll_Click();
        QCOMPARE(p.CheckedCount, 0);
        QCOMPARE(p.StatusBar1->Panel(4), QStringLiteral("0 fichier(s) coché(s) "));
        QCOMPARE(p.StatusBar1->Panel(5), QStringLiteral("0 octets"));
        QCOMPARE(p.Grid().RowData(1), 0);
    }

    void selectionStatus_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<QString>("text");
        // Panel 6 shows the total size of the selected rows, for one row or many, whichever way
        // the selection was made.
        QTest::newRow("one row") << 2 << 2 << QStringLiteral("Fichier sélectionné : 100 octets ");
        QTest::newRow("rows 1 to 3") << 1 << 3 << QStringLiteral("Sélection : 300 octets ");
        QTest::newRow("dragged upwards") << 3 << 2 << QStringLiteral("Sélection : 200 octets ");
        // With three files, row 4 lies past the last file, so the total is shown as ? instead of a
        // number.
        QTest::newRow("reaching the trailing row")
            << 2 << 4 << QStringLiteral("Sélection : ? octets ");
    }
    void selectionStatus() {
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(QString, text);
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        ListThreeFiles(p, dir);
        Select(p.Grid(), row, rowSel);
        p.GridPictures()->ShowSelectionStatus();
        QCOMPARE(p.StatusBar1->Panel(6), text);
    }

    // Select all spans row 1 to the last file in the name column alone, whatever column was
    // current, and stores the span in SavedRow and SavedRowSel.
    void selectAllSavesTheSelectionAndShowsItsSize() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        QTemporaryDir dir;
        ListThreeFiles(p, dir);
        GridModel& g = p.Grid();
        Select(g, 2, 2);
        g.SetCol(5);
        p.GridPictures()->menuSelectAll_Click();
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.RowSel(), 3);
        QCOMPARE(g.Col(), colName);
        QCOMPARE(g.ColSel(), colName);
        QCOMPARE(p.SavedRow, 1);
        QCOMPARE(p.SavedRowSel, 3);
        QCOMPARE(p.StatusBar1->Panel(6), QStringLiteral("Sélection : 300 octets "));
    }

    void headerShowsWhichGridHasTheFocus() {
        PaneFixture f;
        // Cyan marks the header of the grid that has the focus, grey the others. Both the model's
        // colour and the pixel actually drawn are checked.
        const QRgb cyan = 0x00FFFF, grey = 0xCDCDCD;
        QCOMPARE(f.top->Grid().GridColors().headerBack, GridRgb(grey));

        Activate(f.top.get());
        f.top->MSHFlexGrid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.top->Grid().GridColors().headerBack, GridRgb(cyan));
        QCOMPARE(HeaderPixel(f.top->MSHFlexGrid), cyan);
        f.top->TxtPath->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.top->Grid().GridColors().headerBack, GridRgb(grey));
        QCOMPARE(HeaderPixel(f.top->MSHFlexGrid), grey);

        // The top grid gets the focus again, then the bottom window is activated and its grid
        // focused: the bottom header turns cyan and the top one grey.
        f.top->MSHFlexGrid->setFocus(Qt::MouseFocusReason);
        Activate(f.bottom.get());
        f.bottom->MSHFlexGrid->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.bottom->Grid().GridColors().headerBack, GridRgb(cyan));
        QCOMPARE(f.top->Grid().GridColors().headerBack, GridRgb(grey));
    }

    // ShowGridFocus takes a pane index: 0 selects the top pane and any other value selects the
    // bottom one, including 7.
    void showGridFocusPicksThePaneByIndex_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<bool>("topCyan");
        QTest::addColumn<bool>("bottomCyan");
        QTest::newRow("0 is the top pane") << 0 << true << false;
        QTest::newRow("1 is the bottom pane") << 1 << false << true;
        QTest::newRow("any other value is the bottom pane") << 7 << false << true;
    }
    void showGridFocusPicksThePaneByIndex() {
        QFETCH(int, pane);
        QFETCH(bool, topCyan);
        QFETCH(bool, bottomCyan);
        PaneFixture f;
        ShowGridFocus(f.pair, pane, true);
        QCOMPARE(f.top->Grid().GridColors().headerBack, GridRgb(topCyan ? 0x00FFFF : 0xCDCDCD));
        QCOMPARE(f.bottom->Grid().GridColors().headerBack,
                 GridRgb(bottomCyan ? 0x00FFFF : 0xCDCDCD));
    }

    // Running a check command leaves the focus on the grid, so its header stays cyan.
    void checkingKeepsTheFocusOnTheGrid() {
        PaneFixture f;
        FilePane& p = *f.top;
        QTemporaryDir dir;
        ListThreeFiles(p, dir);
        Activate(&p);
        p.MSHFlexGrid->setFocus(Qt::MouseFocusReason);
        QVERIFY(p.MSHFlexGrid->hasFocus());
        p.GridPictures()->menuChkAll_Click();
        QVERIFY(p.MSHFlexGrid->hasFocus());
        QCOMPARE(p.Grid().GridColors().headerBack, GridRgb(0x00FFFF));
    }

    // Widths are first set to other values so the reset shows. The name width is the same in both
    // modes, while the folder width depends on the mode.
    void defaultColumnWidthsFollowTheMode_data() {
        QTest::addColumn<bool>("subFolders");
        QTest::addColumn<int>("folderWidth");
        QTest::newRow("folder mode") << false << 5;
        QTest::newRow("sub-folder mode") << true << 3000;
    }
    void defaultColumnWidthsFollowTheMode() {
        QFETCH(bool, subFolders);
        QFETCH(int, folderWidth);
        PaneFixture f;
        FilePane& p = *f.bottom;
        GridModel& g = p.Grid();
        g.SetColWidth(colName, 99);
        g.SetColWidth(colFolder, 1234);
        // The sub-folder check box sets the mode that the width reset reads.
        p.chkSubDir->setChecked(subFolders);
        p.GridPictures()->menuInitLargGrille_Click();
        QCOMPARE(g.ColWidth(colName), 3240);
        QCOMPARE(g.ColWidth(colFolder), folderWidth);
    }
};

QTEST_MAIN(TestPaneGridPictures)
#include "test_panegridpictures.moc"
