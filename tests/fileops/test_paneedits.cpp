// Offscreen tests of "Nouveau" (folder, text file, shortcut), opening a
// shortcut row, "Attribut" and the accent removal through the grid menu,
// and what a running transfer keeps from acting.
#include <sys/stat.h>

#include <QtTest>

#include "FileOpsFixture.h"
#include "common/FileNames.h"
#include "common/GridModel.h"
#include "fileops/NewItems.h"
#include "fileops/PaneEdits.h"
#include "fileops/RenameBox.h"
#include "fileops/ShellLinkFile.h"
#include "fileops/ShellLinkOpener.h"
#include "panes/GridInput.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Marks the named row as checked by OR-ing rdChecked into its row data, which keeps its other
// flags. QVERIFY2 reports the name when RowOf finds no row.
void Check(FilePane& p, const QString& name) {
    const int r = RowOf(p.Grid(), name);
    QVERIFY2(r > 0, qPrintable(name));
    p.Grid().SetRowData(r, p.Grid().RowData(r) | rdChecked);
}

// Gives the permission bits of the path itself without following links, with the file-type bits
// masked off by 07777. It gives 0 when lstat fails.
mode_t Mode(const QString& path) {
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Gives every entry name, hidden and system ones included, sorted by name, so two calls can be
// compared to show nothing was added or removed.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

}  // namespace

// Each test gets a fresh case folder holding a.txt, b.txt and Docs, listed in both panes. cleanup
// drops the panes before the next init makes new ones.
class TestPaneEdits : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_dir;
    std::unique_ptr<AttachedPanes> f;

    // Data value 0 picks the top pane, and any other value picks the bottom.
    FilePane& Pane(int index) { return index == 0 ? *f->top : *f->bottom; }

