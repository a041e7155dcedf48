// Offscreen tests of the grid menu "Grille" of both panes: its entries,
// captions, keys and sub-menus per pane, the enabled states at start, after a
// listing and at each mouse press, the pop-up on the right button, and the
// entries that already run a command.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "common/GridModel.h"
#include "panes/GridColumns.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "support/GridPoints.h"
#include "support/MenuDriver.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// One line per entry, sub-entries indented by two spaces under their parent:
// "name: caption [key] (off)" for a disabled entry, "name: -" for a line.
void Describe(const QMenu* menu, const QString& indent, QStringList& out) {
    // Each action gives one line; separators stop at "-", and a sub-menu's entries follow right
    // under their parent's line.
    for (const QAction* a : menu->actions()) {
        QString line = indent + a->objectName() + QStringLiteral(": ");
        if (a->isSeparator()) {
            out << line + QLatin1Char('-');
            continue;
        }
        // The caption and the key text come through GridMenu's helpers, so the expected lists hold
        // the texts that GridMenu gives, not raw QAction fields.
        line += GridMenu::Caption(a);
        const QString keys = GridMenu::ShortcutText(a);
        if (!keys.isEmpty())
            line += QStringLiteral(" [") + keys + QLatin1Char(']');
        if (!a->isEnabled())
            line += QStringLiteral(" (off)");
        if (!a->isVisible())
            line += QStringLiteral(" (hidden)");
        out << line;
        // The nested entries get two more spaces, so depth shows as indentation: Attribut's
        // entries under "Items Cochés" have four.
        if (a->menu())
            Describe(a->menu(), indent + QStringLiteral("  "), out);
    }
}

QStringList Structure(FilePane& p) {
    QStringList out;
    // The description starts from the pane's MenuGrid, with no indentation at the top level.
    Describe(p.MenuGrid, QString(), out);
    return out;
}

// Runs `press` and records what the pop-up menu showed, then closes it; a
// press that shows no menu comes back at once.
struct PopupProbe {
    // `shown` stays null when no pop-up appears during `press`.
    QMenu* shown = nullptr;
    QStringList states;  // menuSel, menuAll, menuItChk enabled when shown
    // The timer can fire only while an event loop runs during `press`, as a pop-up run in its own
    // loop provides; it then records and closes the menu so that `press` can return.
    void Run(FilePane& p, const std::function<void()>& press) {
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = menu;
            GridMenu& m = p.Menu();
            // The three enabled states are read while the menu is open, as "1" or "0".
            states = {QString::number(m.menuSel->menuAction()->isEnabled()),
                      QString::number(m.menuAll->menuAction()->isEnabled()),
                      QString::number(m.menuItChk->menuAction()->isEnabled())};
            menu->close();
        });
        closer.start();
        press();
        // The timer is stopped so it does not close a menu in a later step.
        closer.stop();
    }
};

}  // namespace

