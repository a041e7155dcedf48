/*
 * Tests the grid menu's "save list" command. It asks an ISaveFileDialog for a path, may ask before
 * overwriting, shows frmSaveList, and on Ok writes the top pane's rows as lines ending in CRLF.
 * SaveRig wires a PaneFixture, a scripted stub dialog and a SaveList together. Each case picks the
 * menu entry, works the window, and then checks the written bytes, the questions shown through the
 * fake message boxes, the file opener and which panes are enabled. The later cases hook the fake
 * yield, which fires while the file is being written, to act mid-write: closing the window, using
 * the bottom pane, relisting the top pane.
 */
#include <QtTest>
#include <deque>

#include "CompareFixture.h"
#include "panes/GridMenu.h"
#include "support/FileChecks.h"
#include "support/GridPoints.h"
#include "support/PaneFixture.h"
#include "tools/SaveFileDialog.h"
#include "tools/SaveList.h"
#include "tools/frmSaveList.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Answers the save dialog from a script (then cancels) and records the calls.
class StubSaveFileDialog final : public ISaveFileDialog {
public:
    // Records each call as "title|filter|suffix" and returns the scripted paths in order. Once
    // they run out it returns an empty string, which the tests treat as the user cancelling.
    QString GetSaveFileName(QWidget*, const QString& title, const QString& filter,
                            const QString& suffix) override {
        calls << title + "|" + filter + "|" + suffix;
        if (answers.empty()) {
            return QString();
        }
        const QString path = answers.front();
        answers.pop_front();
        return path;
    }
    std::deque<QString> answers;
    QStringList calls;
};

const QString kSuccessTitle = "Enregistrement de la liste des fichiers";
const QString kOverwriteTitle = "Confirmer l'écrasement d'un fichier";

// Gives the titles of the questions shown, in the order they were asked, so a case can check both
// which boxes appeared and their sequence.
QStringList Titles(const FakeQuestions& questions) {
    QStringList titles;
    for (const auto& box : questions.asked) {
        titles << box.title;
    }
    return titles;
}

// Member order matters: save is built from f.top and dialog, which are declared above it and so
// are initialised first.
struct SaveRig {
    PaneFixture f;
    StubSaveFileDialog dialog;
    SaveList save{*f.top, dialog};
    QTemporaryDir dir;

    SaveRig() {
        // There are three rows: one checked and found, one unchecked, and a checked directory in
        // another folder. This lets options that filter by check mark drop one of them.
        FillGrid(f.top->Grid(), {{"a b.txt", "/home/moi/", rdChecked | rdFound},
                                 {"été.doc", "/home/moi/"},
                                 {"sub", "/home/", rdDirectory | rdChecked}});
    }
    QString Path(const QString& name) const { return dir.path() + "/" + name; }
    // The grid menu's entry, as the user picks it.
    void Pick() { f.top->Menu().menuSaveList->trigger(); }
    // Null until a dialog answer has been accepted, so cases can tell whether the window was ever
    // created.
    frmSaveList* Window() const { return save.Window(); }
};

}  // namespace