private Q_SLOTS:
    void init() {
        // m_dir ends with a separator, as every concatenation below needs. An empty result fails
        // the test.
        m_dir = NewCaseFolder(m_root);
        QVERIFY(!m_dir.isEmpty());
        MakeFile(m_dir + "a.txt", "a");
        MakeFile(m_dir + "b.txt", "bb");
        QVERIFY(QDir().mkdir(m_dir + "Docs"));
        f = std::make_unique<AttachedPanes>();
        PaneFixture::List(*f->top, m_dir);
        PaneFixture::List(*f->bottom, m_dir);
    }
    void cleanup() { f.reset(); }

    void newFolderThenItsName_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("top") << 0;
        QTest::newRow("bottom") << 1;
    }
    // Nouveau Dossier makes the folder, appends its row, selects it in the name column, scrolls it
    // into view and opens the rename box with the whole name selected. Enter then renames it on
    // disk and in the grid.
    void newFolderThenItsName() {
        QFETCH(int, pane);
        FilePane& p = Pane(pane);
        GridModel& g = p.Grid();
        const int before = g.RowData(0);
        p.Menu().menuNewDir->trigger();
        QVERIFY(QFileInfo(m_dir + "NouveauDossier").isDir());
        const int r = before + 1;
        QCOMPARE(g.RowData(0), before + 1);
        QCOMPARE(g.Rows(), before + 3);
        QCOMPARE(g.TextMatrix(r, colName), QStringLiteral("NouveauDossier"));
        QCOMPARE(g.TextMatrix(r, colFolder), m_dir);
        QCOMPARE(g.TextMatrix(r, colAttr), QStringLiteral("D___"));
        // rdPainted is masked out because the row may already be painted when it is checked.
        QCOMPARE(g.RowData(r) & ~rdPainted, qint32(rdDirectory));  // and painted
        QCOMPARE(g.Row(), r);
        QCOMPARE(g.RowSel(), r);
        QCOMPARE(g.Col(), int(colName));
        QVERIFY(p.MSHFlexGrid->RowIsVisible(r));
        // SavedRow stays at 0 from the listing: selecting the new row does not save a selection.
        QCOMPARE(p.SavedRow, 0);  // the saved selection stays as the listing left it
        // Its rename box is open on it.
        QVERIFY(p.txtSaisie->isVisible());
        QCOMPARE(p.txtSaisie->text(), QStringLiteral("NouveauDossier"));
        QCOMPARE(p.txtSaisie->selectedText(), QStringLiteral("NouveauDossier"));
        p.txtSaisie->setText("Photos");
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QVERIFY(QFileInfo(m_dir + "Photos").isDir());
        QCOMPARE(g.TextMatrix(r, colName), QStringLiteral("Photos"));
        // Two more, cancelled: the free names follow.
        f->Edits(p).menuNewDir_Click();
        QTest::keyClick(p.txtSaisie, Qt::Key_Escape);
        f->Edits(p).menuNewDir_Click();
        QTest::keyClick(p.txtSaisie, Qt::Key_Escape);
        QCOMPARE(g.TextMatrix(r + 1, colName), QStringLiteral("NouveauDossier"));
        QCOMPARE(g.TextMatrix(r + 2, colName), QStringLiteral("NouveauDossier(2)"));
        QVERIFY(p.MSHFlexGrid->isEnabled());
    }

    // The selected row goes to the top, as far as the grid scrolls.
    void selectRowScrollsItToTheTop() {
        // 300 extra files make the listing long enough that row 40 can be scrolled to the top.
        for (int i = 0; i < 300; ++i)
            MakeFile(m_dir + QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
        FilePane& p = *f->bottom;
        PaneFixture::List(p, m_dir);
        p.SavedRow = 2;
        p.SavedRowSel = 3;
        // SelectRow puts row 40 at the top, selects it alone in the name column and leaves
        // SavedRow and SavedRowSel as they were.
        f->Edits(p).SelectRow(40);
        QCOMPARE(p.MSHFlexGrid->TopRow(), 40);
        QCOMPARE(p.Grid().Row(), 40);
        QCOMPARE(p.Grid().RowSel(), 40);
        QCOMPARE(p.Grid().Col(), int(colName));
        QCOMPARE(p.SavedRow, 2);
        QCOMPARE(p.SavedRowSel, 3);
        // The new folder's row lands at the end of the listing, so making it scrolls the view past
        // row 40 to show that row.
        f->Edits(p).menuNewDir_Click();
        const int r = p.Grid().RowData(0);
        QVERIFY(p.MSHFlexGrid->TopRow() > 40);
        QVERIFY(p.MSHFlexGrid->RowIsVisible(r));
        QTest::keyClick(p.txtSaisie, Qt::Key_Escape);
    }

    void newTextFile() {
        FilePane& p = *f->bottom;
        MakeFile(m_dir + "NouveauDocumentTexte.txt", "keep");
        PaneFixture::List(p, m_dir);
        // The existing NouveauDocumentTexte.txt with content makes the new file take (2), and the
        // old file keeps its data.
        p.Menu().menuNewFile->trigger();
        const QString made = m_dir + "NouveauDocumentTexte(2).txt";
        QVERIFY(QFileInfo(made).isFile());
        QCOMPARE(QFileInfo(made).size(), 0);
        QFile keep(m_dir + "NouveauDocumentTexte.txt");
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("keep"));
        const int r = p.Grid().RowData(0);
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("NouveauDocumentTexte(2).txt"));
        QCOMPARE(p.Grid().TextMatrix(r, colAttr), QStringLiteral("____"));
        QCOMPARE(p.Grid().TextMatrix(r, colSize), QStringLiteral("0"));
        // A file row carries no flag besides rdPainted.
        QCOMPARE(p.Grid().RowData(r) & ~rdPainted, 0);
        QVERIFY(p.txtSaisie->isVisible());
        QTest::keyClick(p.txtSaisie, Qt::Key_Escape);
    }

    // In an empty listing the new item becomes row 1, and row 2 becomes the new trailing empty
    // row.
    void newItemInAnEmptyListing() {
        const QString empty = m_dir + "Docs/";
        FilePane& p = *f->bottom;
        PaneFixture::List(p, empty);
        QCOMPARE(p.Grid().RowData(0), 0);
        f->Edits(p).menuNewFile_Click();
        QCOMPARE(p.Grid().RowData(0), 1);
        QCOMPARE(p.Grid().Rows(), 3);
        QCOMPARE(p.Grid().TextMatrix(1, colName), QStringLiteral("NouveauDocumentTexte.txt"));
        QCOMPARE(p.Grid().TextMatrix(2, colName), QString());
        QTest::keyClick(p.txtSaisie, Qt::Key_Escape);
    }

    // The folder vanished since the listing: a message, no row, no box.
    void newItemFailure() {
        // With the listed folder deleted, both creations fail. Each asks one question with the
        // failure text, and no row is added and no rename starts.
        FilePane& p = *f->bottom;
        QVERIFY(QDir(m_dir).removeRecursively());
        const int rows = p.Grid().Rows();
        f->Edits(p).menuNewDir_Click();
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f->fakes.questions.asked[0].text,
                 NewItemFailureText(NewItemKind::Folder, m_dir + "NouveauDossier"));
        f->Edits(p).menuNewFile_Click();
        QCOMPARE(f->fakes.questions.asked.size(), size_t(2));
        QCOMPARE(p.Grid().Rows(), rows);
        QVERIFY(!p.txtSaisie->isVisible());
        QVERIFY(!p.Pair().gRenaming);
    }

    // When the listing of a missing folder has failed, neither command acts or asks, even with the
    // path box set to a folder that exists.
    void nothingWithoutAListing() {
        FilePane& p = *f->bottom;
        PaneFixture::List(p, m_dir + "missing");
        f->fakes.questions.asked.clear();
        p.TxtPath->setText(m_dir);
        f->Edits(p).menuNewDir_Click();
        f->Edits(p).menuNewFile_Click();
        QVERIFY(!Exists(m_dir + "NouveauDossier"));
        QVERIFY(!Exists(m_dir + "NouveauDocumentTexte.txt"));
        QVERIFY(f->fakes.questions.asked.empty());
    }

    // The new shortcut's row is selected but no rename box opens. Enter on it then opens its
    // target through the opener fake.
    void newShortcutAndOpeningIt() {
        FilePane& p = *f->bottom;
        const int a = RowOf(p.Grid(), "a.txt");
        SelectRow(p, a);
        p.Menu().menuNewLink->trigger();
        QVERIFY(Exists(m_dir + "a.lnk"));
        const int r = p.Grid().RowData(0);
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("a.lnk"));
        QCOMPARE(p.Grid().Row(), r);
        QVERIFY(!p.txtSaisie->isVisible());  // no rename follows
        const std::optional<ShellLink> link = ReadLinkFile(m_dir + "a.lnk");
        QVERIFY(link);
        QCOMPARE(link->target, m_dir + "a.txt");
        // Enter on the shortcut row opens what it points to.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        QCOMPARE(f->fakes.opener.opened, QStringList{m_dir + "a.txt"});
        // A shortcut to the folder row, then to the shortcut itself.
        SelectRow(p, RowOf(p.Grid(), "Docs"));
        f->Edits(p).menuNewLink_Click();
        QCOMPARE(ReadLinkFile(m_dir + "Docs.lnk")->workingDirectory, m_dir + "Docs");
        SelectRow(p, RowOf(p.Grid(), "a.lnk"));
        f->Edits(p).menuNewLink_Click();
        // The shortcut to a.lnk is named a(2).lnk because a.lnk is taken.
        QVERIFY(Exists(m_dir + "a(2).lnk"));
        // Nothing on the trailing empty row.
        SelectRow(p, p.Grid().RowData(0) + 1);
        const QStringList before = Entries(m_dir);
        f->Edits(p).menuNewLink_Click();
        QCOMPARE(Entries(m_dir), before);
    }

    // The desktop's opener as the main window makes it: a shortcut made by
    // "Raccourci" opens its target; one whose target went, or a file that only
    // bears the name, opens nothing and says so.
    void shortcutsOpenTheirTargets() {
        FilePane& p = *f->bottom;
        SelectRow(p, RowOf(p.Grid(), "b.txt"));
        f->Edits(p).menuNewLink_Click();
        SelectRow(p, RowOf(p.Grid(), "a.txt"));
        f->Edits(p).menuNewLink_Click();
        // The opener resolves a shortcut to its target and opens any other path such as a.txt as
        // it is. Failures go to the question fake.
        ShellLinkOpener opener(&f->fakes.opener, &f->fakes.questions);
        opener.Open(m_dir + "a.lnk");
        QCOMPARE(f->fakes.opener.opened, QStringList{m_dir + "a.txt"});
        f->fakes.opener.opened.clear();
        // With b.txt gone, its shortcut opens nothing and asks one question carrying
        // LinkOpenFailureText for the shortcut's path.
        QVERIFY(QFile::remove(m_dir + "b.txt"));
        opener.Open(m_dir + "b.lnk");
        QVERIFY(f->fakes.opener.opened.isEmpty());
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f->fakes.questions.asked[0].text, LinkOpenFailureText(m_dir + "b.lnk"));
        // A file that only bears the .lnk name but holds text is also refused with a question.
        MakeFile(m_dir + "fake.lnk", "text");
        opener.Open(m_dir + "fake.lnk");
        QVERIFY(f->fakes.opener.opened.isEmpty());
        QCOMPARE(f->fakes.questions.asked.size(), size_t(2));
        opener.Open(m_dir + "a.txt");
        QCOMPARE(f->fakes.opener.opened, QStringList{m_dir + "a.txt"});
    }

    // The bottom pane's caption differs from the top's. Read-only sets the checked file to 0444
    // and its row's rdReadOnly flag. The checked Docs stays 0755 and the unchecked b.txt stays
    // 0644. Normal restores 0644 and clears the flag.
    void attributeOnCheckedRows() {
        FilePane& p = *f->bottom;
        QCOMPARE(GridMenu::Caption(p.Menu().menuAttrReadOnly),
                 QStringLiteral("Protéger ( Lecture Seule)"));
        QCOMPARE(GridMenu::Caption(f->top->Menu().menuAttrReadOnly),
                 QStringLiteral("Lecture Seule"));
        Check(p, "a.txt");
        Check(p, "Docs");
        p.Menu().menuAttrReadOnly->trigger();
        QCOMPARE(int(Mode(m_dir + "a.txt")), 0444);
        QCOMPARE(int(Mode(m_dir + "b.txt")), 0644);
        QCOMPARE(int(Mode(m_dir + "Docs")), 0755);
        QVERIFY(p.Grid().RowData(RowOf(p.Grid(), "a.txt")) & rdReadOnly);
        p.Menu().menuAttrNormal->trigger();
        QCOMPARE(int(Mode(m_dir + "a.txt")), 0644);
        QVERIFY(!(p.Grid().RowData(RowOf(p.Grid(), "a.txt")) & rdReadOnly));
    }

    void accentRemovalFromTheTopMenu() {
        MakeFile(m_dir + "Été à Noël.txt", "x");
        FilePane& p = *f->top;
        PaneFixture::List(p, m_dir);
        Check(p, "Été à Noël.txt");
        // Every question is answered Yes, and onAsk records whether the grid was disabled while
        // the question was up.
        f->fakes.questions.defaultAnswer = MsgAnswer::Yes;
        bool busyDuring = false;
        f->fakes.questions.onAsk = [&] { busyDuring = !p.MSHFlexGrid->isEnabled(); };
        p.Menu().menuSupprAccentsFileName->trigger();
        // The checked file is renamed without accents, and its row shows the new name.
        QVERIFY(Exists(m_dir + "Ete a Noel.txt"));
        QVERIFY(RowOf(p.Grid(), "Ete a Noel.txt") > 0);
        QVERIFY(!busyDuring);  // asked before the panes go busy
        QVERIFY(p.MSHFlexGrid->isEnabled());
        // The bottom pane has no such menu entry, so its pointer is null.
        QVERIFY(!f->bottom->Menu().menuSupprAccentsFileName);
    }

    // The question is answered with Enter: the box takes the press, the grid
    // gets the release once the box is gone. That release opens nothing.
    void enterThatAnsweredTheQuestionOpensNothing() {
        MakeFile(m_dir + "Été.txt", "x");
        FilePane& p = *f->top;
        PaneFixture::List(p, m_dir);
        Check(p, "Été.txt");
        SelectRow(p, RowOf(p.Grid(), "Docs"));
        f->fakes.questions.defaultAnswer = MsgAnswer::Yes;
        p.Menu().menuSupprAccentsFileName->trigger();
        QVERIFY(Exists(m_dir + "Ete.txt"));
        // A lone key release with no press, as the grid gets once the box has taken the press. It
        // must neither open Docs nor hand anything to the opener.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(p.MSHFlexGrid, &release);
        QCOMPARE(p.TxtPath->text(), m_dir);
        QVERIFY(f->fakes.opener.opened.isEmpty());
        // An Enter pressed on the grid opens the row as ever.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        QCOMPARE(p.TxtPath->text(), m_dir + "Docs");
    }

    // While a transfer runs, none of the edits acts.
    void refusedDuringATransfer() {
        FilePane& p = *f->top;
        MakeFile(m_dir + "é.txt");
        PaneFixture::List(p, m_dir);
        Check(p, "a.txt");
        Check(p, "é.txt");
        SelectRow(p, RowOf(p.Grid(), "a.txt"));
        const QStringList before = Entries(m_dir);
        const int rows = p.Grid().Rows();
        f->fakes.questions.defaultAnswer = MsgAnswer::Yes;
        // With gTransferRunning set, F2, rename, the three Nouveau commands, read-only and accent
        // removal all do nothing: no rename box, no new entry or row, no mode change and no
        // question.
        p.Pair().gTransferRunning = true;
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_F2);
        // Enabled by hand because triggering a disabled action does nothing, so the refusal tested
        // is the handler's own.
        p.Menu().menuRename->setEnabled(true);
        p.Menu().menuRename->trigger();
        p.Menu().menuNewDir->trigger();
        p.Menu().menuNewFile->trigger();
        p.Menu().menuNewLink->trigger();
        p.Menu().menuAttrReadOnly->trigger();
        p.Menu().menuSupprAccentsFileName->trigger();
        QVERIFY(!p.txtSaisie->isVisible());
        QCOMPARE(Entries(m_dir), before);
        QCOMPARE(p.Grid().Rows(), rows);
        QCOMPARE(int(Mode(m_dir + "a.txt")), 0644);
        QVERIFY(f->fakes.questions.asked.empty());
        p.Pair().gTransferRunning = false;
        // With the flag cleared, the same shortcut command acts and adds exactly one entry.
        p.Menu().menuNewLink->trigger();
        QCOMPARE(Entries(m_dir).size(), before.size() + 1);
    }
};

QTEST_MAIN(TestPaneEdits)
#include "test_paneedits.moc"
