/*
 * Qt widget tests for a FilePane's path bar. They cover Enter in the path box, Previous and Next,
 * the history list and its button, Parent, the sub-folder option and search, the filter and clicks
 * on the folder tree. Each test builds its own PaneFixture with a top and a bottom pane. The test
 * drives the widgets as a user would, or calls the pane's Navigation handlers directly. A
 * temporary root holds folders a, b and c, each with one file named after it, so the first grid
 * row tells which folder was listed. Tests hold commands back by setting the shared
 * PanesState::Instance().gEventsEnabled or the fixture pair's gTransferRunning.
 */
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "common/GridModel.h"
#include "common/TextFormat.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneNavigation.h"
#include "panes/PaneStatusBar.h"
#include "panes/ToolsFrame.h"
#include "shelltree/FolderTree.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

class TestPaneNavigation : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Full paths of the folders a, b and c, set in initTestCase.
    QString m_a, m_b, m_c;

    // The history list's texts in combo order; the tests expect the oldest entry at index 0.
    static QStringList History(FilePane& p) {
        QStringList out;
        for (int i = 0; i < p.cmbHisto->count(); ++i)
            out << p.cmbHisto->itemText(i);
        return out;
    }
    static void Enter(FilePane& p, const QString& path) {
        // Setting the text and then pressing Return goes through the path box's own handler, as a
        // user's entry would.
        p.TxtPath->setText(path);
        QTest::keyClick(p.TxtPath, Qt::Key_Return);
    }
    // The name in grid row 1, which is the single file in each of a, b and c.
    static QString ListedFolder(FilePane& p) { return p.Grid().TextMatrix(1, colName); }