class TestSaveList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once before any case, so every case runs under the same default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void emptyList() {
        // With no rows, the command shows only an Ok box. The dialog is never called and no window
        // is made.
        PaneFixture f;
        StubSaveFileDialog dialog;
        SaveList save(*f.top, dialog);
        f.top->Menu().menuSaveList->trigger();
        QCOMPARE(int(f.fakes.questions.asked.size()), 1);
        QCOMPARE(f.fakes.questions.asked[0].text,
                 "La liste est vide.\n\nIl n'y a rien à enregistrer");
        QCOMPARE(f.fakes.questions.asked[0].title, "Tandemo");
        QCOMPARE(f.fakes.questions.asked[0].buttons, MsgButtons::Ok);
        QVERIFY(dialog.calls.isEmpty());
        QVERIFY(!save.Window());
    }

    void saveAllRows() {
        SaveRig rig;
        const QString path = rig.Path("liste.txt");
        rig.dialog.answers = {path};
        rig.Pick();
        QCOMPARE(rig.dialog.calls,
                 QStringList{"Enregistrer la liste de recherche sous...|Text file (*.txt)|txt"});
        QVERIFY(rig.Window() && rig.Window()->isVisible());
        QCOMPARE(rig.Window()->labFich->text(), path);
        QVERIFY(!rig.f.top->isEnabled());
        QVERIFY(rig.f.bottom->isEnabled());
        QVERIFY(rig.f.fakes.questions.asked.empty());  // a new file: no question

        // Yes to the success question opens the written file through the fake opener, which the
        // test checks afterwards.
        rig.f.fakes.questions.script = {MsgAnswer::Yes};
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        // With the default options every row is written, checked or not, as folder plus name. The
        // directory row becomes "/home/sub".
        QCOMPARE(
            ReadAll(path),
            QByteArray("/home/moi/a b.txt\r\n/home/moi/\xC3\xA9t\xC3\xA9.doc\r\n/home/sub\r\n"));
        QCOMPARE(Titles(rig.f.fakes.questions), QStringList{kSuccessTitle});
        const auto& success = rig.f.fakes.questions.asked[0];
        QCOMPARE(success.text,
                 "La liste a été enregistrée avec succès\n\nVoulez voir ce fichier ?");
        QCOMPARE(success.buttons, MsgButtons::YesNo);
        QCOMPARE(success.icon, MsgIcon::Information);
        QCOMPARE(rig.f.fakes.opener.opened, QStringList{path});
        QVERIFY(!rig.Window()->isVisible());
        QVERIFY(rig.f.top->isEnabled());
        QVERIFY(!rig.f.pair.Busy());
    }

    // Checked rows only, converted; none checked writes an empty file.
    void checkedRowsConverted() {
        SaveRig rig;
        const QString path = rig.Path("l.txt");
        rig.dialog.answers = {path};
        rig.Pick();
        frmSaveList* w = rig.Window();
        w->optFich[1]->setChecked(true);
        w->optPath[1]->setChecked(true);
        w->chkAdd->setChecked(true);
        w->chkSpe->setChecked(true);
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        QCOMPARE(ReadAll(path), QByteArray("http://a%20b.txt\r\nhttp://sub\r\n"));
        QCOMPARE(rig.f.fakes.opener.opened, QStringList());  // answered No

        // The options stay for the next display.
        FillGrid(rig.f.top->Grid(), {{"x", "/d/"}});
        rig.f.fakes.questions.asked.clear();
        rig.f.fakes.questions.script = {MsgAnswer::Yes};  // replace l.txt
        rig.dialog.answers = {path};
        rig.Pick();
        QVERIFY(rig.Window()->optFich[1]->isChecked());
        QVERIFY(rig.Window()->chkSpe->isChecked());
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        QCOMPARE(ReadAll(path), QByteArray());
        // l.txt now exists, so the overwrite question comes before the success question.
        QCOMPARE(Titles(rig.f.fakes.questions), (QStringList{kOverwriteTitle, kSuccessTitle}));
    }

    // Any existing file, hidden ones included: the question; No opens the dialog again.
    void overwriteQuestion_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "old.txt";
        QTest::newRow("hidden file") << ".old.txt";
    }
    void overwriteQuestion() {
        QFETCH(QString, name);
        SaveRig rig;
        const QString existing = rig.Path(name);
        MakeFile(existing, "ancien\r\n");
        const QString other = rig.Path("nouveau.txt");
        // No to the overwrite question makes the dialog ask again and take the second answer. The
        // existing file stays untouched.
        rig.dialog.answers = {existing, other};
        rig.f.fakes.questions.script = {MsgAnswer::No};
        rig.Pick();
        QCOMPARE(rig.dialog.calls.size(), 2);
        QCOMPARE(int(rig.f.fakes.questions.asked.size()), 1);
        const auto& asked = rig.f.fakes.questions.asked[0];
        QCOMPARE(asked.title, kOverwriteTitle);
        QCOMPARE(asked.text, "Le fichier " + name +
                                 " existe déjà !\n\nVoulez-vous remplacer le fichier existant ?");
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.icon, MsgIcon::Exclamation);
        QCOMPARE(rig.Window()->labFich->text(), other);
        QCOMPARE(ReadAll(existing), QByteArray("ancien\r\n"));

        // Yes replaces it, once Ok is pressed.
        rig.Window()->hide();
        rig.f.top->setEnabled(true);
        rig.dialog.answers = {existing};
        rig.f.fakes.questions.script = {MsgAnswer::Yes};
        rig.Pick();
        QCOMPARE(rig.Window()->labFich->text(), existing);
        // Answering Yes only accepts the path. The file is replaced only when Ok is pressed.
        QCOMPARE(ReadAll(existing), QByteArray("ancien\r\n"));
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        QVERIFY(ReadAll(existing).startsWith("/home/moi/a b.txt\r\n"));
    }

    void cancelledDialog() {
        SaveRig rig;
        // The stub has no answers, so the dialog is cancelled: no window is made and the top pane
        // stays enabled.
        rig.Pick();
        QCOMPARE(rig.dialog.calls.size(), 1);
        QVERIFY(!rig.Window());
        QVERIFY(rig.f.top->isEnabled());
        QVERIFY(rig.f.fakes.questions.asked.empty());
    }

    // "Annuler" and the close button hide the window and give the top pane back.
    void cancelAndClose_data() {
        QTest::addColumn<bool>("viaClose");
        QTest::newRow("Annuler") << false;
        QTest::newRow("close button") << true;
    }
    void cancelAndClose() {
        QFETCH(bool, viaClose);
        SaveRig rig;
        rig.dialog.answers = {rig.Path("l.txt")};
        rig.Pick();
        if (viaClose) {
            // close() returns false because the close is refused and the window only hides.
            QVERIFY(!rig.Window()->close());  // refused: the window only hides
        } else {
            QTest::mouseClick(rig.Window()->cmdCancel, Qt::LeftButton);
        }
        QVERIFY(!rig.Window()->isVisible());
        QVERIFY(rig.f.top->isEnabled());
        QVERIFY(!QFile::exists(rig.Path("l.txt")));
    }

    // A failure shows the system's description and no success question.
    void writeFailure() {
        SaveRig rig;
        const QString folder = rig.Path("dossier.txt");
        // A folder at the chosen path makes the write fail. Because the path exists, Yes answers
        // the overwrite question first.
        QVERIFY(QDir().mkdir(folder));
        rig.dialog.answers = {folder};
        rig.f.fakes.questions.script = {MsgAnswer::Yes};
        rig.Pick();
        // Clearing the questions leaves only those shown after Ok to be counted.
        rig.f.fakes.questions.asked.clear();
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        QCOMPARE(int(rig.f.fakes.questions.asked.size()), 1);
        const auto& failure = rig.f.fakes.questions.asked[0];
        QVERIFY(failure.text.contains(folder));
        QVERIFY(failure.text.endsWith(QStringLiteral("C'est un dossier")));
        QVERIFY(failure.title != kSuccessTitle);
        QVERIFY(rig.f.fakes.opener.opened.isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!rig.Window()->isVisible());
        // After a failure, Ok is enabled again, so the user can retry.
        QVERIFY(rig.Window()->cmdOk->isEnabled());
        QVERIFY(rig.f.top->isEnabled());
        QVERIFY(!rig.f.pair.Busy());
    }

    // Closing the window while the file is written: it hides, the top pane
    // comes back, and the writing goes on to its end.
    void closeWhileWriting() {
        SaveRig rig;
        // 500 rows keep the writing long enough to yield to the event loop several times.
        std::vector<Listed> rows(500, Listed{"n.txt", "/d/"});
        FillGrid(rig.f.top->Grid(), rows);
        const QString path = rig.Path("l.txt");
        rig.dialog.answers = {path};
        rig.Pick();
        frmSaveList* w = rig.Window();
        bool sawWriting = false;
        int yields = 0;
        // Acts only on the first yield. It checks that the window's inputs are disabled, the
        // progress display is shown and one job is running, then closes the window in the middle
        // of writing.
        rig.f.fakes.yield.onYield = [&] {
            if (++yields != 1) {
                return;
            }
            sawWriting = !w->cmdOk->isEnabled() && !w->txtStart->isEnabled() &&
                         !w->LabRec->isHidden() && !w->VokProgressBar1->isHidden() &&
                         w->VokProgressBar1->maximum() == 501 && rig.f.pair.JobsRunning() == 1;
            w->close();
            QVERIFY(!w->isVisible());
            QVERIFY(rig.f.top->isEnabled());
        };
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        rig.f.fakes.yield.onYield = nullptr;
        QVERIFY(sawWriting);
        // Exactly ten yields happen for these 500 rows, even with the window closed after the
        // first, so closing does not cut the writing short.
        QCOMPARE(yields, 10);
        QCOMPARE(ReadAll(path).count("/d/n.txt\r\n"), 500);
        QCOMPARE(Titles(rig.f.fakes.questions), QStringList{kSuccessTitle});
        QVERIFY(!w->isVisible());
        QVERIFY(w->LabRec->isHidden());
        QVERIFY(rig.f.top->isEnabled());
    }

    // While the list is written the top pane and the window's inputs are
    // disabled and the bottom pane takes its input (a check mark), but what
    // would start a second job inside the writing does not start there: a
    // listing, a sort. Once written, both start again.
    void bottomPaneUsableWhileWriting() {
        SaveRig rig;
        FillGrid(rig.f.top->Grid(), std::vector<Listed>(500, Listed{"n.txt", "/d/"}));
        QTemporaryDir two;
        QTemporaryDir three;
        for (const QString& name : {"a.txt", "b.txt"})
            MakeFile(two.filePath(name), "x");
        for (const QString& name : {"c.txt", "d.txt", "e.txt"})
            MakeFile(three.filePath(name), "x");
        FilePane& bottom = *rig.f.bottom;
        PaneFixture::List(bottom, two.path());
        const QString path = rig.Path("l.txt");
        rig.dialog.answers = {path};
        rig.Pick();
        frmSaveList* w = rig.Window();
        bool asSaving = false;
        int checked = -1;
        int listed = -1;
        QString first;
        int yields = 0;
        // On the first yield the top pane and the window's inputs must be disabled while the
        // bottom pane stays enabled. Pressing C there still checks a row, but Return in TxtPath
        // does not relist: RowData(0) keeps the first listing's 2. A header click does not sort
        // either.
        rig.f.fakes.yield.onYield = [&] {
            if (++yields != 1)
                return;
            asSaving = !rig.f.top->isEnabled() && !w->cmdOk->isEnabled() &&
                       !w->optFich[0]->isEnabled() && !w->txtAdd->isEnabled() &&
                       bottom.isEnabled() && bottom.MSHFlexGrid->isEnabled() &&
                       bottom.TxtPath->isEnabled() && rig.f.pair.JobsRunning() == 1;
            QTest::keyClick(bottom.MSHFlexGrid, Qt::Key_C);
            checked = bottom.CheckedCount;
            bottom.TxtPath->setText(three.path());
            QTest::keyClick(bottom.TxtPath, Qt::Key_Return);
            listed = bottom.Grid().RowData(0);
            QTest::mouseClick(bottom.MSHFlexGrid->horizontalHeader()->viewport(), Qt::LeftButton,
                              {}, HeaderCenter(bottom.MSHFlexGrid, colName));
            first = bottom.Grid().TextMatrix(1, colName);
        };
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
        rig.f.fakes.yield.onYield = nullptr;
        QVERIFY(asSaving);
        QCOMPARE(checked, 1);
        QCOMPARE(listed, 2);
        QCOMPARE(first, "a.txt");  // a sort would have put b.txt first
        QCOMPARE(ReadAll(path).count("/d/n.txt\r\n"), 500);
        QCOMPARE(rig.f.pair.JobsRunning(), 0);
        QVERIFY(rig.f.top->isEnabled());
        // With the writing finished, Return relists the bottom pane, and RowData(0) becomes the
        // three-file folder's 3.
        QTest::keyClick(bottom.TxtPath, Qt::Key_Return);
        QCOMPARE(bottom.Grid().RowData(0), 3);
    }

    // Ok starts no writing while a job or a transfer runs.
    void okWaitsForAJobOrATransfer() {
        SaveRig rig;
        const QString path = rig.Path("l.txt");
        rig.dialog.answers = {path};
        rig.Pick();
        // Ok must do nothing while a job is counted as running, and nothing again while a transfer
        // runs. The window stays open, and only the third click, with both cleared, writes the
        // file.
        rig.f.pair.JobStarted();
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        rig.f.pair.JobEnded();
        rig.f.pair.gTransferRunning = true;
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        rig.f.pair.gTransferRunning = false;
        QVERIFY(!QFile::exists(path));
        QVERIFY(rig.Window()->isVisible());
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        QVERIFY(QFile::exists(path));
    }

    // The top list listed again while the file is written: a failure, the
    // old file kept.
    void listChangedWhileWriting() {
        SaveRig rig;
        std::vector<Listed> rows(500, Listed{"n.txt", "/d/"});
        FillGrid(rig.f.top->Grid(), rows);
        const QString path = rig.Path("l.txt");
        MakeFile(path, "ancien");
        rig.dialog.answers = {path};
        rig.f.fakes.questions.script = {MsgAnswer::Yes};
        rig.Pick();
        rig.f.fakes.questions.asked.clear();
        // Every yield refills the top grid, even with the same rows. The writing must then fail
        // and leave "ancien" in place.
        rig.f.fakes.yield.onYield = [&] { FillGrid(rig.f.top->Grid(), rows); };
        QTest::mouseClick(rig.Window()->cmdOk, Qt::LeftButton);
        rig.f.fakes.yield.onYield = nullptr;
        QCOMPARE(int(rig.f.fakes.questions.asked.size()), 1);
        QVERIFY(rig.f.fakes.questions.asked[0].text.endsWith(
            "La liste a changé pendant l'enregistrement."));
        QCOMPARE(ReadAll(path), QByteArray("ancien"));
    }

    void nothingDuringATransferOrAJob() {
        SaveRig rig;
        // Two answers are queued so that a dialog reached by mistake would produce a window.
        // During a transfer or a job, picking the menu must not even call the dialog.
        rig.dialog.answers = {rig.Path("l.txt"), rig.Path("l.txt")};
        rig.f.pair.gTransferRunning = true;
        rig.Pick();
        rig.f.pair.gTransferRunning = false;
        rig.f.pair.JobStarted();
        rig.Pick();
        rig.f.pair.JobEnded();
        QVERIFY(rig.dialog.calls.isEmpty());
        QVERIFY(!rig.Window());
    }
};

QTEST_MAIN(TestSaveList)
#include "test_savelist.moc"
