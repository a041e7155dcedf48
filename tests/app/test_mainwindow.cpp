/*
 * Drives the real main window through WindowFixture, whose fakes record question boxes, launched
 * processes and yields, to check its caption, start-up state, size rules and closing. Each test
 * builds its own fixture and calls Start() before reading the panes. The closing tests hook the
 * fake yield so that close() is asked from inside a running listing, sort or replace. They then
 * check that the close was refused, that the job stopped at a consistent point, and that the
 * window hides once the job has unwound.
 */
#include <QHeaderView>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "WindowFixture.h"
#include "app/MDITandemo.h"
#include "app/UpdateCheck.h"
#include "common/GridModel.h"
#include "common/Twips.h"
#include "fileops/FileOpsState.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"
#include "panes/ToolsFrame.h"
#include "support/Fakes.h"
#include "tools/FindReplaceTools.h"
#include "tools/ToolsFramePairs.h"

using namespace tandemo;
using tandemo::test::WindowFixture;

class TestMainWindow : public QObject {
    Q_OBJECT

    using Window = WindowFixture;

private Q_SLOTS:
    // Set once before any slot runs, so every window built below formats its texts in French.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void captionCarriesTheVersion() {
        Window w;
        // The three version macros fill the title in major.minor.patch order; 1, 2 and 3 would
        // give "Tandemo - v1.2.3".
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Tandemo - v%1.%2.%3")
                                             .arg(TANDEMO_VERSION_MAJOR)
                                             .arg(TANDEMO_VERSION_MINOR)
                                             .arg(TANDEMO_VERSION_PATCH));
    }

    void startUpPlacesBothPanesAndListsNothing() {
        Window w;
        // The panes are read only after Start(), which places them inside the two assistant
        // containers.
        w.Start();
        QVERIFY(w.window.frmTop());
        QVERIFY(w.window.frmBottom2());
        QCOMPARE(w.window.frmTop()->parentWidget(), w.window.VokMDIAssistant1);
        QCOMPARE(w.window.frmBottom2()->parentWidget(), w.window.VokMDIAssistant2);
        QVERIFY(!w.window.frmTop()->isHidden());
        // RowData(0) holds the count of listed rows, so 0 means nothing was listed at start-up.
        QCOMPARE(w.window.frmTop()->Grid().RowData(0), 0);
        QCOMPARE(w.window.frmBottom2()->txtfiltre->text(), QStringLiteral("*.*"));
        QVERIFY(!PanesState::Instance().gPaneListed[0]);
        // Start-up must raise no question box.
        QVERIFY(w.fakes.questions.asked.empty());
    }

    void containersKeepTheirProportions_data() {
        QTest::addColumn<int>("heightTwips");
        // One row at the minimum height and one well above it, so the proportions are checked at
        // both ends.
        QTest::newRow("minimum") << MDITandemo::kMinHeightTwips;
        QTest::newRow("tall") << 12000;
    }
    void containersKeepTheirProportions() {
        QFETCH(int, heightTwips);
        Window w;
        w.Start();
        w.window.resize(TwipsToPx(9000), TwipsToPx(heightTwips));
        // Proportions are taken from the outer frame height, converted back to twips.
        const int outer = PxToTwips(w.window.frameGeometry().height());
        const int top = w.window.VokMDIAssistant1->height();
        const int bottom = w.window.VokMDIAssistant2->height();
        // Top gets 65 % of the outer height less 500 twips, bottom 35 %; for an outer 12000 twips
        // that is TwipsToPx(7300) and TwipsToPx(4200), and the 1 px slack absorbs twips-to-pixel
        // rounding.
        QVERIFY(qAbs(top - TwipsToPx(int(0.65 * outer) - 500)) <= 1);
        QVERIFY(qAbs(bottom - TwipsToPx(int(0.35 * outer))) <= 1);
        QCOMPARE(w.window.VokMDIAssistant1->y(), 0);
        // geometry().bottom() is inclusive, so the bottom container must end on the last pixel
        // row, height() - 1.
        QCOMPARE(w.window.VokMDIAssistant2->geometry().bottom(), w.window.height() - 1);
        QCOMPARE(w.window.VokMDIAssistant1->width(), w.window.width());
        QCOMPARE(w.window.frmTop()->size(), w.window.VokMDIAssistant1->size());
        QCOMPARE(w.window.frmBottom2()->size(), w.window.VokMDIAssistant2->size());
    }

    void shrinkingSnapsBackToTheMinimum() {
        Window w;
        w.Start();
        // 50 by 50 pixels is below both minimums; the window must end exactly at the minimum twips
        // converted to pixels.
        w.window.resize(50, 50);
        QCOMPARE(w.window.width(), TwipsToPx(MDITandemo::kMinWidthTwips));
        QCOMPARE(w.window.height(), TwipsToPx(MDITandemo::kMinHeightTwips));
    }

    // The minimum size is only a hint that a window manager may ignore: the
    // window puts itself back to it when it is made smaller all the same.
    void resizeBelowTheHintSnapsBack() {
        Window w;
        w.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QWindow* handle = w.window.windowHandle();
        QVERIFY(handle);
        handle->setMinimumSize(QSize(1, 1));  // as a window manager that ignores it
        handle->resize(120, 90);
        // QTRY_COMPARE polls the event loop until the window has handled the native resize and put
        // itself back.
        QTRY_COMPARE(w.window.width(), TwipsToPx(MDITandemo::kMinWidthTwips));
        QTRY_COMPARE(w.window.height(), TwipsToPx(MDITandemo::kMinHeightTwips));
        // The top pane follows the restored width.
        QCOMPARE(w.window.frmTop()->width(), w.window.width());
    }

    void startUpRunsTheUpdateCheckOnce() {
        Window w;
        // An empty file under the updater's name, made executable by its owner, is enough for
        // Start() to run the check.
        const QString updater = w.programDir.filePath(UpdateCheck::kUpdaterName);
        {
            QFile f(updater);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile::setPermissions(updater, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        w.Start();
        // Exactly one launch through the fake launcher, and the date file written beside the
        // updater.
        QCOMPARE(w.fakes.launcher.started.size(), size_t(1));
        QVERIFY(QFile::exists(w.programDir.filePath(UpdateCheck::kDateFileName)));
    }

    void closingDuringAListingStopsItAndClosesAfterwards() {
        Window w;
        w.Start();
        QTemporaryDir dir;
        // 300 files give the listing enough yields to reach the tenth one while it is still
        // running.
        for (int i = 0; i < 300; ++i) {
            QFile f(dir.filePath(QString("f%1").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FilePane* top = w.window.frmTop();
        bool closeAsked = false;
        w.fakes.yield.onYield = [&] {
            // close() is asked at the tenth yield only; closeAsked keeps later yields from asking
            // again.
            if (!closeAsked && w.fakes.yield.count == 10) {
                closeAsked = true;
                QVERIFY(!w.window.close());  // refused while the listing runs
            }
        };
        top->TxtPath->setText(dir.path());
        // Rechercher() runs the whole listing before returning, so the hook has fired by the next
        // line.
        top->Rechercher();
        QVERIFY(closeAsked);
        // Panel 2 tells that the listing was stopped.
        QVERIFY(top->StatusBar1->Panel(2).startsWith(QStringLiteral("Recherche STOPPEE à ")));
        QCOMPARE(top->Grid().Rows(), top->Grid().RowData(0) + 2);
        // The close takes effect only after the listing has unwound, so it is awaited with
        // QTRY_VERIFY.
        QTRY_VERIFY(!w.window.isVisible());
    }

    void closingDuringASortStopsItAndClosesAfterwards() {
        Window w;
        w.Start();
        QTemporaryDir dir;
        for (int i = 0; i < 1500; ++i) {
            // Names padded to four digits sort by name as by number, f0009 before f0010.
            QFile f(dir.filePath(QString("f%1").arg(i, 4, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FilePane* bottom = w.window.frmBottom2();
        bottom->TxtPath->setText(dir.path());
        bottom->Rechercher();
        GridModel& grid = bottom->Grid();
        // The whole folder is listed before the hook is set, so the first yield it sees comes from
        // the sort.
        QCOMPARE(grid.RowData(0), 1500);
        const QString first = grid.TextMatrix(1, colName);
        bool closeAsked = false;
        w.fakes.yield.onYield = [&] {
            if (!closeAsked) {
                closeAsked = true;
                QVERIFY(!w.window.close());  // refused while the sort runs
            }
        };
        QHeaderView* header = bottom->MSHFlexGrid->horizontalHeader();
        // The click lands 10 pixels inside the name column's header, halfway down, which starts
        // the sort on that column.
        const QPoint at(header->sectionViewportPosition(colName) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(closeAsked);
        // Stopped: the rows kept their order and no arrow shows.
        QCOMPARE(grid.TextMatrix(1, colName), first);
        // kNoPicture in the header cell means no sort arrow.
        QCOMPARE(grid.CellPicture(0, colName), kNoPicture);
        // StopRequested must be cleared after the stop, or the next job would stop at once.
        QVERIFY(!bottom->StopRequested);
        QTRY_VERIFY(!w.window.isVisible());
    }

    // Closed in the middle of a replace: the file being replaced is finished,
    // the run stops at the next multiple of five rows, every file is either
    // as it was or fully replaced with its backup, and the window closes.
    void closingDuringAReplaceStopsItAndClosesAfterwards() {
        Window w;
        w.Start();
        QTemporaryDir dir;
        for (int i = 0; i < 12; ++i) {
            // Twelve files, f00.txt to f11.txt, each holding the five bytes "a A a".
            QFile f(dir.filePath(QString("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("a A a") == 5);
        }
        FilePane* top = w.window.frmTop();
        top->TxtPath->setText(dir.path());
        top->Rechercher();
        ToolsFrame* tools = top->FrameReplace;
        // The case-ignoring marker makes both "a" and "A" match, so a replaced file reads "b b b".
        tools->cmbReplace[0]->setItemText(0, QStringLiteral("[#ignore casse#]a"));
        tools->cmbReplace[1]->setItemText(0, QStringLiteral("b"));
        // The combo texts were set directly, so the replace buttons are refreshed by hand.
        w.window.TextTools()->Pairs().UpdateReplaceButtons();
        w.fakes.questions.script = {MsgAnswer::Yes};  // check the found files
        tools->cmdViewReplace->click();
        // Viewing the replace with the found files checked is what enables the replace-in-file
        // button.
        QVERIFY(tools->cmdReplaceInFile->isEnabled());
        bool closeAsked = false;
        w.fakes.yield.onYield = [&] {
            if (!closeAsked) {
                closeAsked = true;
                QVERIFY(!w.window.close());  // refused while the replace runs
            }
        };
        tools->cmdReplaceInFile->click();
        QVERIFY(closeAsked);
        int replaced = 0;
        // Only the files of the folder itself are read; backups sit under Sauvegarde0.
        const QStringList names = QDir(dir.path()).entryList({"f*.txt"}, QDir::Files);
        QCOMPARE(names.size(), 12);
        for (const QString& name : names) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            QFile backup(dir.filePath("Sauvegarde0/" + name));
            if (content == "b b b") {
                ++replaced;
                QVERIFY(backup.open(QIODevice::ReadOnly));
                QCOMPARE(backup.readAll(), QByteArray("a A a"));
            } else {
                QCOMPARE(content, QByteArray("a A a"));
                QVERIFY(!backup.exists());
            }
        }
        // Exactly four files end replaced for this stop point.
        QCOMPARE(replaced, 4);
        // Twelve entries, hidden ones included: no temporary file is left beside the originals,
        // and the backup folder is not counted as a file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 12);
        QTRY_VERIFY(!w.window.isVisible());
    }

    void closingWhenIdleClosesAtOnce() {
        Window w;
        w.Start();
        // When idle, close() succeeds and the window hides at once, with no waiting.
        QVERIFY(w.window.close());
        QVERIFY(!w.window.isVisible());
    }
};

// QTEST_MAIN creates the application the windows need; the moc include is needed because the
// Q_OBJECT class sits in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