private Q_SLOTS:
    void initTestCase() {
        // The expected tooltips and status texts are French, so the locale must be French before
        // any pane is built.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Each folder holds one file named after it, so the grid shows which was listed.
        for (const char* name : {"a", "b", "c"}) {
            QDir(m_root.path()).mkdir(name);
            MakeFile(m_root.filePath(QString(name) + "/in_" + name));
        }
        m_a = m_root.filePath("a");
        m_b = m_root.filePath("b");
        m_c = m_root.filePath("c");
    }

    void enterInThePathBoxListsAndEntersTheHistory() {
        PaneFixture f;
        Enter(*f.top, m_a);
        QCOMPARE(ListedFolder(*f.top), QStringLiteral("in_a"));
        QCOMPARE(History(*f.top), QStringList{m_a});
        QCOMPARE(f.top->cmbHisto->currentIndex(), 0);
        // With a single entry, Previous stays hidden while the history button shows.
        QVERIFY(f.top->cmdPrev->isHidden());
        QVERIFY(!f.top->cmdHisto->isHidden());
        QCOMPARE(f.top->TxtPath->toolTip(), m_a);
        Enter(*f.top, m_a);  // the same path twice stands twice
        QCOMPARE(History(*f.top), (QStringList{m_a, m_a}));
        QVERIFY(!f.top->cmdPrev->isHidden());
        QVERIFY(f.top->cmdNext->isHidden());
    }

    void previousNextAndANewFolderAfterPrevious() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        Enter(p, m_a);
        Enter(p, m_b);
        Enter(p, m_c);
        // After a, b, c, Previous moves to b, so both arrows show.
        p.cmdPrev->click();
        QCOMPARE(p.TxtPath->text(), m_b);
        QCOMPARE(ListedFolder(p), QStringLiteral("in_b"));
        QVERIFY(!p.cmdNext->isHidden());
        QVERIFY(!p.cmdPrev->isHidden());
        p.cmdPrev->click();
        QCOMPARE(p.TxtPath->text(), m_a);
        QVERIFY(p.cmdPrev->isHidden());
        p.cmdNext->click();
        QCOMPARE(ListedFolder(p), QStringLiteral("in_b"));
        QVERIFY(!p.cmdPrev->isHidden());
        QVERIFY(!p.cmdNext->isHidden());
        // A new folder goes after every entry; the later ones stay; Next hides.
        Enter(p, m_a);
        // Although b was current, the new entry goes at the end and c stays.
        QCOMPARE(History(p), (QStringList{m_a, m_b, m_c, m_a}));
        QCOMPARE(p.cmbHisto->currentIndex(), 3);
        QVERIFY(p.cmdNext->isHidden());
        // Previous and Next never append.
        p.cmdPrev->click();
        p.cmdNext->click();
        QCOMPARE(History(p).size(), 4);
        QVERIFY(p.cmdNext->isHidden());
    }

    void pickInTheHistoryListsWithoutAppending() {
        PaneFixture f;
        FilePane& p = *f.top;
        Enter(p, m_a);
        Enter(p, m_b);
        Enter(p, m_c);
        // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick
        // would.
        p.cmbHisto->setCurrentIndex(1);
        Q_EMIT p.cmbHisto->activated(1);
        QCOMPARE(ListedFolder(p), QStringLiteral("in_b"));
        QCOMPARE(History(p).size(), 3);
        QVERIFY(!p.cmdPrev->isHidden());
        QVERIFY(!p.cmdNext->isHidden());
        p.cmbHisto->setCurrentIndex(2);
        Q_EMIT p.cmbHisto->activated(2);
        QVERIFY(p.cmdNext->isHidden());
    }

    void historyButtonOpensAndClosesTheList() {
        PaneFixture f;
        FilePane& p = *f.top;
        QVERIFY(p.cmbHisto->isHidden());
        // The button's handler toggles both the list's visibility and the button's tooltip.
        p.Navigation().cmdHisto_Click();
        QCOMPARE(p.cmdHisto->toolTip(), QStringLiteral("Fermer l'historique"));
        QVERIFY(!p.cmbHisto->isHidden());
        p.Navigation().cmdHisto_Click();
        QCOMPARE(p.cmdHisto->toolTip(), QStringLiteral("Historique de navigation"));
        QVERIFY(p.cmbHisto->isHidden());
    }

    // The open list stands above the tree and the grid, in both panes, also
    // after the panes were laid out again: a click on it reaches it.
    void openHistoryListIsOnTop_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("top") << int(kTopPane);
        QTest::newRow("bottom") << int(kBottomPane);
    }
    void openHistoryListIsOnTop() {
        QFETCH(int, pane);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        // The resize makes the panes lay out again. QTRY_VERIFY waits for TimerResize to stop so
        // the geometry read next is final.
        p.resize(p.width() + 30, p.height() + 30);
        QTRY_VERIFY(!p.TimerResize->isActive());
        const QRect list = p.cmbHisto->geometry();
        // The list overlaps the grid, so the hit test below proves the list is stacked above it.
        QVERIFY(list.intersects(p.MSHFlexGrid->geometry()));
        p.Navigation().cmdHisto_Click();
        // The centre and two points 3 pixels inside opposite corners.
        for (const QPoint at :
             {list.center(), list.topLeft() + QPoint(3, 3), list.bottomRight() - QPoint(3, 3)}) {
            QWidget* hit = p.childAt(at);
            QVERIFY(hit);
            QVERIFY2(hit == p.cmbHisto || p.cmbHisto->isAncestorOf(hit),
                     qPrintable(hit->metaObject()->className()));
        }
    }

    void eventsDisabledHoldTheHistoryBack() {
        PaneFixture f;
        // With list events held off, the folder is still listed, but no history entry is added.
        PanesState::Instance().gEventsEnabled = false;
        Enter(*f.top, m_a);
        QVERIFY(History(*f.top).isEmpty());
        QCOMPARE(ListedFolder(*f.top), QStringLiteral("in_a"));  // still listed
    }

    void parentListsInFolderModeOnly() {
        PaneFixture f;
        FilePane& p = *f.top;
        Enter(p, m_a);
        p.cmdParent->click();
        QCOMPARE(p.TxtPath->text(), m_root.path());
        QCOMPARE(History(p).last(), m_root.path());
        // The folder column shows the root with a trailing slash.
        const QString rootFolder = m_root.path() + QLatin1Char('/');
        QCOMPARE(p.Grid().TextMatrix(1, colFolder), rootFolder);
        QCOMPARE(p.Grid().RowData(0), 3);
        // In sub-folder mode the path changes but nothing is listed.
        p.chkSubDir->setChecked(true);
        p.TxtPath->setText(m_b);
        p.cmdParent->click();
        QCOMPARE(p.TxtPath->text(), m_root.path());
        // Only a and the first parent are in the history; the parent step in sub-folder mode adds
        // nothing.
        QCOMPARE(History(p).size(), 2);
        QCOMPARE(p.Grid().TextMatrix(1, colFolder), rootFolder);
        QCOMPARE(p.Grid().RowData(0), 3);
    }

    void subFolderOptionTogglesTheSearchButtonAndTheFolderColumn() {
        PaneFixture f;
        FilePane& p = *f.top;
        Enter(p, m_root.path());
        const int rows = p.Grid().Rows();
        p.chkSubDir->setChecked(true);
        QVERIFY(!p.cmdSearch->isHidden());
        QVERIFY(!p.FrameReplace->chkCopyFullPath->isHidden());
        // The folder column is 3000 wide with the option on and 5 with it off.
        QCOMPARE(p.Grid().ColWidth(colFolder), 3000);
        QCOMPARE(p.Grid().Rows(), rows);  // nothing listed
        p.cmdSearch->click();
        QCOMPARE(p.Grid().RowData(0), 3);  // the three files below, no folder rows
        QCOMPARE(p.Grid().TextMatrix(1, colFolder).isEmpty(), false);
        // The bottom pane's option shows that pane's own search button.
        f.bottom->chkSubDir->setChecked(true);
        QVERIFY(!f.bottom->cmdSearch->isHidden());
        p.chkSubDir->setChecked(false);
        QVERIFY(p.cmdSearch->isHidden());
        QVERIFY(p.FrameReplace->chkCopyFullPath->isHidden());
        QCOMPARE(p.Grid().ColWidth(colFolder), 5);
    }

    void filterEnterListsAgainWithoutHistory() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        Enter(p, m_root.path());
        // Filter "b*" keeps only folder b in the root's listing, and the history keeps its single
        // entry.
        p.txtfiltre->setText("b*");
        QTest::keyClick(p.txtfiltre, Qt::Key_Return);
        QCOMPARE(p.Grid().RowData(0), 1);
        QCOMPARE(ListedFolder(p), QStringLiteral("b"));
        QCOMPARE(History(p).size(), 1);
    }

    void treeClickSetsThePathThePanelAndLists() {
        PaneFixture f;
        FilePane& p = *f.top;
        p.Navigation().TreeView1_NodeClick(m_c);
        QCOMPARE(p.TxtPath->text(), m_c);
        QCOMPARE(ListedFolder(p), QStringLiteral("in_c"));
        QCOMPARE(History(p), QStringList{m_c});
        const QString panel = p.StatusBar1->Panel(7);
        QVERIFY2(panel.contains(QStringLiteral(" Espace libre : ")), qPrintable(panel));
        QVERIFY(panel.endsWith(QLatin1Char(' ')));
        QVERIFY(panel.startsWith(QLatin1Char('/')));
        // A virtual item empties the path box and the listing reports it.
        p.Navigation().TreeView1_NodeClick(QString());
        QCOMPARE(p.TxtPath->text(), QString());
        QCOMPARE(p.StatusBar1->Panel(7),
                 QStringLiteral(" Espace libre : ") + GetFreeSpaceText(QString()) + " ");
        // The empty path leads to exactly one question through the fakes.
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(History(p), (QStringList{m_c, QString()}));
    }

    void aClickOnTheTreeListsTheFolderInItsPane() {
        PaneFixture f;
        FolderTree* tree = f.bottom->TreeView1;
        const QString home = QDir::homePath();
        QTreeWidgetItem* homeNode = nullptr;
        // Walks every tree item to find the one for the home folder.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (tree->NodePath(*it) == home)
                homeNode = *it;
        }
        QVERIFY(homeNode);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(homeNode).center());
        QCOMPARE(f.bottom->TxtPath->text(), home);
        QVERIFY(f.bottom->StatusBar1->Panel(7).contains(QStringLiteral(" Espace libre : ")));
        // Index 1 is the bottom pane's listed flag and index 0 the top's.
        QVERIFY(PanesState::Instance().gPaneListed[1]);
        QCOMPARE(History(*f.bottom), QStringList{home});
        QVERIFY(!PanesState::Instance().gPaneListed[0]);  // the other pane is untouched
    }

    // History a, b, c with b current (after Previous): every path-bar command
    // that lists does nothing while a transfer runs; Previous, Next and a pick
    // also do nothing while the list events are held off.
    void heldBackCommandsDoNothing_data() {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<QString>("action");
        for (const char* action : {"path Enter", "filter Enter", "search button", "history pick",
                                   "previous", "next", "parent", "tree click", "refresh"}) {
            QTest::addRow("transfer, %s", action) << true << QString(action);
        }
        for (const char* action : {"history pick", "previous", "next"}) {
            QTest::addRow("events off, %s", action) << false << QString(action);
        }
    }
    void heldBackCommandsDoNothing() {
        QFETCH(bool, transfer);
        QFETCH(QString, action);
        PaneFixture f;
        FilePane& p = *f.bottom;
        Enter(p, m_a);
        Enter(p, m_b);
        Enter(p, m_c);
        // This leaves history a, b, c with b current and both arrows shown: the state every action
        // below must leave as it is.
        p.cmdPrev->click();
        QCOMPARE(ListedFolder(p), QStringLiteral("in_b"));
        // A marker in panel 2 shows whether any listing rewrote the status bar.
        p.StatusBar1->SetPanel(2, QStringLiteral("before"));
        if (transfer) {
            f.pair.gTransferRunning = true;
        } else {
            PanesState::Instance().gEventsEnabled = false;
        }
        if (action == "path Enter") {
            QTest::keyClick(p.TxtPath, Qt::Key_Return);
        } else if (action == "filter Enter") {
            p.txtfiltre->setText(QStringLiteral("zz*"));
            QTest::keyClick(p.txtfiltre, Qt::Key_Return);
        } else if (action == "search button") {
            p.chkSubDir->setChecked(true);  // the option itself still toggles
            QVERIFY(!p.cmdSearch->isHidden());
            p.cmdSearch->click();
        } else if (action == "history pick") {
            Q_EMIT p.cmbHisto->activated(2);
        } else if (action == "previous") {
            p.cmdPrev->click();
        } else if (action == "next") {
            p.cmdNext->click();
        } else if (action == "parent") {
            p.cmdParent->click();
        } else if (action == "tree click") {
            p.Navigation().TreeView1_NodeClick(m_c);
        } else {
            p.Menu().menuRefresh->trigger();
        }
        // Every check compares with the state set up before the action.
        QCOMPARE(p.StatusBar1->Panel(2), QStringLiteral("before"));
        QCOMPARE(ListedFolder(p), QStringLiteral("in_b"));
        QCOMPARE(p.TxtPath->text(), m_b);
        QCOMPARE(History(p), (QStringList{m_a, m_b, m_c}));
        QCOMPARE(p.cmbHisto->currentIndex(), 1);
        QVERIFY(!p.cmdPrev->isHidden());
        QVERIFY(!p.cmdNext->isHidden());
        // A held-back command must ask no question either.
        QVERIFY(f.fakes.questions.asked.empty());
    }

    // The history button and the path box's tip still follow the user during
    // a transfer.
    void historyButtonAndTipStillWorkDuringATransfer() {
        PaneFixture f;
        FilePane& p = *f.top;
        // During a transfer the history button still toggles, and the path box's tooltip still
        // follows its text.
        f.pair.gTransferRunning = true;
        p.cmdHisto->click();
        QVERIFY(!p.cmbHisto->isHidden());
        QCOMPARE(p.cmdHisto->toolTip(), QStringLiteral("Fermer l'historique"));
        p.TxtPath->setText(m_a);
        QCOMPARE(p.TxtPath->toolTip(), m_a);
    }
};

QTEST_MAIN(TestPaneNavigation)
#include "test_panenavigation.moc"
