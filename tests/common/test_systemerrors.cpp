/*
 * Tests that SystemErrorText gives a French message for errno values and never the C library's
 * English text. initTestCase first switches the process to the C locale, so strerror speaks
 * English. Each value from 1 to 133 is then compared with that English text and searched for
 * common English words. namedTexts fixes the exact wording for common errors and the numbered
 * "Erreur système" fallback.
 */
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "common/SystemErrors.h"

using namespace tandemo;

class TestSystemErrors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyErrnoIsFrench_data();
    void everyErrnoIsFrench();
    void namedTexts_data();
    void namedTexts();
};

void TestSystemErrors::initTestCase() {
    // The C library then speaks English, as on a machine without a French
    // locale: none of its words may reach the user.
    std::setlocale(LC_ALL, "C");
}

void TestSystemErrors::everyErrnoIsFrench_data() {
    QTest::addColumn<int>("err");
    for (int err = 1; err <= 133; ++err) {
        // One row per value, named by its number, so a failing row shows which errno it was.
        QTest::newRow(qPrintable(QString::number(err))) << err;
    }
}

void TestSystemErrors::everyErrnoIsFrench() {
    QFETCH(int, err);
    const QString text = SystemErrorText(err);
    // Under the C locale strerror gives the English text, which the message must differ from.
    const QString english = QString::fromLocal8Bit(std::strerror(err));
    QVERIFY(!text.isEmpty());
    // The French text is printed on failure so the faulty message can be seen.
    QVERIFY2(text != english, qPrintable(text));
    const QString lower = text.toLower();
    // Matched against the lower-cased message, so capital letters cannot hide an English word.
    for (const char* word : {"error", "unknown", "denied", "no such", "too many", "not ", "file",
                             "directory", "invalid", "device", "operation", "out of", "exists",
                             "argument list", "broken", "timed out", "refused", "unavailable"}) {
        QVERIFY2(!lower.contains(QLatin1String(word)), qPrintable(text + " : " + word));
    }
}

void TestSystemErrors::namedTexts_data() {
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");
    QTest::newRow("EACCES") << EACCES << "Permission refusée";
    QTest::newRow("EROFS") << EROFS << "Système de fichiers en lecture seule";
    QTest::newRow("ENOSPC") << ENOSPC << "Espace disque insuffisant";
    QTest::newRow("ENOENT") << ENOENT << "Fichier ou dossier introuvable";
    QTest::newRow("ELOOP") << ELOOP << "Trop de niveaux de liens symboliques";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Nom trop long";
    // Values Linux leaves unused, and one beyond the table, name their number.
    QTest::newRow("41") << 41 << "Erreur système 41";
    QTest::newRow("58") << 58 << "Erreur système 58";
    QTest::newRow("500") << 500 << "Erreur système 500";
    // Zero gets the numbered fallback in the same way as the unused values above.
    QTest::newRow("0") << 0 << "Erreur système 0";
}

void TestSystemErrors::namedTexts() {
    QFETCH(int, err);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(err), text);
}

QTEST_GUILESS_MAIN(TestSystemErrors)
#include "test_systemerrors.moc"
