/*
 * End-to-end tests of moving rows between the two panes of the real main window. Each test builds
 * a Window over fresh src and dst folders, lists them by typing their paths, selects top rows with
 * the mouse, copies or cuts with Ctrl+C or Ctrl+X, and pastes with Ctrl+V into the bottom grid.
 * The shared pane, file-operation and paste-list state is reset before each window is made, so no
 * test sees another's selection or kept list. All but the first test try to close the window
 * mid-run and check three things: the close is refused, the run ends "Action Annulée", and the
 * window closes afterwards. The close attempt comes from a yield hook, a fake box's ask hook or a
 * timer watching a real message box.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MDITandemo.h"
#include "common/GridModel.h"
#include "fileops/FileOperations.h"
#include "fileops/FileOpsState.h"
#include "fileops/PasteList.h"
#include "fileops/TransferRunner.h"
#include "fileops/frmCopy.h"
#include "fileops/myMsgBox.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeServices;

namespace {

// QVERIFY returns from this helper only, so a failed open marks the test failed while the caller
// goes on.
void MakeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A missing or unreadable file reads as "<missing>", so a comparison against expected contents
// fails and shows why.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sorted, with hidden entries and without "." and "..", so listings compare regardless of
// directory order and stray temporary files show up.
QStringList Files(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

// Grid rows are counted from 1, the model's from 0: row 3 maps to model row 2.
QPoint CellCenter(GridView* v, int row, int col = colName) {
    return v->visualRect(v->model()->index(row - 1, col)).center();
}

// Types a folder into a pane's path box and presses Enter, as a user does.
void TypeFolder(FilePane* pane, const QString& path) {
    // Selecting first makes the typed path replace the one already in the box.
    pane->TxtPath->selectAll();
    QTest::keyClicks(pane->TxtPath, path);
    QTest::keyClick(pane->TxtPath, Qt::Key_Return);
}

// The real main window over two temporary folders on the home file system.
struct Window {
    FakeServices fakes;
    QTemporaryDir programDir;
    // QTemporaryDir fills in the XXXXXX and removes the folder with its contents when the fixture
    // is destroyed.
    QTemporaryDir root{QDir::homePath() + QStringLiteral("/e2e-XXXXXX")};
    QString src;
    QString dst;
    // Held by pointer so the window is made only after the state resets and folders below. As the
    // last member, it is also destroyed before the temporary folders are removed.
    std::unique_ptr<MDITandemo> window;

    explicit Window(Services services) {
        // The singletons outlive windows; without these resets a previous test's panes, transfers
        // or kept list would leak in.
        PanesState::Instance().Reset();
        FileOpsState::Instance().Reset();
        PasteList::Instance().Clear();
        src = root.filePath("src");
        dst = root.filePath("dst");
        QDir().mkpath(src);
        QDir().mkpath(dst);
        // Services come from the caller so a test can swap in a real myMsgBox for the fake.
        window = std::make_unique<MDITandemo>(services, programDir.path());
        window->show();
        window->Form_Load();
    }
    FilePane* top() const { return window->frmTop(); }
    FilePane* bottom() const { return window->frmBottom2(); }
};

}  // namespace

// The real main window driven offscreen: list, select, copy, paste, close.
class TestEndToEndTransfer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void copyRowsToTheOtherPane() {
        FakeServices fakes;
        Window w(fakes.services());
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        MakeFile(w.src + "/one.txt", "first file");
        MakeFile(w.src + "/two été.txt", "second");
        QDir(w.src).mkdir("folder");
        MakeFile(w.src + "/folder/inside.txt", "deep");
        TypeFolder(w.top(), w.src);
        TypeFolder(w.bottom(), w.dst);
        // Two files and one folder, hence three rows.
        QCOMPARE(w.top()->Grid().RowData(0), 3);

        // Select every row with the mouse, copy with Ctrl+C, paste with Ctrl+V.
        GridView* view = w.top()->MSHFlexGrid;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1));
        // A plain click on row 1, then a shift-click on row 3, selects rows 1 to 3.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(view, 3));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(w.bottom()->MSHFlexGrid, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(Files(w.dst), (QStringList{"folder", "one.txt", "two été.txt"}));
        QCOMPARE(Read(w.dst + "/one.txt"), QByteArray("first file"));
        QCOMPARE(Read(w.dst + "/two été.txt"), QByteArray("second"));
        QCOMPARE(Read(w.dst + "/folder/inside.txt"), QByteArray("deep"));
        // A copy leaves the source untouched.
        QCOMPARE(Files(w.src), (QStringList{"folder", "one.txt", "two été.txt"}));
        QVERIFY(w.bottom()->StatusBar1->Panel(4).startsWith("Fichiers Copiés en "));
        QCOMPARE(w.bottom()->Grid().RowData(0), 3);  // listed again

        // The kept list pasted again, this time from the grid menu, into a
        // sub-folder typed into the top pane: nothing is walked twice.
        QDir(w.dst).mkdir("again");
        TypeFolder(w.bottom(), w.dst + "/again");
        w.bottom()->Menu().menuPaste->trigger();
        QCOMPARE(Files(w.dst + "/again"), (QStringList{"folder", "one.txt", "two été.txt"}));
        QCOMPARE(Read(w.dst + "/again/folder/inside.txt"), QByteArray("deep"));
        // With no transfer running, close is accepted.
        QVERIFY(w.window->close());
    }

    void closingDuringACopyCancelsItAndClosesAfterwards() {
        FakeServices fakes;
        Window w(fakes.services());
        // 24 << 20 is 25,165,824 bytes.
        const QByteArray big(24 << 20, 'n');
        MakeFile(w.src + "/big.bin", big);
        MakeFile(w.dst + "/big.bin", "the old one");
        TypeFolder(w.top(), w.src);
        TypeFolder(w.bottom(), w.dst);
        GridView* view = w.top()->MSHFlexGrid;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);

        // The scripted answer agrees to replace the existing destination file.
        fakes.myMsgBox.script = {answerYes};  // replace the old one
        bool closeAsked = false;
        fakes.yield.onYield = [&] {
            // Fires once, at the first yield after the overwrite question was asked while the pair
            // still reports a running transfer.
            if (!closeAsked && w.window->Pair().gTransferRunning && !fakes.myMsgBox.asked.empty()) {
                closeAsked = true;
                QVERIFY(!w.window->close());  // refused while the transfer runs
            }
        };
        QTest::keyClick(w.bottom()->MSHFlexGrid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(closeAsked);
        QCOMPARE(w.bottom()->StatusBar1->Panel(4), QStringLiteral("Action Annulée"));
        // No half-written file: the old destination stays whole, nothing else.
        QCOMPARE(Read(w.dst + "/big.bin"), QByteArray("the old one"));
        // Only the old file remains, so no partial or temporary copy was left behind.
        QCOMPARE(Files(w.dst), QStringList{"big.bin"});
        QCOMPARE(Read(w.src + "/big.bin").size(), big.size());
        // Polled, since the window closes only once the cancelled run has finished.
        QTRY_VERIFY(!w.window->isVisible());
        QVERIFY(!w.window->Pair().gTransferRunning);
    }

    // Closed while the overwrite question waits: the question ends as
    // "Annuler" through its seam, the run ends cancelled, the window closes.
    void closingWhileTheQuestionWaitsEndsIt() {
        FakeServices fakes;
        Window w(fakes.services());
        MakeFile(w.src + "/a.txt", "new");
        MakeFile(w.dst + "/a.txt", "old");
        TypeFolder(w.top(), w.src);
        TypeFolder(w.bottom(), w.dst);
        GridView* view = w.top()->MSHFlexGrid;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        fakes.myMsgBox.script = {answerYes};  // what the user would have answered
        // The close is tried from inside the question itself; the fake then counts one abort
        // instead of giving its scripted answer.
        fakes.myMsgBox.onAsk = [&] { QVERIFY(!w.window->close()); };
        QTest::keyClick(w.bottom()->MSHFlexGrid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fakes.myMsgBox.aborted, 1);
        QCOMPARE(w.bottom()->StatusBar1->Panel(4), QStringLiteral("Action Annulée"));
        QCOMPARE(Read(w.dst + "/a.txt"), QByteArray("old"));
        QTRY_VERIFY(!w.window->isVisible());
    }

    void closingDuringAFolderWalkStopsItAndClosesAfterwards() {
        FakeServices fakes;
        Window w(fakes.services());
        QDir(w.src).mkdir("many");
        // Enough files that the folder walk yields many times before it would finish.
        for (int i = 0; i < 300; ++i)
            MakeFile(w.src + QStringLiteral("/many/f%1.txt").arg(i), "x");
        TypeFolder(w.top(), w.src);
        TypeFolder(w.bottom(), w.dst);
        GridView* view = w.top()->MSHFlexGrid;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        frmCopy& progress = w.window->FileOps()->Transfers().ProgressWindow();
        int walkYields = 0;
        fakes.yield.onYield = [&] {
            // Only yields made while the progress window reports the folder search are counted.
            if (!progress.labFile->text().startsWith("Recherche des fichiers dans le dossier :"))
                return;
            if (++walkYields == 10)
                QVERIFY(!w.window->close());
        };
        QTest::keyClick(w.bottom()->MSHFlexGrid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(walkYields >= 10);
        // With 300 files, fewer than 300 search yields means the walk stopped after the close.
        QVERIFY(walkYields < 300);  // the walk stopped early
        QCOMPARE(w.bottom()->StatusBar1->Panel(4), QStringLiteral("Action Annulée"));
        // An empty list also holds when the folder was never created, since entryList of a missing
        // folder is empty.
        QCOMPARE(Files(w.dst + "/many"), QStringList{});
        QTRY_VERIFY(!w.window->isVisible());
    }

    void closingDuringAQuestionAnswersAnnulerAndClosesAfterwards() {
        FakeServices fakes;
        // A real box, so the question is a visible widget the timer can find and inspect.
        myMsgBox box;
        Window w(
            Services{fakes.questions, fakes.clock, fakes.yield, fakes.opener, fakes.launcher, box});
        MakeFile(w.src + "/a.txt", "new");
        MakeFile(w.src + "/b.txt", "bee");
        MakeFile(w.dst + "/a.txt", "old");
        TypeFolder(w.top(), w.src);
        TypeFolder(w.bottom(), w.dst);
        GridView* view = w.top()->MSHFlexGrid;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(view, 2));
        // Ctrl+X cuts, so the paste moves the files rather than copying them.
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);

        bool closeAsked = false;
        QTimer poll;
        poll.setInterval(10);
        // Checks every 10 ms while the paste, blocked in the modal question, keeps the event loop
        // running.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!closeAsked && box.isVisible()) {
                closeAsked = true;
                QVERIFY(box.labMess->text().startsWith("Voulez-vous remplacer le fichier\na.txt"));
                QVERIFY(!w.window->close());
            }
        });
        poll.start();
        QTest::keyClick(w.bottom()->MSHFlexGrid, Qt::Key_V, Qt::ControlModifier);
        // The paste returns only after the run has ended, so polling can stop here.
        poll.stop();
        QVERIFY(closeAsked);
        QVERIFY(!box.isVisible());
        QCOMPARE(w.bottom()->StatusBar1->Panel(4), QStringLiteral("Action Annulée"));
        QCOMPARE(Read(w.dst + "/a.txt"), QByteArray("old"));
        QVERIFY(QFile::exists(w.src + "/a.txt"));
        // b.txt, if it came first, was moved whole before the question.
        QVERIFY(QFile::exists(w.src + "/b.txt") != QFile::exists(w.dst + "/b.txt"));
        QTRY_VERIFY(!w.window->isVisible());
    }
};

QTEST_MAIN(TestEndToEndTransfer)
#include "test_endtoend_transfer.moc"
