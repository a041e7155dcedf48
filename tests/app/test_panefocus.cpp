// Offscreen tests of the focus around the busy switch, in the real main window:
// when the panes become ready again the focus is back where it was, and the
// Stop button never holds it (so Space never stops the next listing).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

#include "WindowFixture.h"
#include "app/MDITandemo.h"
#include "common/GridModel.h"
#include "fileops/FileOpsState.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PanePair.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"
#include "support/GridPoints.h"

using namespace tandemo;
using tandemo::test::CellCenter;
using tandemo::test::HeaderCenter;
using tandemo::test::WindowFixture;

namespace {

// Each value is one way of starting a job on a pane; the test's switch gives each the widget that
// should hold the focus afterwards.
enum class Action {
    EnterInPathBox,
    F5InGrid,
    HeaderSort,
    HeaderSortAfterItsNotice,
    DoubleClickFolder,
    EnterOnFolder
};

}  // namespace

// Declared so Action can be a QTest data column.
Q_DECLARE_METATYPE(Action)

class TestPaneFocus : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // Started and made the active window in its constructor, so focus and key events reach it
    // offscreen.
    struct Window : WindowFixture {
        Window() {
            Start();
            QApplication::setActiveWindow(&window);
        }
    };

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QDir root(m_root.path());
        // One folder and forty files: listing the root gives 41 rows, the folder first.
        root.mkdir("sub");
        for (int i = 0; i < 40; ++i) {
            // Names padded to two digits, f00.txt to f39.txt, sort by name as by number.
            QFile f(m_root.filePath(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void focusComesBackAfterTheJob_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<Action>("action");
        // Both panes times six actions make twelve data rows.
        for (const int pane : {int(kTopPane), int(kBottomPane)}) {
            const char* name = pane == kTopPane ? "top" : "bottom";
            QTest::addRow("%s, Enter in the path box", name) << pane << Action::EnterInPathBox;
            QTest::addRow("%s, F5 in the grid", name) << pane << Action::F5InGrid;
            QTest::addRow("%s, header sort", name) << pane << Action::HeaderSort;
            QTest::addRow("%s, header sort after its notice", name)
                << pane << Action::HeaderSortAfterItsNotice;
            QTest::addRow("%s, double click on a folder", name)
                << pane << Action::DoubleClickFolder;
            QTest::addRow("%s, Enter on a folder", name) << pane << Action::EnterOnFolder;
        }
    }
    void focusComesBackAfterTheJob() {
        QFETCH(int, pane);
        QFETCH(Action, action);
        Window w;
        FilePane& p = *w.window.Pair().Pane(pane);
        // The Stop button is the bottom pane's, whichever pane runs the job.
        FilePane* bottom = w.window.frmBottom2();
        // Focus checks mean nothing before the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        p.TxtPath->setText(m_root.path());
        p.Rechercher();
        QCOMPARE(p.Grid().RowData(0), 41);
        QCOMPARE(p.Grid().TextMatrix(1, colName), QStringLiteral("sub"));  // folders come first

        GridView* grid = p.MSHFlexGrid;
        // The grid is expected to get the focus back except when the job started from the path
        // box.
        QWidget* expected = grid;
        switch (action) {
            case Action::EnterInPathBox:
                p.TxtPath->setFocus();
                expected = p.TxtPath;
                QTest::keyClick(p.TxtPath, Qt::Key_Return);
                break;
            case Action::F5InGrid:
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_F5);
                break;
            case Action::HeaderSort:
                QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                  HeaderCenter(grid, colSize));
                // A header picture above 0 means the sort arrow shows, so the sort ran.
                QCOMPARE(p.Grid().CellPicture(0, colSize) > 0, true);
                break;
            case Action::HeaderSortAfterItsNotice:
                // The sort's notice box takes the window's activation with it;
                // the window gets it back only once the panes are busy.
                w.fakes.questions.onAsk = [] { QApplication::setActiveWindow(nullptr); };
                // The yield gives the window its activation back only if nothing else holds it.
                w.fakes.yield.onYield = [&w] {
                    if (!QApplication::activeWindow())
                        QApplication::setActiveWindow(&w.window);
                };
                QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                  HeaderCenter(grid, colSize));
                QVERIFY(!w.fakes.questions.asked.empty());
                QCOMPARE(p.Grid().CellPicture(0, colSize) > 0, true);
                // The window is active again before the focus is compared.
                QApplication::setActiveWindow(&w.window);
                break;
            case Action::DoubleClickFolder: {
                // Row 1 holds "sub", so opening it moves the path box into that folder.
                const QPoint at = CellCenter(grid, 1, colName);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
                QCOMPARE(p.TxtPath->text(), m_root.path() + QStringLiteral("/sub"));
                break;
            }
            case Action::EnterOnFolder:
                grid->setFocus();
                // Row 1 is made current so that Enter opens the folder.
                p.Grid().SetRow(1);
                QTest::keyClick(grid, Qt::Key_Return);
                QCOMPARE(p.TxtPath->text(), m_root.path() + QStringLiteral("/sub"));
                break;
        }
        // A yield count above 0 shows the panes went through the busy switch.
        QCOMPARE(w.fakes.yield.count > 0, true);  // the job ran
        QVERIFY(grid->isEnabled());
        QCOMPARE(QApplication::focusWidget(), expected);
        QVERIFY(!bottom->cmdStop->hasFocus());
        // A focused grid shows it in its header colour.
        QCOMPARE(p.Grid().GridColors().headerBack == 0x00FFFFu, expected == grid);

        // Space goes to the focused control, never to the hidden Stop button:
        // the next listing lists the folder in full.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Space must not have requested a stop.
        QVERIFY(!bottom->StopRequested);
        p.TxtPath->setText(m_root.path());
        p.Rechercher();
        // A full 41-row listing shows the listing was not cut short.
        QCOMPARE(p.Grid().RowData(0), 41);
    }

    void stopButtonNeverTakesTheFocus() {
        Window w;
        QPushButton* stop = w.window.frmBottom2()->cmdStop;
        // NoFocus keeps the Stop button out of both the tab chain and click focus.
        QCOMPARE(stop->focusPolicy(), Qt::NoFocus);
        // While the panes are busy it is shown, still out of the tab chain.
        w.window.Pair().SetPanesEnabled(false, 0);
        QVERIFY(stop->isVisible());
        // The path box is enabled by hand so that tabbing has a start point while the panes are
        // busy.
        w.window.frmTop()->TxtPath->setEnabled(true);
        w.window.frmTop()->TxtPath->setFocus();
        // Thirty Tab presses walk the whole chain; the loop ends early if no widget holds the
        // focus.
        for (int i = 0; i < 30; ++i) {
            QWidget* next = QApplication::focusWidget();
            if (!next)
                break;
            QTest::keyClick(next, Qt::Key_Tab);
            QVERIFY(!stop->hasFocus());
        }
        // Re-enabling puts the panes back in the ready state before the fixture is destroyed.
        w.window.Pair().SetPanesEnabled(true, 0);
    }
};

QTEST_MAIN(TestPaneFocus)
#include "test_panefocus.moc"
