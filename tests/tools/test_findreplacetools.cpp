/*
 * Drives the find and replace tools as a user would. ToolsWindowFixture writes files into a
 * temporary folder, lists them into the top pane and types the search and replacement texts into
 * the tools frame's combo boxes. Tests then click buttons, menu entries or the grid's right-click
 * menu. Scripted answers in the fake question boxes choose each reply, and the fake yield hook
 * lets a test act mid-run. Assertions read row flags, status-bar panels, the files on disk, the
 * backup folder Sauvegarde0 and the infos and help windows that FindReplaceTools owns. A find sets
 * rdFound, and rdChecked on Yes, and enables "Remplacer !"; before any find, or after a find that
 * finds nothing, the replace button and menu entry are grey.
 */
#include <QtTest>

#include "ToolsFixture.h"
#include "common/GridModel.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "panes/ToolsFrame.h"
#include "support/GridPoints.h"
#include "support/MenuDriver.h"
#include "support/PaneFixture.h"
#include "support/ToolsMenuEntries.h"
#include "tools/FindReplaceTools.h"
#include "tools/ToolsFramePairs.h"
#include "tools/frmAideSearch.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Both panes with the tools, a folder of files listed into the top pane and
// search and replacement texts typed into the tools frame.
struct ToolsWindowFixture {
    // Members are built in declaration order, so panes and programDir exist before tools takes the
    // pane pair and the program folder.
    PaneFixture panes;
    QTemporaryDir dir;
    // The folder where the help window looks for info_fct.rtf.
    QTemporaryDir programDir;
    FindReplaceTools tools{panes.pair, programDir.path()};

    // Each test sets its own scripted answers; starting from an empty script means no answer is
    // left over from the fixture.
    ToolsWindowFixture() { panes.fakes.questions.script.clear(); }
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    void Make(const QString& name, const QByteArray& content) {
        QVERIFY(WriteBytes(Path(name), content));
    }
    void List() { PaneFixture::List(*panes.top, dir.path()); }
    // List 0 is the search text and list 1 the replacement; keyClicks types into the combo's line
    // edit as a user would.
    void Type(int list, const QString& text) {
        QTest::keyClicks(panes.top->FrameReplace->cmbReplace[list]->lineEdit(), text);
    }
    ToolsFrame* Frame() const { return panes.top->FrameReplace; }
    GridModel& Grid() const { return panes.top->Grid(); }
    QString Panel(int n) const { return panes.top->StatusBar1->Panel(n); }
    // Row data of row 0 holds the row count; data rows are 1 to that count. Returns -1 when no row
    // has that name.
    int RowOf(const QString& name) const {
        for (int r = 1; r <= Grid().RowData(0); ++r)
            if (Grid().TextMatrix(r, colName) == name)
                return r;
        return -1;
    }
    qint32 Flags(const QString& name) const { return Grid().RowData(RowOf(name)); }
    // Chooses `path` with the mouse in the menu of a right click on `row` of
    // the top grid; returns the captions clicked.
    QStringList Choose(const QStringList& path, int row = 1) const {
        GridView* grid = panes.top->MSHFlexGrid;
        return ChooseInPopup(
            [grid, row] {
                // A right click at the centre of the row's cell opens the grid menu that
                // ChooseInPopup then walks.
                QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, row));
            },
            path);
    }
};

}  // namespace

class TestFindReplaceTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findAsksThenMarks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint32>("foundFlags");
        QTest::addColumn<QString>("panel4");
        // Yes also checks the found file, so panel 4 counts 1; No only marks it found, and panel 4
        // counts 0.
        QTest::newRow("yes: check")
            << int(MsgAnswer::Yes) << qint32(rdFound | rdChecked) << "1 fichier(s) coché(s) ";
        QTest::newRow("no: marks only")
            << int(MsgAnswer::No) << qint32(rdFound) << "0 fichier(s) coché(s) ";
    }
    void findAsksThenMarks() {
        QFETCH(int, answer);
        QFETCH(qint32, foundFlags);
        QFETCH(QString, panel4);
        ToolsWindowFixture f;
        f.Make("a.txt", "un Total");
        f.Make("b.txt", "rien");
        f.List();
        // The "[#ignore casse#]" prefix makes "total" match "un Total".
        f.Type(0, "[#ignore casse#]total");
        f.panes.fakes.questions.script = {MsgAnswer(answer)};
        QTest::mouseClick(f.Frame()->cmdViewReplace, Qt::LeftButton);
        const auto& asked = f.panes.fakes.questions.asked;
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].title, QStringLiteral("Rechercher le(s) texte(s) :"));
        QCOMPARE(asked[0].text,
                 QStringLiteral("Rechercher dans la liste les fichiers contenant le(s) texte(s) "
                                ":\n\n\nVoulez-vous cocher les fichiers trouvés en même temps ?\n\n"
                                "(les fichiers trouvés seront marqués en vert)"));
        QCOMPARE(asked[0].buttons, MsgButtons::YesNoCancel);
        // rdPainted is masked out, since only the found and checked bits are under test.
        QCOMPARE(f.Flags("a.txt") & ~rdPainted, foundFlags);
        QCOMPARE(f.Flags("b.txt") & (rdFound | rdChecked), 0);
        QCOMPARE(f.Panel(4), panel4);
        QCOMPARE(f.Panel(5), QStringLiteral("1 contenant la recherche "));
        QCOMPARE(f.Panel(2), QStringLiteral("Recherche terminée en 0 sec "));
        QVERIFY(f.Frame()->cmdReplaceInFile->isEnabled());
        QVERIFY(f.panes.top->Menu().menuReplaceInFile->isEnabled());
        QVERIFY(!f.panes.pair.Busy());
        QVERIFY(f.Frame()->cmdViewReplace->isVisible());
        QVERIFY(!f.panes.top->VokProgressBar1->isVisible());
        // No read failed, so no infos window was created.
        QVERIFY(!f.tools.InfosWindow());  // no errors, no window
    }

    void cancelDoesNothing() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.List();
        f.Type(0, "x");
        // Cancel on the one question ends the find before any file is read, leaving no marks and
        // "Remplacer !" grey.
        f.panes.fakes.questions.script = {MsgAnswer::Cancel};
        // Triggering the menu action directly, not by mouse, must ask the same question.
        f.panes.top->Menu().menuViewReplace->trigger();  // the menu entry does the same
        QCOMPARE(f.panes.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.Flags("a.txt") & rdFound, 0);
        QVERIFY(!f.Frame()->cmdReplaceInFile->isEnabled());
    }

    void nothingDuringATransfer() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.List();
        f.Type(0, "x");
        // While a transfer runs, both click handlers return at once: nothing is asked and no
        // backup folder is made. The flag is reset before the asserts.
        f.panes.pair.gTransferRunning = true;
        f.tools.cmdViewReplace_Click();
        f.tools.cmdReplaceInFile_Click();
        f.panes.pair.gTransferRunning = false;
        QVERIFY(f.panes.fakes.questions.asked.empty());
        QVERIFY(!QFileInfo::exists(f.Path("Sauvegarde0")));
    }

    // While the find runs the panes are busy and only Stop acts; a stop is
    // seen at the next multiple of five rows.
    void stopDuringTheFind() {
        ToolsWindowFixture f;
        // Twelve files f00 to f11 list in that order, as rows 1 to 12.
        for (int i = 0; i < 12; ++i)
            f.Make(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
        f.List();
        f.Type(0, "x");
        bool sawBusy = false;
        // On the first yield that finds the panes busy, the hook records the busy look (find
        // button hidden, Stop shown in the bottom pane, progress bar shown, grid disabled) and
        // clicks Stop.
        f.panes.fakes.yield.onYield = [&] {
            if (!f.panes.pair.Busy())
                return;
            sawBusy =
                !f.Frame()->cmdViewReplace->isVisible() && f.panes.bottom->cmdStop->isVisible() &&
                f.panes.top->VokProgressBar1->isVisible() && !f.panes.top->MSHFlexGrid->isEnabled();
            QTest::mouseClick(f.panes.bottom->cmdStop, Qt::LeftButton);
        };
        f.panes.fakes.questions.script = {MsgAnswer::No};
        QTest::mouseClick(f.Frame()->cmdViewReplace, Qt::LeftButton);
        QVERIFY(sawBusy);
        // Rows 1 to 4 were read before the stop took effect at row 5, so four files are found.
        QCOMPARE(f.Panel(5), QStringLiteral("4 contenant la recherche "));
        QVERIFY(f.Panel(2).startsWith(QStringLiteral("Recherche stoppée à ")));
        // The stop request is cleared and the Stop button hidden once the run ends, and the grid
        // is enabled again.
        QVERIFY(!f.panes.bottom->StopRequested);
        QVERIFY(!f.panes.bottom->cmdStop->isVisible());
        QVERIFY(f.panes.top->MSHFlexGrid->isEnabled());
        for (int row = 1; row <= 12; ++row)  // rows 5 and after: not read
            QCOMPARE(f.Grid().RowData(row) & rdFound, row < 5 ? rdFound : 0);
        // The files found before the stop still enable the replace.
        QVERIFY(f.Frame()->cmdReplaceInFile->isEnabled());
    }

    // Unreadable files: the error window shows the exact list; the next run
    // starts a new list.
    void errorsShowInTheInfosWindow() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.Make("b.txt", "x");
        f.List();
        // b.txt is removed after listing, so reading it fails with "not found" while a.txt is
        // found.
        QFile::remove(f.Path("b.txt"));
        f.Type(0, "x");
        f.panes.fakes.questions.script = {MsgAnswer::No};
        QTest::mouseClick(f.Frame()->cmdViewReplace, Qt::LeftButton);
        QVERIFY(f.tools.InfosWindow());
        QVERIFY(f.tools.InfosWindow()->isVisible());
        QCOMPARE(f.tools.InfosWindow()->windowTitle(), QStringLiteral("Tandemo - Infos"));
        // The text is a heading naming the command, the fake clock's fixed date and time, a blank
        // line, then each failed path followed by an indented "-> erreur" line, every line ended
        // by \r\n.
        QCOMPARE(f.tools.InfosWindow()->Text(),
                 QStringLiteral("LISTE des ERREURS dans 'Voir les fichiers contenant le texte'\r\n"
                                "12-17-2026 09:05:30\r\n\r\n") +
                     f.Path("b.txt") +
                     QStringLiteral("\r\n     -> erreur : Fichier ou dossier introuvable\r\n"));
        QVERIFY(f.panes.pair.List2.isEmpty());
        // Closing destroys the window.
        f.tools.InfosWindow()->close();
        // QTRY_VERIFY retries while events run, so the pointer may become null after close() has
        // returned.
        QTRY_VERIFY(!f.tools.InfosWindow());
    }

    // The whole replace: find with checks, replace, backups, the last
    // question answered both ways.
    void replaceEndToEnd_data() {
        QTest::addColumn<int>("lastAnswer");
        QTest::newRow("open the backup folder") << int(MsgAnswer::Yes);
        QTest::newRow("do not open it") << int(MsgAnswer::No);
    }
    void replaceEndToEnd() {
        QFETCH(int, lastAnswer);
        ToolsWindowFixture f;
        // The file mixes \r\n and \n line ends and two cases of the word; both words are replaced
        // and each line end is kept as it was.
        f.Make("a.txt", "Bonjour\r\nbonjour\n");
        f.Make("b.txt", "rien");
        f.List();
        f.Type(0, "[#ignore casse#]bonjour");
        f.Type(1, "Salut");
        // Yes checks the found file, which the replace then rewrites.
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        QTest::mouseClick(f.Frame()->cmdViewReplace, Qt::LeftButton);
        QVERIFY(f.Frame()->cmdReplaceInFile->isEnabled());
        f.panes.fakes.questions.script = {MsgAnswer(lastAnswer)};
        QTest::mouseClick(f.Frame()->cmdReplaceInFile, Qt::LeftButton);
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("Salut\r\nSalut\n"));
        // The original bytes are copied into Sauvegarde0 under the listed folder before the
        // rewrite.
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("Bonjour\r\nbonjour\n"));
        QCOMPARE(ReadBytes(f.Path("b.txt")), QByteArray("rien"));
        QCOMPARE(f.Flags("a.txt") & rdReplaced, rdReplaced);
        QCOMPARE(f.Panel(5), QStringLiteral("1 contenant la recherche "));
        QCOMPARE(f.Panel(4), QStringLiteral("1 fichier(s) coché(s) "));
        const auto& asked = f.panes.fakes.questions.asked;
        QCOMPARE(asked.size(), size_t(2));
        QCOMPARE(asked[1].title, QStringLiteral("Remplacements effectués"));
        QCOMPARE(asked[1].text, QStringLiteral("Les fichiers originaux ont été copiés dans :\n") +
                                    f.Path("Sauvegarde0") +
                                    QStringLiteral("\n\nVoulez-vous voir ce dossier ?"));
        QCOMPARE(asked[1].buttons, MsgButtons::YesNo);
        QCOMPARE(asked[1].icon, MsgIcon::Information);
        // Only a Yes to the last question asks the opener to show the backup folder.
        QCOMPARE(f.panes.fakes.opener.opened, lastAnswer == int(MsgAnswer::Yes)
                                                  ? QStringList(f.Path("Sauvegarde0"))
                                                  : QStringList());
        QVERIFY(f.Frame()->cmdReplaceInFile->isEnabled());  // stays after a rewrite
        QVERIFY(!f.tools.InfosWindow());
        QVERIFY(!f.panes.pair.Busy());
    }

    // The grid menu reaches both commands as a user does: a right click on the
    // grid, then "Items Cochés", "Chercher/ remplacer dans les fichiers" and
    // the entry, each chosen with the mouse.
    void gridMenuRunsTheFindAndTheReplace() {
        ToolsWindowFixture f;
        f.Make("a.txt", "Bonjour");
        f.Make("b.txt", "rien");
        f.List();
        f.Type(0, "Bonjour");
        f.Type(1, "Salut");
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        // The right click is on b.txt, which has no match: the commands act on the whole list, not
        // on the clicked row. Getting the full path back means every entry was enabled and
        // clicked.
        QCOMPARE(f.Choose(kFindEntry, f.RowOf("b.txt")), kFindEntry);
        QCOMPARE(f.panes.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.panes.fakes.questions.asked[0].title,
                 QStringLiteral("Rechercher le(s) texte(s) :"));
        QCOMPARE(f.Flags("a.txt") & (rdFound | rdChecked), rdFound | rdChecked);
        QCOMPARE(f.Flags("b.txt") & rdFound, 0);

        f.panes.fakes.questions.script = {MsgAnswer::No};
        QCOMPARE(f.Choose(kReplaceEntry, f.RowOf("b.txt")), kReplaceEntry);
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("Salut"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("Bonjour"));
        QCOMPARE(ReadBytes(f.Path("b.txt")), QByteArray("rien"));
    }

    // A find that finds nothing (the file changed on disk since the last
    // find) greys "Remplacer !" and its menu entry again.
    void findThatFindsNothingDisablesReplace() {
        ToolsWindowFixture f;
        f.Make("a.txt", "Bonjour");
        f.List();
        f.Type(0, "Bonjour");
        f.Type(1, "Salut");
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        QCOMPARE(f.Choose(kFindEntry), kFindEntry);
        QVERIFY(f.Frame()->cmdReplaceInFile->isEnabled());

        // The file changes on disk after the first find, so the second find matches nothing.
        f.Make("a.txt", "Au revoir");
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        QCOMPARE(f.Choose(kFindEntry), kFindEntry);
        QCOMPARE(f.Panel(5), QStringLiteral("0 contenant la recherche "));
        QVERIFY(!f.Frame()->cmdReplaceInFile->isEnabled());
        QVERIFY(!f.panes.top->Menu().menuReplaceInFile->isEnabled());
        // Only the first two captions are clicked because the last entry is grey; the file and
        // backup folder stay untouched.
        QCOMPARE(f.Choose(kReplaceEntry), kReplaceEntry.mid(0, 2));  // the entry is grey
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("Au revoir"));
        QVERIFY(!QFileInfo::exists(f.Path("Sauvegarde0")));
    }

    // The replace's failures are listed under its own heading, the date and
    // time, then one entry per file; reached from the grid menu.
    void replaceErrorListFromTheMenu() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.List();
        f.Type(0, "x");
        f.Type(1, "y");
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        QCOMPARE(f.Choose(kFindEntry), kFindEntry);
        QVERIFY(!f.tools.InfosWindow());
        // The path box no longer names the folder of the listed file.
        QTemporaryDir elsewhere;
        // Pointing the path box elsewhere makes the listed file fall outside the base folder.
        f.panes.top->TxtPath->setText(elsewhere.path());
        f.panes.fakes.questions.script = {MsgAnswer::No};
        QCOMPARE(f.Choose(kReplaceEntry), kReplaceEntry);
        QVERIFY(f.tools.InfosWindow());
        // The replace's list has its own heading, distinct from the find's, and names the refused
        // file with its reason.
        QCOMPARE(f.tools.InfosWindow()->Text(),
                 QStringLiteral("LISTE des ERREURS dans 'Remplacer les fichiers contenant le "
                                "texte'\r\n12-17-2026 09:05:30\r\n\r\n") +
                     f.Path("a.txt") +
                     QStringLiteral("\r\n     -> erreur : Le fichier n'est pas dans le dossier de "
                                    "base\r\n"));
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("x"));
    }

    // Before a find the replace entry is grey: choosing it does nothing.
    void gridMenuReplaceWaitsForAFind() {
        ToolsWindowFixture f;
        f.Make("a.txt", "Bonjour");
        f.List();
        f.Type(0, "Bonjour");
        // Without a find, the replace entry is grey from the start.
        f.Type(1, "Salut");
        // The sub-menu opens, its entry is grey.
        QCOMPARE(f.Choose(kReplaceEntry), kReplaceEntry.mid(0, 2));
        QVERIFY(f.panes.fakes.questions.asked.empty());
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("Bonjour"));
    }

    // The path box was edited after the listing: the file is not rewritten,
    // the error list says why, the question still comes.
    void replaceWithAnotherBase() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.List();
        f.Type(0, "x");
        f.Type(1, "y");
        f.panes.fakes.questions.script = {MsgAnswer::Yes};
        QTest::mouseClick(f.Frame()->cmdViewReplace, Qt::LeftButton);
        QTemporaryDir elsewhere;
        f.panes.top->TxtPath->setText(elsewhere.path());
        f.panes.fakes.questions.script = {MsgAnswer::No};
        QTest::mouseClick(f.Frame()->cmdReplaceInFile, Qt::LeftButton);
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("x"));
        QVERIFY(f.tools.InfosWindow());
        QVERIFY(f.tools.InfosWindow()->Text().contains(
            "     -> erreur : Le fichier n'est pas dans le dossier de base"));
        // The backup folder is still created, in the new base path.
        QVERIFY(QFileInfo(elsewhere.path() + "/Sauvegarde0").isDir());
        // After this replace, "Remplacer !" is grey, and both questions, the find's and the
        // replace's last one, were asked.
        QVERIFY(!f.Frame()->cmdReplaceInFile->isEnabled());
        QCOMPARE(f.panes.fakes.questions.asked.size(), size_t(2));
    }

    // The attribute question goes through the five-button box.
    void replaceAsksAboutReadOnlyFiles() {
        ToolsWindowFixture f;
        f.Make("a.txt", "x");
        f.List();
        // The row is set checked, found and read-only by hand, with no find, and the button is
        // enabled by hand so the replace can be clicked.
        f.Grid().SetRowData(1, rdChecked | rdFound | rdReadOnly);
        f.Frame()->cmdReplaceInFile->setEnabled(true);
        f.Type(0, "x");
        f.Frame()->cmdReplaceInFile->setEnabled(true);
        // The read-only question goes to the five-button box; answering No leaves the file
        // unchanged.
        f.panes.fakes.myMsgBox.script = {answerNo};
        f.panes.fakes.questions.script = {MsgAnswer::No};
        QTest::mouseClick(f.Frame()->cmdReplaceInFile, Qt::LeftButton);
        QCOMPARE(f.panes.fakes.myMsgBox.asked.size(), size_t(1));
        QCOMPARE(ReadBytes(f.Path("a.txt")), QByteArray("x"));
        QCOMPARE(f.Panel(5), QStringLiteral("0 contenant la recherche "));
    }

    void helpWindow() {
        ToolsWindowFixture f;
        // A small RTF with a font table and a bold word; the plain text must hold only the visible
        // words.
        QVERIFY(WriteBytes(f.programDir.path() + "/info_fct.rtf",
                           "{\\rtf1\\ansi{\\fonttbl{\\f0 Lucida;}}{\\b Aide} caract\\'e8re\\par}"));
        QTest::mouseClick(f.Frame()->CmdAideSearch, Qt::LeftButton);
        frmAideSearch* help = f.tools.HelpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Aide sur la recherche"));
        QCOMPARE(help->RichTextBox1->toPlainText(), QStringLiteral("Aide caractère"));
        // Read once: a later change of the file does not show.
        QVERIFY(WriteBytes(f.programDir.path() + "/info_fct.rtf", "{\\rtf1 autre}"));
        help->close();
        QVERIFY(!help->isVisible());
        QTest::mouseClick(f.Frame()->CmdAideSearch, Qt::LeftButton);
        QCOMPARE(f.tools.HelpWindow(), help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->RichTextBox1->toPlainText(), QStringLiteral("Aide caractère"));
    }

    void helpWindowWithoutItsFile() {
        ToolsWindowFixture f;
        // With no info_fct.rtf in the program folder the window still opens, with empty text.
        f.tools.CmdAideSearch_Click();
        QVERIFY(f.tools.HelpWindow()->RichTextBox1->toPlainText().isEmpty());
    }

    // The help file shipped beside the program reads as text.
    void shippedHelpFile() {
        QByteArray rtf;
        FileStamp stamp;
        int err = 0;
        // TANDEMO_HELP_FILE names the help file shipped with the program; it must be readable
        // through ToolFiles.
        QVERIFY(ToolFiles().Read(QStringLiteral(TANDEMO_HELP_FILE), rtf, stamp, err));
        frmAideSearch help(QFileInfo(QStringLiteral(TANDEMO_HELP_FILE)).path());
        const QString text = help.RichTextBox1->toPlainText();
        // The plain text must contain the search syntax examples, and no backslash, so no RTF
        // control word is left unconverted.
        QVERIFY(text.contains(QStringLiteral("[#chr#N]")));
        QVERIFY(text.contains(QStringLiteral("[#ignore casse#]")));
        QVERIFY(text.contains(QStringLiteral("DÉBUT[#until#FIN]")));
        QVERIFY(text.contains(QStringLiteral("caractère")));
        QVERIFY(!text.contains(QLatin1Char('\\')));
    }
};

// QTEST_MAIN builds a full application, because these tests click real widgets and menus.
QTEST_MAIN(TestFindReplaceTools)
#include "test_findreplacetools.moc"
