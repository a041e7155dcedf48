// Offscreen tests of the busy switch: while a listing or a header sort runs,
// the mouse, the wheel and the keys reach neither grid, and no command starts
// a second job inside the first. The input arrives through the yields of the
// running job, as it would from the event loop.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include "common/GridModel.h"
#include "panes/ColumnSort.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "support/GridPoints.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Job is the work the bottom pane runs. Input is what arrives while that job yields, each value
// turned into actual events by Inject.
enum class Job { Listing, Sort };
enum class Input {
    HeaderClick,
    RightClickRefresh,
    WheelOnRows,
    WheelOnHeader,
    WheelOnScrollBar,
    DoubleClick,
    KeyF5,
    KeyEnter,
    KeyCheck,
};

// Sends one wheel event with the given angle delta at the middle of w. The callers pass -120, one
// notch.
void SendWheel(QWidget* w, int angle) {
    const QPoint pos = w->rect().center();
    QWheelEvent ev(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

// A press followed by a non-repeated release, so a grid that reports a release only after its
// press sees a whole key stroke.
void SendKey(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// Registered so that QTest::addColumn and QFETCH can carry both enums through the data table.
Q_DECLARE_METATYPE(Job)
Q_DECLARE_METATYPE(Input)

class TestPaneBusy : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_many;  // enough files for a listing and a sort that yield

    // What one input does to `target` (the pane that runs the job or the other one).
    void Inject(Input input, FilePane& target, bool& menuShown) {
        // Every input goes to the target pane's grid. The caller reads TopRow and CheckedCount
        // just before and after this call.
        GridView* v = target.MSHFlexGrid;
        switch (input) {
            case Input::HeaderClick:
                QTest::mouseClick(v->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                  HeaderCenter(v, colSize));
                break;
            case Input::RightClickRefresh:
                // A menu that opens runs its own loop: close it from there.
                QTimer::singleShot(0, [&menuShown] {
                    // The zero timer fires inside the menu's own loop if a menu opens. menuShown
                    // records that, and the test expects it to stay false.
                    if (QWidget* popup = QApplication::activePopupWidget()) {
                        menuShown = true;
                        popup->close();
                    }
                });
                QTest::mouseClick(v->viewport(), Qt::RightButton, {}, CellCenter(v, 2, colName));
                // Refresh is also triggered directly, so the command is attempted even when no
                // menu opened.
                target.Menu().menuRefresh->trigger();
                break;
            case Input::WheelOnRows:
                SendWheel(v->viewport(), -120);
                break;
            case Input::WheelOnHeader:
                SendWheel(v->horizontalHeader()->viewport(), -120);
                break;
            case Input::WheelOnScrollBar:
                SendWheel(v->verticalScrollBar(), -120);
                break;
            // A click, the double click and a final release, the full sequence the grid gets for a
            // double click.
            case Input::DoubleClick: {
                const QPoint at = CellCenter(v, 2, colName);
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
                break;
            }
            case Input::KeyF5:
                SendKey(v, Qt::Key_F5);
                break;
            case Input::KeyEnter:
                SendKey(v, Qt::Key_Return);
                break;
            // C is the key of Input::KeyCheck. Afterwards the caller expects CheckedCount to still
            // be 0.
            case Input::KeyCheck:
                SendKey(v, Qt::Key_C);
                break;
        }
    }

private Q_SLOTS:
    // The files are named f0000.txt to f1499.txt and hold i % 7 bytes each. The four-digit zero
    // padding makes name order match number order, which the sort check relies on.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QDir(m_root.path()).mkdir("many");
        m_many = m_root.filePath("many");
        for (int i = 0; i < 1500; ++i) {
            MakeFile(m_many + QStringLiteral("/f%1.txt").arg(i, 4, 10, QLatin1Char('0')),
                     QByteArray(i % 7, 'x'));
        }
    }

    // PanesState is a shared instance. Resetting it before each data row keeps one row's state out
    // of the next.
    void init() { PanesState::Instance().Reset(); }

    // Nine inputs, each sent to the running pane and to the other one, under both a listing and a
    // sort: 36 rows in all.
    void inputDuringAJobIsRefused_data() {
        QTest::addColumn<Job>("job");
        QTest::addColumn<Input>("input");
        QTest::addColumn<bool>("onTheOtherPane");
        const struct {
            const char* name;
            Input input;
        } inputs[] = {
            {"header click", Input::HeaderClick},
            {"right click, Rafraîchir", Input::RightClickRefresh},
            {"wheel on the rows", Input::WheelOnRows},
            {"wheel on the header", Input::WheelOnHeader},
            {"wheel on the scroll bar", Input::WheelOnScrollBar},
            {"double click", Input::DoubleClick},
            {"F5", Input::KeyF5},
            {"Enter", Input::KeyEnter},
            {"C", Input::KeyCheck},
        };
        for (const auto& in : inputs) {
            for (const bool other : {false, true}) {
                const char* where = other ? "other pane" : "same pane";
                QTest::addRow("listing, %s, %s", in.name, where)
                    << Job::Listing << in.input << other;
                QTest::addRow("sort, %s, %s", in.name, where) << Job::Sort << in.input << other;
            }
        }
    }
    void inputDuringAJobIsRefused() {
        QFETCH(Job, job);
        QFETCH(Input, input);
        QFETCH(bool, onTheOtherPane);
        // Both panes are listed first, so a sort has 1500 rows to work on and both grids start
        // from known contents.
        PaneFixture f;
        PaneFixture::List(*f.top, m_many);
        PaneFixture::List(*f.bottom, m_many);
        // The bottom pane always runs the job; target is either that pane or the top one.
        FilePane& runner = *f.bottom;
        FilePane& target = onTheOtherPane ? *f.top : *f.bottom;
        QCOMPARE(target.Grid().RowData(0), 1500);

        int listings = 0;
        for (FilePane* p : {f.top.get(), f.bottom.get()})
            connect(p, &FilePane::ListingEnded, this, [&listings] { ++listings; });
        bool injected = false;
        bool menuShown = false;
        int mostJobs = 0;
        int topRowBefore = 0;
        int topRowAfter = 0;
        int checkedAfter = -1;
        // The hook runs at each yield of the job and records the most jobs running at once. At the
        // first yield only, it sends the input and notes TopRow and CheckedCount around it.
        f.fakes.yield.onYield = [&] {
            mostJobs = std::max(mostJobs, f.pair.JobsRunning());
            if (injected)
                return;
            injected = true;
            topRowBefore = target.MSHFlexGrid->TopRow();
            Inject(input, target, menuShown);
            topRowAfter = target.MSHFlexGrid->TopRow();
            checkedAfter = target.CheckedCount;
            mostJobs = std::max(mostJobs, f.pair.JobsRunning());
        };

        // A listing job lists the same folder again in the runner. A sort job is a click on the
        // name column's header.
        if (job == Job::Listing) {
            PaneFixture::List(runner, m_many);
        } else {
            QTest::mouseClick(runner.MSHFlexGrid->horizontalHeader()->viewport(), Qt::LeftButton,
                              {}, HeaderCenter(runner.MSHFlexGrid, colName));
        }
        // The hook is cleared before queued events are flushed, so they run without injecting or
        // recording anything.
        f.fakes.yield.onYield = nullptr;
        QCoreApplication::processEvents();

        QVERIFY(injected);
        // One job at every yield: the input started no second job inside the first.
        QCOMPARE(mostJobs, 1);
        // The listing job ends once, and a sort ends no listing. Any other count means the input
        // started a listing of its own.
        QCOMPARE(listings, job == Job::Listing ? 1 : 0);
        QVERIFY(!menuShown);
        QCOMPARE(topRowAfter, topRowBefore);
        // Nothing got checked. Because checkedAfter starts at -1, this also shows that the
        // injection recorded its values.
        QCOMPARE(checkedAfter, 0);
        QVERIFY(f.fakes.opener.opened.isEmpty());
        QCOMPARE(f.pair.JobsRunning(), 0);
        QCOMPARE(runner.Grid().RowData(0), 1500);
        QCOMPARE(target.Grid().RowData(0), 1500);
        // No second sort: only the sort of the job (if any) drew its arrow, and
        // its rows are in order.
        for (FilePane* p : {f.top.get(), f.bottom.get()})
            QCOMPARE(p->Grid().CellPicture(0, colSize) == qint32(kSortPictureUp), false);
        // The sort job clicked the name header once, so the name column shows the up arrow. Its
        // rows must read f0000.txt to f1499.txt in order, row r holding file r - 1.
        if (job == Job::Sort) {
            QCOMPARE(runner.Grid().CellPicture(0, colName), qint32(kSortPictureUp));
            for (int r = 1; r <= 1500; ++r) {
                QCOMPARE(runner.Grid().TextMatrix(r, colName),
                         QStringLiteral("f%1.txt").arg(r - 1, 4, 10, QLatin1Char('0')));
            }
        }
        // Both grids are enabled again once the job is over.
        QVERIFY(runner.MSHFlexGrid->isEnabled());
        QVERIFY(target.MSHFlexGrid->isEnabled());
    }

    // The guard that every command asks: nothing starts while a job runs;
    // commands that start a job or change rows also wait for a transfer, and
    // those that start a job for a side job (the saved list being written).
    void commandsAskTheGuard() {
        // The transfer flag is set by hand, and the side job and the job are begun and ended
        // through the pair, so each state is checked on its own.
        PaneFixture f;
        using K = PanePair::Command;
        QVERIFY(f.pair.MayStart(K::Any));
        QVERIFY(f.pair.MayStart(K::Rows));
        QVERIFY(f.pair.MayStart(K::Job));
        f.pair.gTransferRunning = true;
        QVERIFY(f.pair.MayStart(K::Any));
        QVERIFY(!f.pair.MayStart(K::Rows));
        QVERIFY(!f.pair.MayStart(K::Job));
        f.pair.gTransferRunning = false;
        f.pair.SideJobStarted();
        QVERIFY(f.pair.MayStart(K::Any));
        QVERIFY(f.pair.MayStart(K::Rows));
        QVERIFY(!f.pair.MayStart(K::Job));
        f.pair.SideJobEnded();
        // A running job blocks all three kinds of command, Any included.
        f.pair.JobStarted();
        QVERIFY(!f.pair.MayStart(K::Any));
        QVERIFY(!f.pair.MayStart(K::Rows));
        QVERIFY(!f.pair.MayStart(K::Job));
        // A listing asked for while a job runs does not start.
        int listings = 0;
        connect(f.top.get(), &FilePane::ListingEnded, this, [&listings] { ++listings; });
        PaneFixture::List(*f.top, m_many);
        QCOMPARE(listings, 0);
        // The top pane of a new fixture holds no rows, so a RowData(0) of 0 shows that no listing
        // ran.
        QCOMPARE(f.top->Grid().RowData(0), 0);
        f.pair.JobEnded();
        PaneFixture::List(*f.top, m_many);
        QCOMPARE(listings, 1);
        QCOMPARE(f.top->Grid().RowData(0), 1500);
    }
};

QTEST_MAIN(TestPaneBusy)
#include "test_panebusy.moc"
