/*
 * Tests TesterAttribut, which looks at an item's attribute bits and, for read-only, hidden or
 * system, asks a question through the faked message box before returning proceed, skip or
 * cancel-all. The fake records each question in asked and answers from its script and otherwise
 * from defaultAnswer. An AttributeMemory keeps "to all" answers from one call to the next, one
 * memory per call site, and each of read-only and hidden is remembered on its own.
 */
#include <QtTest>

#include "common/FileAttributes.h"
#include "fileops/AttributeQuestion.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeMyMsgBox;

class TestAttributeQuestion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noAttributeAsksNothing() {
        FakeMyMsgBox box;
        AttributeMemory memory;
        // A folder bit plus a bit that carries no question leads to proceed without any question
        // asked.
        QCOMPARE(TesterAttribut(box, memory, "a.txt", "Fichier", "Copier", faDirectory | 0x20u),
                 attrProceed);
        QVERIFY(box.asked.empty());
    }

    void textsOfTheQuestion() {
        FakeMyMsgBox box;
        AttributeMemory memory;
        // The title joins the action, "des" and the kind with an "s" (Copier, Fichier gives
        // "Copier des Fichiers"); the message names the kind, the attribute's wording, the item
        // and the action.
        TesterAttribut(box, memory, "Note.txt", "Fichier", "Copier", faHidden);
        QCOMPARE(box.asked.size(), size_t(1));
        QCOMPARE(box.asked[0].title, QStringLiteral("Copier des Fichiers"));
        QCOMPARE(box.asked[0].message,
                 QStringLiteral("Le Fichier suivant est un Fichier Caché !\nNote.txt\n\n"
                                "Voulez-vous Copier ce Fichier ?"));
        TesterAttribut(box, memory, "Docs", "Dossier", "Déplacer", faReadOnly);
        QCOMPARE(box.asked[1].title, QStringLiteral("Déplacer des Dossiers"));
        QVERIFY(box.asked[1].message.startsWith(
            QStringLiteral("Le Dossier suivant est en Lecture seule !\nDocs\n")));
        TesterAttribut(box, memory, "dev", "Fichier", "Supprimer", faSystem);
        QVERIFY(box.asked[2].message.startsWith(
            QStringLiteral("Le Fichier suivant est un Fichier Système !")));
    }

    // Each row: the answers given in turn, the item's attributes, the result
    // and how many questions were asked.
    void answers_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("questions");
        // Two attributes mean two questions in turn; a "no" at the first ends the test at once, so
        // the second is never asked.
        const quint32 roHidden = faReadOnly | faHidden;
        QTest::newRow("yes to both")
            << QList<int>{answerYes, answerYes} << roHidden << int(attrProceed) << 2;
        QTest::newRow("no at the first ends")
            << QList<int>{answerNo} << roHidden << int(attrSkip) << 1;
        QTest::newRow("cancel") << QList<int>{answerCancel} << quint32(faSystem)
                                << int(attrCancelAll) << 1;
        QTest::newRow("no to all")
            << QList<int>{answerNoToAll} << quint32(faHidden) << int(attrSkip) << 1;
    }
    void answers() {
        QFETCH(QList<int>, answers);
        QFETCH(quint32, attributes);
        QFETCH(int, result);
        QFETCH(int, questions);
        FakeMyMsgBox box;
        // The script answers first; the cancel default then answers anything beyond it, so a row
        // that asked more than it scripted would end in cancel-all with a wrong count.
        box.script.assign(answers.begin(), answers.end());
        box.defaultAnswer = answerCancel;
        AttributeMemory memory;
        QCOMPARE(int(TesterAttribut(box, memory, "x", "Fichier", "Copier", attributes)), result);
        QCOMPARE(int(box.asked.size()), questions);
    }

    void memoriesPerAttribute() {
        FakeMyMsgBox box;
        AttributeMemory memory;
        // The yes-to-all is stored for read-only only, so the next item's read-only bit is passed
        // without a question.
        box.script = {answerYesToAll};
        QCOMPARE(TesterAttribut(box, memory, "a", "Fichier", "Copier", faReadOnly), attrProceed);
        // Read-only is accepted for all: only the hidden question is asked.
        box.script = {answerNoToAll};
        QCOMPARE(TesterAttribut(box, memory, "b", "Fichier", "Copier", faReadOnly | faHidden),
                 attrSkip);
        QCOMPARE(box.asked.size(), size_t(2));
        QVERIFY(box.asked[1].message.contains(QStringLiteral("Caché")));
        // Hidden is refused for all, even when read-only would be accepted.
        QCOMPARE(TesterAttribut(box, memory, "c", "Fichier", "Copier", faReadOnly | faHidden),
                 attrSkip);
        QCOMPARE(box.asked.size(), size_t(2));
        // Another site of the same run remembers separately.
        AttributeMemory other;
        // The script was used up by the hidden question, so this default answers the new memory's
        // read-only question, which is asked again because nothing is remembered there.
        box.defaultAnswer = answerYes;
        QCOMPARE(TesterAttribut(box, other, "d", "Fichier", "Copier", faReadOnly), attrProceed);
        QCOMPARE(box.asked.size(), size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestAttributeQuestion)
#include "test_attributequestion.moc"