class TestGridMenu : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Three files of 3, 2 and 1 bytes, so a listing gives three entry rows.
        MakeFile(m_root.filePath("a.txt"), "aaa");
        MakeFile(m_root.filePath("b.txt"), "bb");
        MakeFile(m_root.filePath("c.txt"), "c");
    }

    void structureAndDesignStates_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QStringList>("expected");
        // `head` is the part shared by both panes; Paste, Rename and New are disabled until a
        // listing or the paste list enables them.
        const QStringList head = {
            "menuPaste: Coller [Ctrl+V] (off)",
            "menuRename: Renommer [F2] (off)",
            "menuNew: Nouveau (off)",
            "  menuNewDir: Dossier",
            "  menuNewLink: Raccourci",
            "  menuNewFile: Fichier",
            "menuRefresh: Rafraîchir [F5]",
            "menu0: -",
            "menuSel: Sélection",
            "  menuChk: Cocher [C]",
            "  menuUnChk: Décocher [D]",
            "  menuInverseChk: Inverser [I]",
            "  menu1: -",
            "  menuSelCopy: Copier [Ctrl+C]",
            "  menuSelCut: Couper [Ctrl+X]",
            "  menuSelDel: Supprimer [Suppr]",
            "menuAll: Tout",
            "  menuSelectAll: Tout Sélectionner [Ctrl+A]",
            "  menuChkAll: Cocher",
            "  menuUnChkAll: Décocher",
            "  menuInverseChkAll: Inverser",
            "  menu2: -",
            "  menuAllCopy: Copier",
            "  menuAllCut: Couper",
            "  menuAllDel: Supprimer",
            "menuItChk: Items Cochés",
            "  menuAttr: Attribut",
        };
        const QStringList checkedTail = {
            "  menu3: -",           "  menuChkCopy: Copier",
            "  menuChkCut: Couper", "  menuChkDel: Supprimer",
            "menuOpt: Options",
        };
        // Only the top pane has the search-and-replace sub-menu, the accent entry and "Enregistrer
        // la liste"; its column-width entry is menuInitLargCol.
        QTest::newRow("top")
            << int(kTopPane)
            << head +
                   QStringList{
                       "    menuAttrReadOnly: Lecture Seule",
                       "    menuAttrNormal: Normal",
                       "  menuReplace: Chercher/ remplacer dans les fichiers (off)",
                       "    menuViewReplace: Voir Fichiers (recherche) (off)",
                       "    menuReplaceInFile: Remplacer dans les fichiers (off)",
                       "  menuSupprAccentsFileName: Supprimer accents (noms de fichiers)",
                   } +
                   checkedTail +
                   QStringList{
                       "  menuInitLargCol: Largeur des colonnes par défaut",
                       "  menuSaveList: Enregistrer la liste (.txt)",
                       "  menuViewPaste: Voir la liste des fichiers à copier",
                   };
        // The bottom pane words the read-only entry differently and names its column-width entry
        // menuInitLargGrille.
        QTest::newRow("bottom") << int(kBottomPane)
                                << head +
                                       QStringList{
                                           "    menuAttrReadOnly: Protéger ( Lecture Seule)",
                                           "    menuAttrNormal: Normal",
                                       } +
                                       checkedTail +
                                       QStringList{
                                           "  menuInitLargGrille: Largeur des colonnes par défaut",
                                           "  menuViewPaste: Voir la liste des Fichiers à copier",
                                       };
    }
    void structureAndDesignStates() {
        QFETCH(int, pane);
        QFETCH(QStringList, expected);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        QCOMPARE(p.MenuGrid->title(), QStringLiteral("Grille"));
        // The menu exists from the start but is not shown.
        QVERIFY(!p.MenuGrid->isVisible());
        QCOMPARE(Structure(p), expected);
        // The pane's own handles name the same entries.
        QCOMPARE(p.menuRename, p.Menu().menuRename);
        QCOMPARE(p.menuNew, p.Menu().menuNew);
        QCOMPARE(p.MenuGrid, p.Menu().MenuGrid);
    }

    // The keys shown beside the captions are no shortcuts: pressing them with
    // the menu closed runs nothing (the key table acts on release instead).
    void shownKeysAreNotShortcuts() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        PaneFixture::List(p, m_root.path());
        QSignalSpy selectAll(p.Menu().menuSelectAll, &QAction::triggered);
        QSignalSpy refresh(p.Menu().menuRefresh, &QAction::triggered);
        p.MSHFlexGrid->setFocus();
        // Only presses are sent; since the key table acts on release, any trigger seen here could
        // only come from a shortcut.
        QTest::keyPress(p.MSHFlexGrid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyPress(p.MSHFlexGrid, Qt::Key_F5);
        QCOMPARE(selectAll.count(), 0);
        QCOMPARE(refresh.count(), 0);
        // A saved end still at 0 shows that Ctrl+A did not select anything either.
        QCOMPARE(p.SavedRowSel, 0);
    }

    void listingSetsRenameAndNew_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("top") << int(kTopPane);
        QTest::newRow("bottom") << int(kBottomPane);
    }
    void listingSetsRenameAndNew() {
        QFETCH(int, pane);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        GridMenu& m = p.Menu();
        PaneFixture::List(p, m_root.path());
        QVERIFY(m.menuRename->isEnabled());
        QVERIFY(m.menuNew->menuAction()->isEnabled());
        // menuReplace exists only on the top pane, so it is checked only where it exists.
        QVERIFY(!m.menuPaste->isEnabled());  // the paste list decides, not the listing
        if (m.menuReplace)
            QVERIFY(!m.menuReplace->menuAction()->isEnabled());
        // Listing a folder that does not exist disables Rename and New again.
        PaneFixture::List(p, m_root.filePath("missing"));
        QVERIFY(!m.menuRename->isEnabled());
        QVERIFY(!m.menuNew->menuAction()->isEnabled());
    }

    // Each press on the grid sets "Sélection", "Tout" and "Items Cochés" from
    // the grid's content; a press with any button but the right one arms the
    // drag timer when the grid lists something, and the release stops it.
    void pressFollowsTheContent_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("button");
        QTest::newRow("top left") << int(kTopPane) << int(Qt::LeftButton);
        QTest::newRow("bottom left") << int(kBottomPane) << int(Qt::LeftButton);
        QTest::newRow("bottom middle") << int(kBottomPane) << int(Qt::MiddleButton);
    }
    void pressFollowsTheContent() {
        QFETCH(int, pane);
        QFETCH(int, button);
        const auto b = Qt::MouseButton(button);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        GridMenu& m = p.Menu();
        QWidget* vp = p.MSHFlexGrid->viewport();
        const auto contentMenus = [&] {
            return QList<bool>{m.menuSel->menuAction()->isEnabled(),
                               m.menuAll->menuAction()->isEnabled(),
                               m.menuItChk->menuAction()->isEnabled()};
        };
        QCOMPARE(contentMenus(), (QList<bool>{true, true, true}));  // design state

        // A press on the empty grid disables the three content menus and arms no drag timer.
        QTest::mousePress(vp, b, {}, QPoint(40, 8));  // an empty grid
        QCOMPARE(contentMenus(), (QList<bool>{false, false, false}));
        QVERIFY(!p.TimerDrag->isActive());
        QTest::mouseRelease(vp, b, {}, QPoint(40, 8));

        PaneFixture::List(p, m_root.path());
        // Once rows are listed, a press on row 2 enables the three menus and arms the drag timer.
        QTest::mousePress(vp, b, {}, CellCenter(p.MSHFlexGrid, 2, colName));
        QCOMPARE(contentMenus(), (QList<bool>{true, true, true}));
        QVERIFY(p.TimerDrag->isActive());
        // timerDragMove is started by hand so that the release can be seen to stop it as well.
        p.timerDragMove->start();
        QTest::mouseRelease(vp, b, {}, CellCenter(p.MSHFlexGrid, 2, colName));
        QVERIFY(!p.TimerDrag->isActive());
        QVERIFY(!p.timerDragMove->isActive());
    }

    void rightButtonOpensTheMenu_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("onHeader");
        QTest::newRow("top, empty grid") << int(kTopPane) << false << false;
        QTest::newRow("bottom, empty grid") << int(kBottomPane) << false << false;
        QTest::newRow("top, listed") << int(kTopPane) << true << false;
        QTest::newRow("bottom, listed, on the header") << int(kBottomPane) << true << true;
    }
    void rightButtonOpensTheMenu() {
        QFETCH(int, pane);
        QFETCH(bool, listed);
        QFETCH(bool, onHeader);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        if (listed)
            PaneFixture::List(p, m_root.path());
        GridView* grid = p.MSHFlexGrid;
        QWidget* target = onHeader ? grid->horizontalHeader()->viewport() : grid->viewport();
        // On the header the point is 8 px into the size column and 5 px down; otherwise it is the
        // centre of row 1's name cell.
        const QPoint at = onHeader ? QPoint(grid->columnViewportPosition(colSize) + 8, 5)
                                   : CellCenter(grid, 1, colName);
        PopupProbe probe;
        probe.Run(p, [&] { QTest::mouseClick(target, Qt::RightButton, {}, at); });
        QCOMPARE(probe.shown, p.MenuGrid);
        // The right press sets the three states before the menu shows: "1" on a listed grid, "0"
        // on an empty one.
        const QString on = listed ? "1" : "0";
        QCOMPARE(probe.states, (QStringList{on, on, on}));
        QVERIFY(!p.TimerDrag->isActive());  // the right button never arms the drag
        // The probe closed the menu, so it is no longer visible.
        QVERIFY(!p.MenuGrid->isVisible());
    }

    // Each sub-menu opens and takes the click on its entries, as the user
    // reaches them with the mouse from a right click on a listed grid.
    void subMenuEntriesAreReachable_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("entry");
        // Five paths per pane, each a chain of captions from the top of the pop-up down to the
        // entry to choose.
        for (const int pane : {int(kTopPane), int(kBottomPane)}) {
            const char* side = pane == kTopPane ? "top: " : "bottom: ";
            const auto row = [&](const char* name, const QStringList& path, const char* entry) {
                QTest::newRow(qPrintable(QString::fromLatin1(side) + QLatin1String(name)))
                    << pane << path << QString::fromLatin1(entry);
            };
            row("Nouveau", {"Nouveau", "Dossier"}, "menuNewDir");
            row("Sélection", {"Sélection", "Cocher [C]"}, "menuChk");
            row("Tout", {"Tout", "Tout Sélectionner"}, "menuSelectAll");
            // Attribut sits two levels deep, under "Items Cochés".
            row("Attribut", {"Items Cochés", "Attribut", "Normal"}, "menuAttrNormal");
            row("Options", {"Options", "Largeur des colonnes par défaut"},
                pane == kTopPane ? "menuInitLargCol" : "menuInitLargGrille");
        }
    }
    void subMenuEntriesAreReachable() {
        QFETCH(int, pane);
        QFETCH(QStringList, path);
        QFETCH(QString, entry);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        QTemporaryDir dir;
        MakeFile(dir.filePath("a.txt"), "a");
        PaneFixture::List(p, dir.path());
        // The entry is found among MenuGrid's children by object name; the spy then counts its
        // triggers.
        auto* action = p.MenuGrid->findChild<QAction*>(entry);
        QVERIFY(action);
        QSignalSpy chosen(action, &QAction::triggered);
        GridView* grid = p.MSHFlexGrid;
        // ChooseInPopup makes the right click, follows `path` caption by caption and returns the
        // captions it reached.
        const QStringList reached = ChooseInPopup(
            [&] { QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 1)); },
            path);
        QCOMPARE(reached, path);
        QCOMPARE(chosen.count(), 1);
    }

    void refreshListsAgainWithoutHistory() {
        PaneFixture f;
        FilePane& p = *f.top;
        p.TxtPath->setText(m_root.path());
        QTest::keyClick(p.TxtPath, Qt::Key_Return);
        QCOMPARE(p.cmbHisto->count(), 1);
        // The template puts the new folder inside m_root after the listing, so only a new listing
        // can show it; its name ends with a random part.
        QTemporaryDir extra(m_root.filePath("zz_XXXXXX"));
        p.Menu().menuRefresh->trigger();
        bool seen = false;
        for (int r = 1; r <= p.Grid().RowData(0); ++r) {
            // The full paths are compared because the folder's exact name is known only from
            // extra.path().
            seen = seen || m_root.filePath(p.Grid().TextMatrix(r, colName)) == extra.path();
        }
        QVERIFY(seen);
        QCOMPARE(p.cmbHisto->count(), 1);
    }

    // The check-mark, "select all" and column-width entries run the grid
    // pictures' commands on this pane only.
    void pictureEntriesRunTheirCommands() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        // The top pane is listed too, so that the commands can be seen to leave its rows alone.
        PaneFixture::List(*f.top, m_root.path());
        PaneFixture::List(p, m_root.path());
        GridModel& grid = p.Grid();
        const int n = grid.RowData(0);
        QCOMPARE(n, 3);
        const auto checked = [&](GridModel& g) {
            QList<bool> out;
            for (int r = 1; r <= g.RowData(0); ++r)
                out << bool(g.RowData(r) & rdChecked);
            return out;
        };
        // The live selection is set straight in the model to rows 2 to 3, which no click saves.
        grid.SetRow(2);
        grid.SetRowSel(3);
        // Cocher checks rows 2 and 3 -> {false,true,true} and CheckedCount becomes 2; inverting
        // all then gives {true,false,false}.
        p.Menu().menuChk->trigger();
        QCOMPARE(checked(grid), (QList<bool>{false, true, true}));
        QCOMPARE(p.CheckedCount, 2);
        p.Menu().menuInverseChkAll->trigger();
        QCOMPARE(checked(grid), (QList<bool>{true, false, false}));
        p.Menu().menuUnChk->trigger();  // rows 2 to 3 are still the live selection
        QCOMPARE(checked(grid), (QList<bool>{true, false, false}));
        // Inverting the selection flips rows 2 and 3, which were unchecked, giving all three
        // checked.
        p.Menu().menuInverseChk->trigger();
        QCOMPARE(checked(grid), (QList<bool>{true, true, true}));
        p.Menu().menuUnChkAll->trigger();
        QCOMPARE(checked(grid), (QList<bool>{false, false, false}));
        p.Menu().menuChkAll->trigger();
        QCOMPARE(checked(grid), (QList<bool>{true, true, true}));
        QCOMPARE(checked(f.top->Grid()), (QList<bool>{false, false, false}));

        // "Tout Sélectionner" saves rows 1 to n (here 3) and the status shows a range.
        p.Menu().menuSelectAll->trigger();
        QCOMPARE(p.SavedRow, 1);
        QCOMPARE(p.SavedRowSel, n);
        QVERIFY(p.StatusBar1->Panel(6).startsWith(QStringLiteral("Sélection : ")));

        // Both panes get a width of 77; each pane's reset entry restores kWidthName on its own
        // grid only.
        grid.SetColWidth(colName, 77);
        f.top->Grid().SetColWidth(colName, 77);
        p.Menu().menuInitLargGrille->trigger();
        QCOMPARE(grid.ColWidth(colName), kWidthName);
        QCOMPARE(f.top->Grid().ColWidth(colName), 77);
        f.top->Menu().menuInitLargCol->trigger();
        QCOMPARE(f.top->Grid().ColWidth(colName), kWidthName);
    }
};

QTEST_MAIN(TestGridMenu)
#include "test_gridmenu.moc"
