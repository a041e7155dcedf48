/*
 * Checks the save-list options dialog frmSaveList under a French default locale. It covers the
 * design-time captions, size and first option states, and the live preview that rewrites a fixed
 * sample path as options change. It also covers how the start field is corrected, the Tab order
 * and first focus, how Enter and Escape are routed, and how Montrer switches the window between
 * its ready and writing states. Each test passes a plain QWidget to the constructor and then reads
 * the dialog's public members directly, so the member names used here must match the dialog's own.
 */
#include <QtTest>

#include "common/Twips.h"
#include "tools/frmSaveList.h"

using namespace tandemo;

namespace {

// This is the path that both preview labels show before any option changes. Its spaces, apostrophe
// and accented letters make the slash, percent-encoding and start options each change it visibly.
const QString kSample = "C:\\Documents and Settings\\moi\\Forêt d'été.doc";

}  // namespace

class TestFrmSaveList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected captions and messages are French, so the default locale is set to French
    // (France) once, before every test in this class.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void designState() {
        QWidget top;
        frmSaveList w(&top);
        QCOMPARE(w.windowTitle(), "Options d'enregistrement");
        // The size is given in twips and converted with TwipsToPx, so the expected pixel size
        // follows the same conversion the dialog uses rather than a fixed number.
        QCOMPARE(w.size(), QSize(TwipsToPx(8088), TwipsToPx(7188)));
        QVERIFY(w.windowFlags().testFlag(Qt::Tool));
        // The dialog is handed top, yet it must report no Qt parent and stand as a Tool window of
        // its own.
        QVERIFY(!w.parent());
        // Pairs each button with its exact caption; the double space in the optPath[2] caption and
        // the escaped backslashes are part of the expected text.
        const QList<QPair<QAbstractButton*, QString>> captions = {
            {w.optFich[0], "Tous les fichiers de la liste"},
            {w.optFich[1], "Seulement les fichiers cochés"},
            {w.optPath[0], "Tel quel (chemin\\nomFichier)"},
            {w.optPath[1], "Supprimer le chemin et ne garder que les noms des fichiers"},
            {w.optPath[2], "Prendre le chemin à partir du  caractère n°"},
            {w.chkAdd, "Ajouter le texte suivant au chemin ->"},
            {w.chkSlash, "transformer \\ en / (pour URL)"},
            {w.chkSpe, "convertir les caractères spéciaux ( espace en %20 ...etc)"},
            {w.cmdOk, "Ok"},
            {w.cmdCancel, "Annuler"}};
        // The dialog is shown before the width checks, because a layout gives its widgets their
        // final sizes only once the window is shown.
        w.show();
        for (const auto& [button, caption] : captions) {
            QCOMPARE(button->text(), caption);
            // The caption fits its control.
            const int needed = button->sizeHint().width();
            // QVERIFY2 prints the caption of whichever control is narrower than its size hint.
            QVERIFY2(button->width() >= needed, qPrintable(caption));
        }
        QCOMPARE(w.frameLines->title(), "Lignes à enregistrer");
        QCOMPARE(w.framePath->title(), "Chemin");
        QCOMPARE(w.frameUrl->title(), "Transformer en URL");
        QCOMPARE(w.framePreview->title(), "Apercu");
        QCOMPARE(w.Label3->text(), "Source");
        QCOMPARE(w.Label4->text(), "Résultat");
        QCOMPARE(w.LabRec->text(), "Enregistrement en cours...");
        // The writing label and the progress bar stay hidden until Montrer(false) shows them.
        QVERIFY(w.LabRec->isHidden());
        QVERIFY(w.VokProgressBar1->isHidden());
        QVERIFY(w.optFich[0]->isChecked());
        QVERIFY(w.optPath[0]->isChecked());
        QCOMPARE(w.txtStart->text(), "1");
        QCOMPARE(w.txtAdd->text(), "http://");
        QVERIFY(!w.chkAdd->isChecked() && !w.chkSlash->isChecked() && !w.chkSpe->isChecked());
        // labPreview[0] is the source and labPreview[1] the result; both hold the sample while no
        // option is set.
        QCOMPARE(w.labPreview[0]->text(), kSample);
        QCOMPARE(w.labPreview[1]->text(), kSample);
        // Ok comes first in the tab order.
        QCOMPARE(w.cmdOk->nextInFocusChain(), w.cmdCancel);
    }

    // The preview follows every option; the lines option does not change it.
    void livePreview() {
        QWidget top;
        frmSaveList w(&top);
        // Each step keeps the options set before it, so the expected texts build up: first
        // slashes, then percent-encoded spaces and accented letters, then the prefix in front.
        w.chkSlash->setChecked(true);
        QCOMPARE(w.labPreview[1]->text(), "C:/Documents and Settings/moi/Forêt d'été.doc");
        w.chkSpe->setChecked(true);
        QCOMPARE(w.labPreview[1]->text(),
                 "C:/Documents%20and%20Settings/moi/For%C3%AAt%20d'%C3%A9t%C3%A9.doc");
        w.chkAdd->setChecked(true);
        QCOMPARE(w.labPreview[1]->text(),
                 "http://C:/Documents%20and%20Settings/moi/For%C3%AAt%20d'%C3%A9t%C3%A9.doc");
        // Editing the prefix while chkAdd is checked must update the preview at once, with no
        // other action.
        w.txtAdd->setText("file:///");
        QVERIFY(w.labPreview[1]->text().startsWith("file:///C:/"));
        // The URL options are cleared before the path forms are tried, so the backslashes come
        // back in the expected texts.
        w.chkAdd->setChecked(false);
        w.chkSpe->setChecked(false);
        w.chkSlash->setChecked(false);
        w.optPath[1]->setChecked(true);
        QCOMPARE(w.labPreview[1]->text(), "Forêt d'été.doc");
        w.optPath[2]->setChecked(true);
        // A start of 4 keeps the text from its fourth character: 'C', ':' and '\' are dropped, so
        // the result begins at 'Documents'.
        w.txtStart->setText("4");
        QCOMPARE(w.labPreview[1]->text(), "Documents and Settings\\moi\\Forêt d'été.doc");
        // Choosing checked files only must leave the preview as it was.
        w.optFich[1]->setChecked(true);
        QCOMPARE(w.labPreview[1]->text(), "Documents and Settings\\moi\\Forêt d'été.doc");
    }

    // A start that is no number, or below 1, shows "1" at once; empty stays empty.
    void startCorrected_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row gives the text typed into txtStart and the text the field must hold afterwards.
        QTest::newRow("0") << "0"
                           << "1";
        QTest::newRow("abc") << "abc"
                             << "1";
        QTest::newRow("-2") << "-2"
                            << "1";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("3") << "3"
                           << "3";
    }
    void startCorrected() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget top;
        frmSaveList w(&top);
        // optPath[2] is checked so that the start value takes part in the preview.
        w.optPath[2]->setChecked(true);
        // The field holds 2 before the typed value, so each row replaces a start other than the
        // default 1.
        w.txtStart->setText("2");
        w.txtStart->setText(typed);
        QCOMPARE(w.txtStart->text(), shown);
        // Only a start of 3 cuts the preview, giving the sample from its third character (mid(2));
        // a start corrected to 1, or left empty, leaves the whole sample.
        QCOMPARE(w.labPreview[1]->text(), shown == "3" ? kSample.mid(2) : kSample);
    }

    // "Ok" is first in the tab order and has the focus at every display; Tab
    // goes on to "Annuler", then to the options from the top.
    void okHasTheFocusAtEveryDisplay() {
        QWidget top;
        frmSaveList w(&top);
        QList<QWidget*> tabOrder;
        // Walks the focus chain once round, from the dialog back to itself, keeping only widgets
        // that accept Tab focus; the result is the Tab order.
        for (QWidget* c = w.nextInFocusChain(); c != &w; c = c->nextInFocusChain()) {
            if (c->focusPolicy() & Qt::TabFocus)
                tabOrder << c;
        }
        const QList<QWidget*> expected = {w.cmdOk,      w.cmdCancel,  w.optFich[0], w.optFich[1],
                                          w.optPath[0], w.optPath[1], w.optPath[2], w.txtStart,
                                          w.chkAdd,     w.txtAdd,     w.chkSlash,   w.chkSpe};
        QCOMPARE(tabOrder, expected);
        // The loop runs twice, so the second pass proves that focus returns to Ok even after it
        // was moved to chkSpe and the window was closed.
        for (int display = 0; display < 2; ++display) {
            w.show();
            QCOMPARE(w.focusWidget(), w.cmdOk);
            w.chkSpe->setFocus();  // the user moves on, then closes the window
            // close() reports false because the close is refused, yet the window still ends
            // hidden; the same dialog object is shown again on the next pass.
            QVERIFY(w.close() == false);
            QVERIFY(!w.isVisible());
        }
    }

    // Enter presses the focused button, or "Ok" from any other control;
    // Escape is "Annuler": the window hides and gives the top pane back. While
    // the file is written neither key acts.
    void enterAndEscape_data() {
        // Columns: the object name to focus (empty leaves the focus alone), the key, whether
        // Montrer(false) has put the window in its writing state, how many times onOk must run,
        // and whether the window stays shown.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<int>("oks");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Enter on Ok") << "cmdOk" << int(Qt::Key_Return) << false << 1 << true;
        QTest::newRow("keypad Enter on Ok") << "cmdOk" << int(Qt::Key_Enter) << false << 1 << true;
        QTest::newRow("Enter in the prefix")
            << "txtAdd" << int(Qt::Key_Return) << false << 1 << true;
        QTest::newRow("Enter on a check box")
            << "chkSlash" << int(Qt::Key_Return) << false << 1 << true;
        // Enter on Annuler acts as that button: the window hides and onOk never runs.
        QTest::newRow("Enter on Annuler")
            << "cmdCancel" << int(Qt::Key_Return) << false << 0 << false;
        QTest::newRow("Escape on Ok") << "cmdOk" << int(Qt::Key_Escape) << false << 0 << false;
        QTest::newRow("Escape in the start")
            << "txtStart" << int(Qt::Key_Escape) << false << 0 << false;
        // In the writing rows no focus is set, since Montrer(false) disables the controls.
        QTest::newRow("Enter while writing") << "" << int(Qt::Key_Return) << true << 0 << true;
        QTest::newRow("Escape while writing") << "" << int(Qt::Key_Escape) << true << 0 << true;
    }
    void enterAndEscape() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, writing);
        QFETCH(int, oks);
        QFETCH(bool, shown);
        QWidget top;
        // top starts disabled; the last check expects it enabled again exactly when the dialog has
        // hidden.
        top.setEnabled(false);  // as the list saving leaves it while the window shows
        frmSaveList w(&top);
        int pressed = 0;
        // onOk only counts presses, so the test sees where Enter is routed without saving
        // anything.
        w.onOk = [&pressed] { ++pressed; };
        w.show();
        if (!focus.isEmpty())
            w.findChild<QWidget*>(focus)->setFocus();
        if (writing)
            w.Montrer(false);
        // Falls back to the dialog itself when no widget has focus, as may happen in the writing
        // state.
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key(key));
        QCOMPARE(pressed, oks);
        QCOMPARE(w.isVisible(), shown);
        QCOMPARE(top.isEnabled(), !shown);
    }

    // While the file is written the focus is on no disabled control; when the
    // window is ready again it is back on "Ok".
    void montrerMovesTheFocus() {
        QWidget top;
        frmSaveList w(&top);
        w.show();
        w.chkSlash->setFocus();
        w.Montrer(false);
        // Montrer(false) disables chkSlash, which held the focus; afterwards either no widget has
        // focus or the one that has it is enabled.
        QVERIFY(!w.focusWidget() || w.focusWidget()->isEnabled());
        w.Montrer(true);
        QCOMPARE(w.focusWidget(), w.cmdOk);
    }

    void montrer() {
        QWidget top;
        frmSaveList w(&top);
        w.show();
        w.Montrer(false);
        // Every control in the Tab order must be disabled while writing.
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w.cmdOk, w.cmdCancel, w.optFich[0], w.optFich[1], w.optPath[0], w.optPath[1],
                 w.optPath[2], w.txtStart, w.chkAdd, w.txtAdd, w.chkSlash, w.chkSpe}) {
            QVERIFY(!c->isEnabled());
        }
        QVERIFY(w.LabRec->isVisible());
        QVERIFY(w.VokProgressBar1->isVisible());
        // The preview frame stays enabled while writing, unlike the option controls.
        QVERIFY(w.framePreview->isEnabled());
        w.Montrer(true);
        QVERIFY(w.cmdOk->isEnabled() && w.chkSpe->isEnabled());
        QVERIFY(w.LabRec->isHidden());
    }
};

// QTEST_MAIN creates a full QApplication, which these tests need because they build widgets.
QTEST_MAIN(TestFrmSaveList)
#include "test_frmsavelist.moc"
