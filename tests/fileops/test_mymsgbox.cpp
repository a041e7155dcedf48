/*
 * Checks the five-button question box by answering it from inside its own wait. Each test arms a
 * zero-delay or repeating timer on the box, then calls ShowMyMsgBox, which blocks until a click, a
 * close, a key, Abort or a nested call ends the wait, and then returns the answer's index. The
 * armed callbacks run only once that wait spins the event loop, so they must be set up before the
 * call. Buttons are reached through cmdResp and the message through labMess, both indexed by the
 * answers from answerYes to answerCancel.
 */
#include <QtTest>

#include "fileops/myMsgBox.h"

using namespace tandemo;

namespace {

// Clicks button `index` once the box shows, from the box's own event loop.
void AnswerWhenShown(myMsgBox& box, int index) {
    // The zero delay makes the callback fire on the first pass of the event loop that ShowMyMsgBox
    // runs, so the click lands while the caller is still blocked. With the box as context, Qt
    // drops the callback if the box is destroyed first.
    QTimer::singleShot(0, &box, [&box, index] {
        // On failure, QVERIFY inside the lambda returns from the lambda, not from the test
        // function.
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.cmdResp[index], Qt::LeftButton);
    });
}

}  // namespace

class TestMyMsgBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh box carries the French default captions in answer order, 0 to 4.
    void designCaptions() {
        myMsgBox box;
        const QStringList expected = {"Oui", "Non", "Oui pour Tout", "Non pour Tout", "Annuler"};
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(box.cmdResp[k]->text(), expected[k]);
        }
    }

    // One data row per answer from answerYes to answerCancel, named by its number, so each button
    // is clicked in a run of its own.
    void eachButtonAnswersItsIndex_data() {
        QTest::addColumn<int>("index");
        for (int k = answerYes; k <= answerCancel; ++k) {
            QTest::newRow(qPrintable(QString::number(k))) << k;
        }
    }
    // Clicking button index must make ShowMyMsgBox return that same index and hide the box, with
    // the title and the message taken from the call's arguments.
    void eachButtonAnswersItsIndex() {
        QFETCH(int, index);
        myMsgBox box;
        AnswerWhenShown(box, index);
        QCOMPARE(box.ShowMyMsgBox("Voulez-vous ?", "Titre"), index);
        QVERIFY(!box.isVisible());  // hidden after the answer
        QCOMPARE(box.windowTitle(), QStringLiteral("Titre"));
        QCOMPARE(box.labMess->text(), QStringLiteral("Voulez-vous ?"));
    }

    // The third argument gives one caption per button. A null QString keeps that button's current
    // text, so captions set by one call carry over to the next.
    void captionsPersistBetweenCalls() {
        myMsgBox box;
        AnswerWhenShown(box, answerNo);
        box.ShowMyMsgBox("m", "t", {QString(), "Jamais", QString(), QString(), "Stop"});
        QCOMPARE(box.cmdResp[1]->text(), QStringLiteral("Jamais"));
        QCOMPARE(box.cmdResp[4]->text(), QStringLiteral("Stop"));
        // Empty captions leave the buttons as the last call set them.
        AnswerWhenShown(box, answerYes);
        // Called without captions, the box keeps Jamais and Stop from the previous call instead of
        // going back to the defaults.
        box.ShowMyMsgBox("m2", "t2");
        QCOMPARE(box.cmdResp[0]->text(), QStringLiteral("Oui"));
        QCOMPARE(box.cmdResp[1]->text(), QStringLiteral("Jamais"));
        QCOMPARE(box.cmdResp[4]->text(), QStringLiteral("Stop"));
    }

    // Closing the window counts as Annuler, and the same box can be asked again afterwards.
    void closeAnswersAnnuler() {
        myMsgBox box;
        QTimer::singleShot(0, &box, [&box] { box.close(); });
        QCOMPARE(box.ShowMyMsgBox("m", "t"), int(answerCancel));
        QVERIFY(!box.isVisible());
        // The box survives the close and asks again.
        AnswerWhenShown(box, answerYesToAll);
        QCOMPARE(box.ShowMyMsgBox("m", "t"), int(answerYesToAll));
    }

    // A 5 ms timer keeps firing while the box waits, and its fifth tick clicks Non pour Tout.
    // Ending with exactly 5 ticks shows that the wait ran the event loop and stopped before a
    // sixth tick could run.
    void eventsRunWhileTheBoxWaits() {
        myMsgBox box;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 5)
                QTest::mouseClick(box.cmdResp[answerNoToAll], Qt::LeftButton);
        });
        timer.start();
        QCOMPARE(box.ShowMyMsgBox("m", "t"), int(answerNoToAll));
        QCOMPARE(ticks, 5);
    }

    // A second ShowMyMsgBox made while the first still waits returns answerCancel at once and
    // leaves the message at first. Only then does the click answer the outer call with Oui.
    void aSecondQuestionWhileOneWaitsAnswersAnnuler() {
        myMsgBox box;
        // -2 is no answer, so the last check proves the nested call really returned a value.
        int inner = -2;
        QTimer::singleShot(0, &box, [&] {
            inner = box.ShowMyMsgBox("second", "t");
            QCOMPARE(box.labMess->text(), QStringLiteral("first"));  // untouched
            QTest::mouseClick(box.cmdResp[answerYes], Qt::LeftButton);
        });
        QCOMPARE(box.ShowMyMsgBox("first", "t"), int(answerYes));
        QCOMPARE(inner, int(answerCancel));
    }

    // Abort ends the wait with answerCancel, the same answer a close gives.
    void abortEndsTheWaitAsAnnuler() {
        myMsgBox box;
        QTimer::singleShot(0, &box, [&box] { box.Abort(); });
        QCOMPARE(box.ShowMyMsgBox("m", "t"), int(answerCancel));
    }

    // The keys of the focused box: Enter and the keypad's Enter answer with
    // the focused button, Space too; Escape answers "Annuler", or "Non" where
    // the box shows no "Annuler". Each question starts on "Oui", whatever
    // button had the focus at the last one.
    void keysAnswer_data() {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("withoutCancel");
        QTest::addColumn<int>("answer");
        // -1 sends the key to whatever holds the focus when the box opens, which must be Oui.
        QTest::newRow("Enter on Oui") << -1 << int(Qt::Key_Return) << false << int(answerYes);
        QTest::newRow("Enter on Non")
            << int(answerNo) << int(Qt::Key_Return) << false << int(answerNo);
        QTest::newRow("keypad Enter on Non pour Tout")
            << int(answerNoToAll) << int(Qt::Key_Enter) << false << int(answerNoToAll);
        QTest::newRow("Enter on Annuler")
            << int(answerCancel) << int(Qt::Key_Return) << false << int(answerCancel);
        QTest::newRow("Space on Oui pour Tout")
            << int(answerYesToAll) << int(Qt::Key_Space) << false << int(answerYesToAll);
        QTest::newRow("Escape") << int(answerYesToAll) << int(Qt::Key_Escape) << false
                                << int(answerCancel);
        QTest::newRow("Escape without Annuler")
            << -1 << int(Qt::Key_Escape) << true << int(answerNo);
    }
    void keysAnswer() {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(bool, withoutCancel);
        QFETCH(int, answer);
        myMsgBox box;
        // A previous question answered with the mouse on "Non pour Tout".
        QTimer::singleShot(0, &box, [&box] {
            // Focus moves to Non pour Tout before the click, so the next question would start
            // there unless the box moves the focus back to Oui.
            box.cmdResp[answerNoToAll]->setFocus();
            QTest::mouseClick(box.cmdResp[answerNoToAll], Qt::LeftButton);
        });
        QCOMPARE(box.ShowMyMsgBox("m", "t"), int(answerNoToAll));
        // Hiding Annuler between the two questions sets up the case where Escape answers Non
        // instead.
        box.cmdResp[answerCancel]->setVisible(!withoutCancel);
        QWidget* focus = nullptr;
        QTimer::singleShot(0, &box, [&] {
            // Read before the test moves the focus, this is the button the box itself focused on
            // opening.
            focus = box.focusWidget();
            if (focused >= 0)
                box.cmdResp[focused]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box.focusWidget(), Qt::Key(key));
            // A key that gives no answer leaves the box up. Abort then ends the wait so the call
            // returns instead of blocking.
            if (box.isVisible())
                box.Abort();  // the key did nothing
        });
        const int got = box.ShowMyMsgBox("m", "t");
        QCOMPARE(got, answer);
        QCOMPARE(focus, box.cmdResp[answerYes]);
    }

    // The eight-line message must fit whole in the label, and every caption must be narrower than
    // its button. Both are measured with each widget's own font after the box is shown and laid
    // out.
    void eightLineMessageShowsUncut() {
        myMsgBox box;
        const QString message = QStringLiteral(
            "Voulez-vous remplacer le fichier\nun nom de fichier assez long pour voir.txt\n"
            "12,50 Ko Modifié le 17/12/2026 10:11:12\n\npar celui ci-dessous ?\n"
            "13,00 Ko Modifié le 17/12/2026 10:12:13\nligne 7\nligne 8");
        QTimer::singleShot(0, &box, [&] {
            const QFontMetrics fm(box.labMess->font());
            // Flags 0 mean no word wrap, and the large rectangle keeps the result from being
            // clipped, so need is the size the lines take with their newlines.
            const QRect need = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, message);
            QVERIFY(box.labMess->width() >= need.width());
            QVERIFY(box.labMess->height() >= need.height());
            for (QPushButton* b : box.cmdResp) {
                QVERIFY(QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->width());
            }
            box.Abort();
        });
        box.ShowMyMsgBox(message, "Confirmer l'écrasement d'un fichier");
    }
};

QTEST_MAIN(TestMyMsgBox)
#include "test_mymsgbox.moc"
