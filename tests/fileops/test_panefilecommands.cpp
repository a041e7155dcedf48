#include <QUrl>
#include <QtTest>

#include "FileOpsFixture.h"
#include "fileops/PaneFileCommands.h"
#include "fileops/TransferRunner.h"
#include "fileops/Trash.h"
#include "fileops/frmCopy.h"
#include "fileops/frmViewPaste.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "panes/ToolsFrame.h"
#include "support/MenuDriver.h"

using namespace tandemo;
using tandemo::test::CellCenter;
using tandemo::test::ChooseInPopup;
using tandemo::test::FileOpsFixture;
using tandemo::test::MakeFile;

namespace {

const QString kInvalid = QStringLiteral(
    "Répertoire de destination non valide\n\nLes fichiers n'ont pas été copiés ou déplacés.");

PasteList& List() {
    return PasteList::Instance();
}

}  // namespace

// The copy, cut, delete and paste commands of the panes, driven through the
// grid menu and the key table over real temporary folders.
class TestPaneFileCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void copyAndPasteWithTheKeys() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "bravo!");
        f.ListBoth();
        QVERIFY(!f.top->Menu().menuPaste->isEnabled());

        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "b.txt"));
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(List().Items(), (QStringList{"Copy", f.src + "/", "False", "6", "b.txt"}));
        QVERIFY(f.top->Menu().menuPaste->isEnabled());
        QVERIFY(f.bottom->Menu().menuPaste->isEnabled());

        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Read(f.dst + "/b.txt"), QByteArray("bravo!"));
        QCOMPARE(f.Files(f.dst), QStringList{"b.txt"});
        QCOMPARE(f.Files(f.src), (QStringList{"a.txt", "b.txt"}));
        QVERIFY(f.bottom->StatusBar1->Panel(4).startsWith("Fichiers Copiés en "));
        // The pane showing the destination is listed again.
        QCOMPARE(f.Names(f.bottom->Grid()), QStringList{"b.txt"});
        // A copy keeps its list for another paste.
        QCOMPARE(List().Item(plOperation), QStringLiteral("Copy"));
        QVERIFY(f.top->Menu().menuPaste->isEnabled());
        QVERIFY(!f.pair.gTransferRunning);
    }

    // The commands that the file operations attach to the grid menu, chosen
    // as a user does: a right click on a row, then the entries with the mouse.
    void commandsChosenInTheGridMenu() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "bravo");
        f.ListBoth();
        const auto rightClick = [](FilePane& p, int row) {
            return [&p, row] {
                QTest::mouseClick(p.MSHFlexGrid->viewport(), Qt::LeftButton, {},
                                  CellCenter(p.MSHFlexGrid, row));
                QTest::mouseClick(p.MSHFlexGrid->viewport(), Qt::RightButton, {},
                                  CellCenter(p.MSHFlexGrid, row));
            };
        };
        const QStringList copy{"Sélection", "Copier"};
        QCOMPARE(ChooseInPopup(rightClick(*f.top, f.RowOf(f.top->Grid(), "a.txt")), copy), copy);
        QCOMPARE(List().Items(), (QStringList{"Copy", f.src + "/", "False", "5", "a.txt"}));
        const QStringList paste{"Coller"};
        QCOMPARE(ChooseInPopup(rightClick(*f.bottom, 1), paste), paste);
        QCOMPARE(f.Read(f.dst + "/a.txt"), QByteArray("alpha"));

        const QStringList newFolder{"Nouveau", "Dossier"};
        QCOMPARE(ChooseInPopup(rightClick(*f.bottom, 1), newFolder), newFolder);
        QVERIFY(f.Files(f.dst).contains(QStringLiteral("NouveauDossier")));
        QVERIFY(f.bottom->txtSaisie->isVisible());  // its rename box follows
        QTest::keyClick(f.bottom->txtSaisie, Qt::Key_Escape);

        const QStringList trash{"Sélection", "Supprimer"};
        QCOMPARE(ChooseInPopup(rightClick(*f.top, f.RowOf(f.top->Grid(), "b.txt")), trash), trash);
        QCOMPARE(f.Files(f.src), QStringList{"a.txt"});
        // In the trash, whatever number an earlier run left its name.
        const QString info = HomeTrashFolder() + "/info/";
        bool recorded = false;
        for (const QString& name : QDir(info).entryList({"b*.trashinfo"}, QDir::Files)) {
            recorded = recorded ||
                       f.Read(info + name)
                           .contains("\nPath=" + QUrl::toPercentEncoding(f.src + "/b.txt", "/"));
        }
        QVERIFY(recorded);
    }

    // A click on "Pause" or "Annuler" that arrives after a run ended (queued
    // while the run finished) belongs to no run: the next paste starts
    // unpaused, showing "Pause", and copies.
    void buttonsClickedAfterARunDoNotHoldTheNext_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Pause") << "Pause";
        QTest::newRow("Annuler") << "Annuler";
    }
    void buttonsClickedAfterARunDoNotHoldTheNext() {
        QFETCH(QString, button);
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        const QString second = f.root.filePath(QStringLiteral("second"));
        QDir().mkpath(second);
        f.ListBoth();
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "a.txt"));
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Read(f.dst + "/a.txt"), QByteArray("alpha"));

        frmCopy& window = f.ops.Transfers().ProgressWindow();
        QTest::mouseClick(button == "Pause" ? window.cmdPause : window.cmdCancel, Qt::LeftButton);
        QCOMPARE(window.cmdPause->text(), QStringLiteral("Pause"));

        QStringList captions;  // the pause button while the next run yields
        f.fakes.yield.onYield = [&] {
            if (!f.pair.gTransferRunning)
                return;
            captions << window.cmdPause->text();
            if (window.State.Paused)  // held: let it go, so the test ends
                QTest::mouseClick(window.cmdPause, Qt::LeftButton);
        };
        FileOpsFixture::List(*f.bottom, second);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!captions.isEmpty());
        QCOMPARE(captions.filter(QStringLiteral("Reprendre")), QStringList());
        QCOMPARE(f.Read(second + "/a.txt"), QByteArray("alpha"));
        QVERIFY(f.bottom->StatusBar1->Panel(4).startsWith("Fichiers Copiés en "));
    }

    void cutAndPasteMovesAndRelistsBothPanes() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "bravo");
        f.ListBoth();
        // A selection of both rows, made upwards with Shift.
        f.ClickRow(*f.top, 2);
        f.ClickRow(*f.top, 1, Qt::ShiftModifier);
        f.Key(*f.top, Qt::Key_X, Qt::ControlModifier);
        const QStringList rows = {f.top->Grid().TextMatrix(1, colName),
                                  f.top->Grid().TextMatrix(2, colName)};
        QCOMPARE(List().Items().mid(plFirstEntry), rows);  // ascending rows
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.dst), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(f.Files(f.src), QStringList{});
        QCOMPARE(f.Read(f.dst + "/a.txt"), QByteArray("alpha"));
        QVERIFY(f.bottom->StatusBar1->Panel(4).startsWith("Fichiers Déplacés en "));
        QCOMPARE(f.Names(f.top->Grid()), QStringList{});
        QCOMPARE(f.Names(f.bottom->Grid()), (QStringList{"a.txt", "b.txt"}));
        // A move empties the list: "Coller" goes off in both panes.
        QCOMPARE(List().Count(), 0);
        QVERIFY(!f.top->Menu().menuPaste->isEnabled());
        QVERIFY(!f.bottom->Menu().menuPaste->isEnabled());
    }

    void deleteKeyTrashesAndRelistsBothPanes() {
        FileOpsFixture f;
        MakeFile(f.src + "/gone.txt", "bye");
        MakeFile(f.src + "/stays.txt", "hi");
        f.ListBoth();
        MakeFile(f.dst + "/new.txt");  // shows once the bottom pane is listed again
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "gone.txt"));
        // The progress window shows the delete without its destination details.
        frmCopy& window = f.ops.Transfers().ProgressWindow();
        bool seen = false;
        f.fakes.yield.onYield = [&] {
            if (seen || !f.pair.gTransferRunning)
                return;
            seen = true;
            QVERIFY(window.isVisible());
            QCOMPARE(window.windowTitle(), QStringLiteral("Suppression des Fichiers en cours..."));
            QVERIFY(!window.labRootDest->isVisible());
            QVERIFY(!window.VokProgressBarFile->isVisible());
            QVERIFY(!window.labOctets->isVisible());
            QVERIFY(!window.labTemps->isVisible());
            QVERIFY(window.TimerGif->isActive());
        };
        f.Key(*f.top, Qt::Key_Delete);
        QVERIFY(seen);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.TimerGif->isActive());
        QCOMPARE(f.Files(f.src), QStringList{"stays.txt"});
        QCOMPARE(f.Read(HomeTrashFolder() + "/files/gone.txt"), QByteArray("bye"));
        QCOMPARE(f.Names(f.top->Grid()), QStringList{"stays.txt"});
        QCOMPARE(f.Names(f.bottom->Grid()), QStringList{"new.txt"});
        QCOMPARE(List().Count(), 0);
        QVERIFY(f.fakes.myMsgBox.asked.empty());  // a delete asks nothing of a plain file
    }

    void menuEntriesOfAllAndCheckedRows() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "1");
        MakeFile(f.src + "/b.txt", "22");
        QDir(f.src).mkdir("sub");
        MakeFile(f.src + "/sub/c.txt", "333");
        f.ListBoth();
        GridMenu& menu = f.top->Menu();

        menu.menuAllCopy->trigger();
        QCOMPARE(List().EntryCount(), 3);
        f.bottom->Menu().menuPaste->trigger();
        QCOMPARE(f.Files(f.dst), (QStringList{"a.txt", "b.txt", "sub"}));
        QCOMPARE(f.Read(f.dst + "/sub/c.txt"), QByteArray("333"));

        // "Items Cochés" > "Copier" with nothing checked: the head alone, and
        // "Coller" on; pasting it only clears panel 4.
        menu.menuChkCopy->trigger();
        QCOMPARE(List().Items(), (QStringList{"Copy", f.src + "/", "False", "0"}));
        QVERIFY(f.bottom->Menu().menuPaste->isEnabled());
        f.bottom->StatusBar1->SetPanel(4, "avant");
        f.bottom->Menu().menuPaste->trigger();
        QCOMPARE(f.bottom->StatusBar1->Panel(4), QString());

        // Checked rows only.
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "b.txt"));
        f.Key(*f.top, Qt::Key_C);  // C alone checks the row
        menu.menuChkCut->trigger();
        QCOMPARE(List().Items().mid(plFirstEntry), QStringList{"b.txt"});
        QCOMPARE(List().Item(plOperation), QStringLiteral("Cut"));
        menu.menuChkDel->trigger();
        QCOMPARE(f.Files(f.src), (QStringList{"a.txt", "sub"}));
    }

    // Unchecked "Cpy FullPath": the files of a listed folder land directly in
    // the destination; the listed folder itself is still made there.
    void copyFullPathUnchecked() {
        FileOpsFixture f;
        QDir(f.src).mkpath("sub/deeper");
        MakeFile(f.src + "/sub/deeper/c.txt", "c");
        f.ListBoth();
        f.top->FrameReplace->chkCopyFullPath->setChecked(false);
        f.ClickRow(*f.top, 1);
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.dst), (QStringList{"c.txt", "sub"}));
        QCOMPARE(f.Files(f.dst + "/sub"), QStringList{});
        // Checked again: the relative paths are kept.
        f.top->FrameReplace->chkCopyFullPath->setChecked(true);
        QDir(f.dst).mkdir("full");
        FileOpsFixture::List(*f.bottom, f.dst + "/full");
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Read(f.dst + "/full/sub/deeper/c.txt"), QByteArray("c"));
    }

    // Commands that write the list or start a transfer do nothing while the
    // content menus are off (an empty grid), while a transfer runs, or while
    // a job keeps the panes busy.
    void commandsRefuse_data() {
        QTest::addColumn<int>("why");
        QTest::newRow("content menus off") << 0;
        QTest::newRow("transfer running") << 1;
        QTest::newRow("panes busy") << 2;
    }
    void commandsRefuse() {
        QFETCH(int, why);
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);  // a list to paste
        const QStringList before = List().Items();
        f.ClickRow(*f.top, 1);
        if (why == 0)
            f.top->Menu().SetContentMenusEnabled(false);
        if (why == 1)
            f.pair.gTransferRunning = true;
        if (why == 2)
            f.pair.JobStarted();
        f.Key(*f.top, Qt::Key_X, Qt::ControlModifier);
        f.Key(*f.top, Qt::Key_Delete);
        f.top->Menu().menuAllCut->trigger();
        f.top->Menu().menuChkDel->trigger();
        if (why != 0)
            f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(List().Items(), before);
        QCOMPARE(f.Files(f.src), QStringList{"a.txt"});
        QCOMPARE(f.Files(f.dst), QStringList{});
        if (why == 2)
            f.pair.JobEnded();
        f.pair.gTransferRunning = false;
    }

    // "Tout > Supprimer" sends every listed file to the trash.
    void deleteAllFromTheMenu() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        MakeFile(f.src + "/b.txt", "b");
        f.ListBoth();
        GridView* grid = f.top->MSHFlexGrid;
        const QStringList all{"Tout", "Supprimer"};
        QCOMPARE(ChooseInPopup(
                     [&] {
                         QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                                           CellCenter(grid, 1));
                     },
                     all),
                 all);
        QCOMPARE(f.Files(f.src), QStringList{});
        QCOMPARE(f.top->Grid().RowData(0), 0);  // listed again
        const QString info = HomeTrashFolder() + "/info/";
        for (const QString& name : {"a.txt", "b.txt"}) {
            bool recorded = false;
            for (const QString& entry :
                 QDir(info).entryList({name.left(1) + "*.trashinfo"}, QDir::Files)) {
                recorded = recorded || f.Read(info + entry)
                                           .contains("\nPath=" + QUrl::toPercentEncoding(
                                                                     f.src + "/" + name, "/"));
            }
            QVERIFY2(recorded, qPrintable(name));
        }
    }

    // While the saved list is written (a side job), the bottom pane still
    // copies and cuts into the paste list, but pastes and deletes nothing: a
    // transfer would run inside the writing. Once written, it pastes again.
    void whileTheListIsWritten() {
        FileOpsFixture f;
        MakeFile(f.dst + "/b.txt", "b");
        f.ListBoth();
        f.pair.SideJobStarted();
        f.ClickRow(*f.bottom, 1);
        f.Key(*f.bottom, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(List().Items(), (QStringList{"Copy", f.dst + "/", "False", "1", "b.txt"}));
        FileOpsFixture::List(*f.top, f.src);  // the bottom pane's list, pasted above
        f.bottom->TxtPath->setText(f.src);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        f.ClickRow(*f.bottom, 1);
        f.Key(*f.bottom, Qt::Key_Delete);
        QCOMPARE(f.Files(f.src), QStringList{});
        QCOMPARE(f.Files(f.dst), QStringList{"b.txt"});
        // Nor does it list the folder typed in its path box; a check mark
        // still changes. Each refusal is quiet: no question, no message.
        QTest::keyClick(f.bottom->TxtPath, Qt::Key_Return);
        QCOMPARE(f.Names(f.bottom->Grid()), QStringList{"b.txt"});
        f.Key(*f.bottom, Qt::Key_C);
        QCOMPARE(f.bottom->CheckedCount, 1);
        QCOMPARE(f.fakes.questions.asked.size(), size_t(0));
        f.pair.SideJobEnded();
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.src), QStringList{"b.txt"});
    }

    void noSavedSelectionDoesNothing() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        FileOpsFixture::List(*f.top, f.src);
        List().Start(paCopy, "/elsewhere/");
        f.Key(*f.top, Qt::Key_Delete);  // no row clicked since the listing
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(List().Items(), (QStringList{"Copy", "/elsewhere/", "False", "0"}));
        QCOMPARE(f.Files(f.src), QStringList{"a.txt"});
    }

    void pasteNeedsAListedPaneAndAnEnabledEntry() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        FileOpsFixture::List(*f.top, f.src);
        f.ClickRow(*f.top, 1);
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        // The bottom pane was never listed: nothing, without a message.
        f.bottom->TxtPath->setText(f.dst);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.dst), QStringList{});
        QVERIFY(f.fakes.questions.asked.empty());
        // "Coller" off: nothing either.
        FileOpsFixture::List(*f.bottom, f.dst);
        f.bottom->Menu().menuPaste->setEnabled(false);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.dst), QStringList{});
        f.bottom->Menu().menuPaste->setEnabled(true);
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Files(f.dst), QStringList{"a.txt"});
    }

    void cutIntoItsOwnFolderIsRefused_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("listed");  // "" for the source itself
        QTest::newRow("its own folder") << ""
                                        << "";
        QTest::newRow("a listed folder") << "sub"
                                         << "sub";
        QTest::newRow("below a listed folder") << "sub/deeper"
                                               << "sub";
        QTest::newRow("a relative path") << "relative/path"
                                         << "@relative";
    }
    void cutIntoItsOwnFolderIsRefused() {
        QFETCH(QString, destination);
        QFETCH(QString, listed);
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        QDir(f.src).mkpath("sub/deeper");
        f.ListBoth();
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), listed.isEmpty() ? "a.txt" : "sub"));
        f.Key(*f.top, Qt::Key_X, Qt::ControlModifier);
        const QStringList before = List().Items();
        f.bottom->TxtPath->setText(listed == "@relative" ? destination : f.src + "/" + destination);
        f.bottom->StatusBar1->SetPanel(4, "avant");
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].text, kInvalid);
        QCOMPARE(f.fakes.questions.asked[0].title, PaneFileCommands::kPasteRefusedTitle);
        QCOMPARE(f.fakes.questions.asked[0].icon, MsgIcon::Exclamation);
        QCOMPARE(List().Items(), before);
        QCOMPARE(f.bottom->StatusBar1->Panel(4), QStringLiteral("avant"));
        QVERIFY(QFile::exists(f.src + "/a.txt"));
    }

    void viewPasteShowsTheLiveListAndHidesOnClose() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        FileOpsFixture::List(*f.top, f.src);
        f.bottom->Menu().menuViewPaste->trigger();
        frmViewPaste& window = f.ops.Transfers().PasteListWindow();
        QVERIFY(window.isVisible());
        QCOMPARE(window.lstPaste->model()->rowCount(), 0);
        f.ClickRow(*f.top, 1);
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window.lstPaste->model()->rowCount(), 5);
        QCOMPARE(window.lstPaste->model()->index(4, 0).data().toString(), QStringLiteral("a.txt"));
        window.close();
        QVERIFY(!window.isVisible());
        f.top->Menu().menuViewPaste->trigger();
        QVERIFY(window.isVisible());
        QCOMPARE(&f.ops.Transfers().PasteListWindow(), &window);  // one window, kept
    }

    // While a transfer waits on its overwrite question, the panes' commands
    // reach the event loop but do nothing: no second transfer, no delete, no
    // new list.
    void commandsDuringATransferDoNothing() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "new");
        MakeFile(f.src + "/b.txt", "b");
        MakeFile(f.dst + "/a.txt", "old");
        f.ListBoth();
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "a.txt"));
        f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
        const QStringList listed = List().Items();
        bool asked = false;
        f.fakes.myMsgBox.onAsk = [&] {
            asked = true;
            QVERIFY(f.pair.gTransferRunning);
            const int b = f.RowOf(f.top->Grid(), "b.txt");
            f.ClickRow(*f.top, b);
            f.Key(*f.top, Qt::Key_X, Qt::ControlModifier);
            f.Key(*f.top, Qt::Key_Delete);
            f.Key(*f.top, Qt::Key_V, Qt::ControlModifier);
            f.top->Menu().menuAllCopy->trigger();
            QCOMPARE(List().Items().mid(0, listed.size()), listed);
            QVERIFY(QFile::exists(f.src + "/b.txt"));
        };
        f.fakes.myMsgBox.script = {answerYes};
        f.Key(*f.bottom, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(asked);
        QCOMPARE(f.Read(f.dst + "/a.txt"), QByteArray("new"));
        QCOMPARE(f.Files(f.dst), QStringList{"a.txt"});
        QVERIFY(QFile::exists(f.src + "/b.txt"));
    }
};

QTEST_MAIN(TestPaneFileCommands)
#include "test_panefilecommands.moc"
