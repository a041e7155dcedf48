// Offscreen tests of the in-place rename: the box over the name cell, the key
// sequences (forbidden characters, Enter, Esc, blanks), the extension
// question answered both ways, the failure message, F2 where it opens
// nothing, and a running transfer.
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

#include "FileOpsFixture.h"
#include "common/FileNames.h"
#include "common/GridModel.h"
#include "common/Twips.h"
#include "fileops/ItemRename.h"
#include "fileops/PaneEdits.h"
#include "fileops/RenameBox.h"
#include "panes/GridView.h"
#include "panes/ToolsFrame.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

void Press(QWidget* w, Qt::Key key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The event goes straight to the widget regardless of focus, so a press and its release can be
    // aimed at different widgets.
    QApplication::sendEvent(w, &press);
}
void Release(QWidget* w, Qt::Key key, const QString& text = QString()) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// F2 released on the grid, as the key table gets it.
void F2(FilePane& p) {
    // Both the press and the release reach the grid, the same path a real F2 takes.
    QTest::keyClick(p.MSHFlexGrid, Qt::Key_F2);
}

// Replaces the box's text as typed keys would (one character at a time).
void Type(QLineEdit* box, const QString& text) {
    // Key_unknown carrying the character as text lets accented letters through, and the first
    // character replaces the whole name that F2 left selected.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TestRenameBox : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // The per-test case folder inside m_root; it ends with a separator, since file names are
    // appended to it directly and the path box shows it as is.
    QString m_dir;
    // Both panes with their pair state, recorded questions and opened items; rebuilt for each
    // test.
    std::unique_ptr<AttachedPanes> f;

private Q_SLOTS:
    // Each test starts from a fresh folder listed in the bottom pane, holding a.txt, notes.txt and
    // the folder Docs, three entries that pastedNamesRefused counts.
    void init() {
        m_dir = NewCaseFolder(m_root);
        QVERIFY(!m_dir.isEmpty());
        MakeFile(m_dir + "a.txt", "a");
        MakeFile(m_dir + "notes.txt", "n");
        QVERIFY(QDir().mkdir(m_dir + "Docs"));
        f = std::make_unique<AttachedPanes>();
        PaneFixture::List(*f->bottom, m_dir);
    }
    // Destroys the panes after each test so the next init builds them anew over a new folder.
    void cleanup() { f.reset(); }

    void f2OpensTheBoxOverTheNameCell() {
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        // The current column is moved off the name so that the test can check that F2 moves it
        // back to colName.
        p.Grid().SetCol(colSize);
        F2(p);
        QLineEdit* box = p.txtSaisie;
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("a.txt"));
        QCOMPARE(box->selectedText(), QStringLiteral("a.txt"));
        QCOMPARE(box->toolTip(), QStringLiteral("Entrée pour Valider"));
        QCOMPARE(p.Grid().Col(), int(colName));
        QCOMPARE(p.Grid().RowSel(), r);
        GridView* v = p.MSHFlexGrid;
        // The cell's twips, measured inside the grid, are converted to pixels and offset by the
        // grid's position in the pane; the box's geometry must match this rectangle exactly.
        const QRect cell(v->x() + TwipsToPx(v->CellLeft()), v->y() + TwipsToPx(v->CellTop()),
                         TwipsToPx(v->CellWidth()), TwipsToPx(v->CellHeight()));
        QCOMPARE(box->geometry(), cell);
        QVERIFY(cell.width() > 0 && cell.height() > 0);
        QVERIFY(v->geometry().contains(cell.center()));
        // Both panes busy, without the animation or Stop.
        QVERIFY(p.Pair().gRenaming);
        QVERIFY(!f->top->MSHFlexGrid->isEnabled());
        QVERIFY(!p.MSHFlexGrid->isEnabled());
        QVERIFY(!p.TxtPath->isEnabled());
        QVERIFY(!p.cmdStop->isVisible());
        // In the top pane the browse timer stays stopped while its picture stays shown.
        QVERIFY(!f->top->TimerParcourir->isActive());
        QVERIFY(f->top->FrameReplace->PictureParcourir->isVisible());
        // The same F2 again while the box is open changes nothing.
        f->Edits(p).menuRename_Click();
        QCOMPARE(box->text(), QStringLiteral("a.txt"));
    }

    void enterRenames() {
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        QLineEdit* box = p.txtSaisie;
        // The accents and the space are typed one key at a time; the box lets them through
        // unchanged.
        Type(box, QStringLiteral("Été b.txt"));
        QCOMPARE(box->text(), QStringLiteral("Été b.txt"));
        // Only the press goes to the box; the release is sent to the grid afterwards, as when the
        // box closes under a held key.
        Press(box, Qt::Key_Return, "\r");
        QVERIFY(Exists(m_dir + "Été b.txt"));
        QVERIFY(!Exists(m_dir + "a.txt"));
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("Été b.txt"));
        QVERIFY(!box->isVisible());
        QVERIFY(!p.Pair().gRenaming);
        QVERIFY(p.MSHFlexGrid->isEnabled());
        QVERIFY(f->top->MSHFlexGrid->isEnabled());
        // A plain rename that keeps the extension asks no question.
        QVERIFY(f->fakes.questions.asked.empty());
        // The release of that Enter reaches the grid: it does not open the item.
        Release(p.MSHFlexGrid, Qt::Key_Return, "\r");
        QVERIFY(f->fakes.opener.opened.isEmpty());
        // The next Enter on the grid opens it as usual.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        QCOMPARE(f->fakes.opener.opened, QStringList{m_dir + "Été b.txt"});
    }

    // When the release of the closing key went elsewhere (a message box), the
    // next Enter pressed on the grid is the grid's own.
    void enterPressedLaterOnTheGridOpens() {
        FilePane& p = *f->bottom;
        SelectRow(p, RowOf(p.Grid(), "a.txt"));
        F2(p);
        // Esc closes the box on its press, and no release is sent anywhere afterwards.
        Press(p.txtSaisie, Qt::Key_Escape);
        QVERIFY(!p.txtSaisie->isVisible());
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        QCOMPARE(f->fakes.opener.opened, QStringList{m_dir + "a.txt"});
    }

    void enterOnAFolderRow() {
        FilePane& p = *f->bottom;
        // The folder row is renamed like a file, and its new row keeps the D___ attribute.
        SelectRow(p, RowOf(p.Grid(), "Docs"));
        F2(p);
        p.txtSaisie->setText("Papiers");
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QVERIFY(QFileInfo(m_dir + "Papiers").isDir());
        QCOMPARE(p.Grid().TextMatrix(RowOf(p.Grid(), "Papiers"), colAttr), QStringLiteral("D___"));
        QCOMPARE(p.TxtPath->text(), m_dir);  // not listed: the Enter was the box's
    }

    void escAndBlanksCancel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        // Each case leaves a.txt untouched and asks nothing: Esc whatever the text, blanks only,
        // or the unchanged name.
        QTest::newRow("Esc") << "b.txt" << int(Qt::Key_Escape);
        QTest::newRow("blanks and Enter") << "   " << int(Qt::Key_Return);
        QTest::newRow("unchanged and Enter") << "a.txt" << int(Qt::Key_Return);
    }
    void escAndBlanksCancel() {
        QFETCH(QString, text);
        QFETCH(int, key);
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        p.txtSaisie->setText(text);
        QTest::keyClick(p.txtSaisie, Qt::Key(key));
        QVERIFY(Exists(m_dir + "a.txt"));
        QVERIFY(!Exists(m_dir + "b.txt"));
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("a.txt"));
        QVERIFY(!p.txtSaisie->isVisible());
        QVERIFY(!p.Pair().gRenaming);
        QVERIFY(p.MSHFlexGrid->isEnabled());
        QVERIFY(f->fakes.questions.asked.empty());
    }

    // A forbidden character typed shows the message; the key release removes
    // it, every occurrence, and the caret steps back one place.
    void forbiddenCharacterRemovedAtKeyUp_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // after the press
        QTest::addColumn<QString>("after");  // after the release
        QTest::addColumn<int>("caretAfter");
        // The press inserts the character at the caret and shows the message; the release removes
        // it and steps the caret back: abcd with the caret at 2 shows ab:cd, then abcd with the
        // caret at 2 again.
        QTest::newRow("colon in the middle") << "abcd" << 2 << ":"
                                             << "ab:cd"
                                             << "abcd" << 2;
        QTest::newRow("star at the end") << "ab" << 2 << "*"
                                         << "ab*"
                                         << "ab" << 2;
        // a?b with the caret at 3 shows a?b? after the press, and ab with the caret at 2 after the
        // release, since both question marks go.
        QTest::newRow("every occurrence") << "a?b" << 3 << "?"
                                          << "a?b?"
                                          << "ab" << 2;
        // With the caret at 0, the caret cannot step back further and stays at 0.
        QTest::newRow("at the start") << "ab" << 0 << "|"
                                      << "|ab"
                                      << "ab" << 0;
        QTest::newRow("backslash") << "x" << 1 << "\\"
                                   << "x\\"
                                   << "x" << 1;
        QTest::newRow("quote") << "x" << 1 << "\""
                               << "x\""
                               << "x" << 1;
        QTest::newRow("less than") << "x" << 1 << "<"
                                   << "x<"
                                   << "x" << 1;
        QTest::newRow("greater than") << "x" << 1 << ">"
                                      << "x>"
                                      << "x" << 1;
        QTest::newRow("slash") << "x" << 1 << "/"
                               << "x/"
                               << "x" << 1;
    }
    void forbiddenCharacterRemovedAtKeyUp() {
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        FilePane& p = *f->bottom;
        SelectRow(p, RowOf(p.Grid(), "a.txt"));
        F2(p);
        QLineEdit* box = p.txtSaisie;
        box->setText(start);
        box->setCursorPosition(caret);
        Press(box, Qt::Key_unknown, typed);
        QCOMPARE(box->text(), shown);
        // RefusedChar holds the character between the press and the release, and the message is
        // asked exactly once, with Ok as its only button.
        QCOMPARE(f->Edits(p).Rename().RefusedChar, typed);
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f->fakes.questions.asked[0].text, RefusedCharsMessage());
        QCOMPARE(f->fakes.questions.asked[0].title, QStringLiteral("Tandemo"));
        QCOMPARE(f->fakes.questions.asked[0].buttons, MsgButtons::Ok);
        // The removal happens on the release, and the box stays open for more typing.
        Release(box, Qt::Key_unknown, typed);
        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), caretAfter);
        QVERIFY(f->Edits(p).Rename().RefusedChar.isEmpty());
        QVERIFY(box->isVisible());
        // An ordinary key afterwards asks nothing more.
        QTest::keyClick(box, Qt::Key_A);
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
    }

    // Pasted texts are not caught by the keys: the commit refuses them with
    // the failure message and moves nothing.
    void pastedNamesRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("slash") << "x/y.txt";
        QTest::newRow("parent") << "../a.txt";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("colon") << "a:b.txt";
        // A NUL ends a name at the system call level, so it is refused along with the others.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral(".txt");
    }
    void pastedNamesRefused() {
        QFETCH(QString, text);
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        p.txtSaisie->setText(text);
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        // Other questions may come before the failure message, so only the last one asked is
        // checked.
        const auto& asked = f->fakes.questions.asked;
        QVERIFY(!asked.empty());
        QCOMPARE(asked.back().text, RenameFailureText(m_dir + "a.txt"));
        QVERIFY(Exists(m_dir + "a.txt"));
        // Three entries still in the case folder and no file in the folder above show that neither
        // x/y.txt nor ../a.txt moved a.txt elsewhere.
        QCOMPARE(QDir(m_dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
        QCOMPARE(QDir(m_root.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("a.txt"));
        QVERIFY(!p.txtSaisie->isVisible());
        QVERIFY(p.MSHFlexGrid->isEnabled());
    }

    void extensionQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("onDisk");
        // Changing .txt to .doc asks once under the title checked below: Yes renames to a.doc, and
        // No keeps a.txt while still closing the box.
        QTest::newRow("yes") << int(MsgAnswer::Yes) << "a.doc";
        QTest::newRow("no") << int(MsgAnswer::No) << "a.txt";
    }
    void extensionQuestion() {
        QFETCH(int, answer);
        QFETCH(QString, onDisk);
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        p.txtSaisie->setText("a.doc");
        // The answer is queued before Enter, because the question is asked during the commit.
        f->fakes.questions.script.push_back(MsgAnswer(answer));
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f->fakes.questions.asked[0].title, QStringLiteral("Renommer un fichier"));
        QCOMPARE(f->fakes.questions.asked[0].text, ExtensionQuestionText(".txt", ".doc"));
        QVERIFY(Exists(m_dir + onDisk));
        QCOMPARE(p.Grid().TextMatrix(r, colName), onDisk);
        QVERIFY(!p.txtSaisie->isVisible());
        QVERIFY(!p.Pair().gRenaming);
    }

    void caseChangeTakesTheNextFreeName() {
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "notes.txt");
        SelectRow(p, r);
        F2(p);
        // notes.txt becomes Notes.txt, a change of case only; the expected result is Notes(2).txt,
        // with (2) inserted before the extension.
        p.txtSaisie->setText("Notes.txt");
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("Notes(2).txt"));
        QVERIFY(Exists(m_dir + "Notes(2).txt"));
    }

    void failureGivesTheMessage() {
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        // The commit then finds no source file, so it shows the message with the full old path,
        // keeps the cell and leaves no b.txt.
        QVERIFY(QFile::remove(m_dir + "a.txt"));  // vanished while the box was open
        p.txtSaisie->setText("b.txt");
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QCOMPARE(f->fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f->fakes.questions.asked[0].text,
                 QStringLiteral("Oups...\n\nImpossible de renommer le fichier :\n") + m_dir +
                     QStringLiteral("a.txt\n\nIl est possible que le fichier n'existe plus\n"
                                    "ou que ce nom existe déjà"));
        QCOMPARE(p.Grid().TextMatrix(r, colName), QStringLiteral("a.txt"));
        QVERIFY(!Exists(m_dir + "b.txt"));
        QVERIFY(p.MSHFlexGrid->isEnabled());
        QVERIFY(!p.Pair().gRenaming);
    }

    // The box renames the item it was opened on, even if the path box or the
    // row's cells say otherwise by the time Enter comes.
    void boxKeepsItsPath() {
        FilePane& p = *f->bottom;
        const int r = RowOf(p.Grid(), "a.txt");
        SelectRow(p, r);
        F2(p);
        // Both the path box and the row's folder cell now point at m_root, yet the rename must
        // still happen in m_dir.
        p.TxtPath->setText(m_root.path());
        p.Grid().SetTextMatrix(r, colFolder, m_root.path() + "/");
        p.txtSaisie->setText("kept.txt");
        QTest::keyClick(p.txtSaisie, Qt::Key_Return);
        QVERIFY(Exists(m_dir + "kept.txt"));
        QVERIFY(!Exists(m_root.path() + "/kept.txt"));
    }

    void f2WhereItOpensNothing_data() {
        QTest::addColumn<int>("row");  // -1: the trailing empty row
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<bool>("transfer");
        // Each case must leave the box closed, the pair not renaming and the grid enabled: row and
        // end on the trailing row, both on header row 0, an end of 0, or gTransferRunning set.
        QTest::newRow("trailing empty row") << -1 << -1 << false;
        QTest::newRow("header") << 0 << 0 << false;
        QTest::newRow("no selection end") << 1 << 0 << false;
        QTest::newRow("during a transfer") << 1 << 1 << true;
    }
    void f2WhereItOpensNothing() {
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(bool, transfer);
        FilePane& p = *f->bottom;
        // RowData(0) holds the number of listed rows, so the trailing empty row comes one past it:
        // with three entries, row 4.
        const int trailing = p.Grid().RowData(0) + 1;
        p.Grid().SetRow(row < 0 ? trailing : row);
        p.Grid().SetRowSel(rowSel < 0 ? trailing : rowSel);
        p.Pair().gTransferRunning = transfer;
        F2(p);
        // The menu entry is tried after the key, and it must open nothing either.
        f->Edits(p).menuRename_Click();
        QVERIFY(!p.txtSaisie->isVisible());
        QVERIFY(!p.Pair().gRenaming);
        QVERIFY(p.MSHFlexGrid->isEnabled());
    }

    void f2WhileAJobRuns() {
        FilePane& p = *f->bottom;
        SelectRow(p, 1);
        // While a job runs, F2 is ignored; after JobEnded the same F2 on the same row opens the
        // box.
        f->pair.JobStarted();
        F2(p);
        QVERIFY(!p.txtSaisie->isVisible());
        f->pair.JobEnded();
        F2(p);
        QVERIFY(p.txtSaisie->isVisible());
    }
};

// The widgets need a QApplication, which QTEST_MAIN creates when QtWidgets is used.
QTEST_MAIN(TestRenameBox)
#include "test_renamebox.moc"
