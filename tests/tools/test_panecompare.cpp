/*
 * Exercises PaneCompare, which is attached to the top pane of a PaneFixture pair and handles the
 * cmdCmp and cmdDouble (Doublons) buttons of its tools frame. Each test lists real temporary
 * folders or fills the grids directly, clicks a button or calls a handler, then checks the marked
 * names, the status-bar panels and the checked counts. It also checks the questions recorded by
 * the fixture's fake message boxes. After each run, Ready checks that both panes are idle again,
 * so every path through a comparison, stop and refusal included, must restore the stop button, the
 * grids, the progress bar and the pair's busy flag.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <QtTest>

#include "CompareFixture.h"
#include "common/FileNames.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/PaneStatusBar.h"
#include "panes/StatePicture.h"
#include "panes/ToolsFrame.h"
#include "support/PaneFixture.h"
#include "tools/PaneCompare.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Creates the folder and its parents, then one file holding x for each name; a failing QVERIFY in
// this void helper returns only from the helper.
void MakeFiles(const QString& folder, const QStringList& names) {
    QVERIFY(QDir().mkpath(folder));
    for (const QString& name : names) {
        MakeFile(folder + "/" + name, "x");
    }
}

// True when nothing shows a comparison still running: the stop button is hidden, cmdCmp is shown,
// both grids are enabled, the progress bar is hidden and the pair is not busy.
bool Ready(PaneFixture& f) {
    return f.bottom->cmdStop->isHidden() && !f.top->FrameReplace->cmdCmp->isHidden() &&
           f.top->MSHFlexGrid->isEnabled() && f.bottom->MSHFlexGrid->isEnabled() &&
           f.top->VokProgressBar1->isHidden() && !f.pair.Busy();
}

// The title the same-folder warning must carry; letterCaseGivesNoWarning checks that no box uses
// it.
const QString kWarningTitle = "Tamdemo : comparer des répertoires : ATTENTION !";

}  // namespace

class TestPaneCompare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void compareMarksBothPanes() {
        QTemporaryDir dir;
        MakeFiles(dir.path() + "/haut", {"a.txt", "B.txt", "c.txt"});
        MakeFiles(dir.path() + "/bas", {"A.TXT", "c.txt", "d.txt"});
        PaneFixture f;
        PaneCompare compare(*f.top);
        PaneFixture::List(*f.top, dir.path() + "/haut");
        PaneFixture::List(*f.bottom, dir.path() + "/bas");
        // Questions asked while listing are cleared, so only those raised by the comparison are
        // counted.
        f.fakes.questions.asked.clear();
        // Panel 2 is given a stale text, so the test can see the comparison replace it with its
        // timing.
        f.top->StatusBar1->SetPanel(2, "x");
        QTest::mouseClick(f.top->FrameReplace->cmdCmp, Qt::LeftButton);

        // Names match whatever their letter case (a.txt with A.TXT), but B.txt has no twin in the
        // bottom pane and d.txt none in the top pane.
        QCOMPARE(Marked(f.top->Grid()), (QStringList{"a.txt", "c.txt"}));
        QCOMPARE(Marked(f.bottom->Grid()), (QStringList{"A.TXT", "c.txt"}));
        for (FilePane* pane : {f.top.get(), f.bottom.get()}) {
            QCOMPARE(pane->StatusBar1->Panel(4), "2 fichier(s) identique(s) ");
            QCOMPARE(pane->CheckedCount, 2);
            // The state pictures show the marks (checked and found).
            const GridModel& grid = pane->Grid();
            // Each of the three listed rows, counted from 1, must show the picture that
            // StatePictureNumber gives for its flags.
            for (int r = 1; r <= 3; ++r) {
                QCOMPARE(grid.CellPicture(r, colState), StatePictureNumber(grid.RowData(r)));
            }
        }
        QVERIFY(f.top->StatusBar1->Panel(2).startsWith("Recherche terminée en "));
        // No warning; each sort shows its notice.
        QCOMPARE(int(f.fakes.questions.asked.size()), 2);
        QVERIFY(Ready(f));
        QVERIFY(!f.bottom->StopRequested);
        // The counts match the rows: unchecking all rows leaves 0, never less.
        f.top->GridPictures()->menuUnChkAll_Click();
        QCOMPARE(f.top->CheckedCount, 0);
        QVERIFY(Marked(f.top->Grid()).isEmpty());
    }

    // Both path boxes hold the same text: the warning, answered both ways.
    void sameFolderWarning_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No does nothing") << false;
        QTest::newRow("Yes compares") << true;
    }
    void sameFolderWarning() {
        QFETCH(bool, yes);
        QTemporaryDir dir;
        MakeFiles(dir.path() + "/d", {"a", "b", "c"});
        PaneFixture f;
        PaneCompare compare(*f.top);
        PaneFixture::List(*f.top, dir.path() + "/d");
        PaneFixture::List(*f.bottom, dir.path() + "/d");
        f.top->StatusBar1->SetPanel(4, "avant");
        f.fakes.questions.asked.clear();
        // The fake gives this row's answer to the first question asked.
        f.fakes.questions.script = {yes ? MsgAnswer::Yes : MsgAnswer::No};
        QTest::mouseClick(f.top->FrameReplace->cmdCmp, Qt::LeftButton);

        const auto& asked = f.fakes.questions.asked;
        QVERIFY(!asked.empty());
        QCOMPARE(asked[0].title, kWarningTitle);
        QCOMPARE(asked[0].text,
                 "Vous allez comparer au sein d'un même réperoire !\r\n"
                 "Cela semble risqué et inutile.\r\n\r\n"
                 "Etes-vous sûr(e) de vouloir continuer ?");
        QCOMPARE(asked[0].buttons, MsgButtons::YesNo);
        QCOMPARE(asked[0].icon, MsgIcon::Exclamation);
        if (yes) {
            // Each name meets its twin.
            QCOMPARE(Marked(f.top->Grid()).size(), 3);
            QCOMPARE(Marked(f.bottom->Grid()).size(), 3);
            QCOMPARE(f.top->StatusBar1->Panel(4), "3 fichier(s) identique(s) ");
        } else {
            // Answering No asks nothing more, marks nothing and leaves panel 4 with its old text.
            QCOMPARE(int(asked.size()), 1);
            QVERIFY(Marked(f.top->Grid()).isEmpty());
            QCOMPARE(f.top->StatusBar1->Panel(4), "avant");
        }
        QVERIFY(Ready(f));
    }

    // The path texts compare exactly: another letter case gives no warning.
    void letterCaseGivesNoWarning() {
        QTemporaryDir dir;
        MakeFiles(dir.path() + "/Data", {"a"});
        MakeFiles(dir.path() + "/data", {"a"});
        PaneFixture f;
        PaneCompare compare(*f.top);
        PaneFixture::List(*f.top, dir.path() + "/Data");
        PaneFixture::List(*f.bottom, dir.path() + "/data");
        f.fakes.questions.asked.clear();
        QTest::mouseClick(f.top->FrameReplace->cmdCmp, Qt::LeftButton);
        for (const auto& box : f.fakes.questions.asked) {
            QVERIFY(box.title != kWarningTitle);
        }
        QCOMPARE(Marked(f.top->Grid()), QStringList{"a"});
    }

    // "Date-heure" is read from the tools frame.
    void dateOption() {
        QTemporaryDir dir;
        MakeFiles(dir.path() + "/h", {"a", "b"});
        MakeFiles(dir.path() + "/b", {"a", "b"});
        // Sets both the access and the modification time of b/a to a fixed past second, so only a
        // differs in date between the two folders.
        const struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, EncodeFileName(dir.path() + "/b/a").constData(), old, 0), 0);
        PaneFixture f;
        PaneCompare compare(*f.top);
        PaneFixture::List(*f.top, dir.path() + "/h");
        PaneFixture::List(*f.bottom, dir.path() + "/b");
        f.top->FrameReplace->chkCmpDate->setChecked(true);
        QTest::mouseClick(f.top->FrameReplace->cmdCmp, Qt::LeftButton);
        // With the date option on, only b, whose times agree, is marked.
        QCOMPARE(Marked(f.top->Grid()), QStringList{"b"});
        QCOMPARE(f.bottom->StatusBar1->Panel(4), "1 fichier(s) identique(s) ");
    }

    // "Doublons": x.txt in three folders of the top pane's sub-folder listing.
    void duplicatesButton() {
        QTemporaryDir dir;
        for (const char* sub : {"/t/1", "/t/2", "/t/3"}) {
            MakeFiles(dir.path() + sub, {"x.txt"});
        }
        MakeFiles(dir.path() + "/t/3", {"y.txt"});
        MakeFiles(dir.path() + "/o", {"x.txt"});
        PaneFixture f;
        PaneCompare compare(*f.top);
        // chkSubDir makes the top listing include the three sub-folders, so x.txt appears three
        // times in one pane.
        f.top->chkSubDir->setChecked(true);
        PaneFixture::List(*f.top, dir.path() + "/t");
        PaneFixture::List(*f.bottom, dir.path() + "/o");
        // The bottom pane's only row is checked beforehand, so the test can see whether Doublons
        // changes that pane's marks.
        f.bottom->Grid().SetRowData(1, rdChecked);
        f.fakes.questions.asked.clear();
        QTest::mouseClick(f.top->FrameReplace->cmdDouble, Qt::LeftButton);
        // Two of the three x.txt rows are marked; y.txt, present once, is not.
        QCOMPARE(Marked(f.top->Grid()), (QStringList{"x.txt", "x.txt"}));
        QCOMPARE(f.top->StatusBar1->Panel(4), "2 fichier(s) identique(s) ");
        QCOMPARE(f.bottom->StatusBar1->Panel(4), "2 fichier(s) identique(s) ");
        // rdPainted is masked off, so only the bottom row's other flags are compared, and they
        // must be exactly rdChecked.
        QCOMPARE(f.bottom->Grid().RowData(1) & ~qint32(rdPainted), qint32(rdChecked));
        QCOMPARE(f.bottom->CheckedCount, 1);
        QCOMPARE(int(f.fakes.questions.asked.size()), 1);  // the one sort's notice
        QVERIFY(Ready(f));
    }

    // Stop pressed during a sort: nothing marked, "stoppée", the panes ready.
    void stopDuringTheSort() {
        PaneFixture f;
        PaneCompare compare(*f.top);
        QStringList names;
        // 3000 names in a scrambled order: 7919 shares no factor with 3000, so i * 7919 % 3000
        // gives each of 0 to 2999 once, and the sort has real work to do.
        for (int i = 0; i < 3000; ++i) {
            names << QStringLiteral("f%1").arg(i * 7919 % 3000);
        }
        FillGrid(f.top->Grid(), Names(names));
        FillGrid(f.bottom->Grid(), Names(names));
        // Different path texts keep the same-folder warning from appearing.
        f.top->TxtPath->setText("/haut");
        f.bottom->TxtPath->setText("/bas");
        bool stopShown = false;
        // Stop is clicked from inside an event yield, only once the tools frame shows "classement"
        // and the bottom pane's stop button is visible.
        f.fakes.yield.onYield = [&] {
            if (f.top->FrameReplace->labMessage->text() == "classement" &&
                !f.bottom->cmdStop->isHidden()) {
                stopShown = true;
                QTest::mouseClick(f.bottom->cmdStop, Qt::LeftButton);
            }
        };
        QTest::mouseClick(f.top->FrameReplace->cmdCmp, Qt::LeftButton);
        // Cleared before the checks, so no later yield clicks Stop again.
        f.fakes.yield.onYield = nullptr;
        QVERIFY(stopShown);
        QVERIFY(Marked(f.top->Grid()).isEmpty());
        QVERIFY(Marked(f.bottom->Grid()).isEmpty());
        QVERIFY(f.top->StatusBar1->Panel(2).startsWith("Recherche stoppée à "));
        QCOMPARE(f.top->StatusBar1->Panel(4), "0 fichier(s) identique(s) ");
        // The stop request is used up: the flag is false again once the comparison has returned.
        QVERIFY(!f.bottom->StopRequested);
        QVERIFY(Ready(f));
    }

    // Neither button acts while a transfer runs.
    void nothingDuringATransfer() {
        PaneFixture f;
        PaneCompare compare(*f.top);
        FillGrid(f.top->Grid(), Names({"a"}));
        FillGrid(f.bottom->Grid(), Names({"a"}));
        // While the pair's transfer flag is set, both handlers are called directly and must
        // neither ask anything nor mark a row.
        f.pair.gTransferRunning = true;
        compare.cmdCmp_Click();
        compare.cmdDouble_Click();
        f.pair.gTransferRunning = false;
        QVERIFY(f.fakes.questions.asked.empty());
        QVERIFY(Marked(f.top->Grid()).isEmpty());
    }
};

// QTEST_MAIN gives the full QApplication that the panes' widgets need.
QTEST_MAIN(TestPaneCompare)
#include "test_panecompare.moc"
