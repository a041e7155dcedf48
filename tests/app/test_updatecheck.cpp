/*
 * Tests UpdateCheck, which compares the first line of a date file in the folder it is given with
 * today's date from a FakeClock and, when they differ, rewrites that file and asks a
 * RecordingLauncher to start the updater found in the same folder. The launcher records each
 * program and its arguments, so the tests count and inspect the starts. Each test builds its own
 * temporary folder, a stub updater and, where needed, a prepared date file before constructing
 * UpdateCheck. CheckForUpdate returns true only in the cases where a start is recorded.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/UpdateCheck.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeClock;
using tandemo::test::RecordingLauncher;

class TestUpdateCheck : public QObject {
    Q_OBJECT

    QString DateFile(const QTemporaryDir& dir) { return dir.filePath(UpdateCheck::kDateFileName); }
    // QVERIFY inside this helper returns from the helper only, so the test that called it carries
    // on after a failed open.
    static void WriteFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // The updater is a shell stub with the owner's execute bit set; the tests check only its path
    // in the recorded start.
    static void MakeUpdater(const QTemporaryDir& dir) {
        const QString path = dir.filePath(UpdateCheck::kUpdaterName);
        WriteFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void firstStartWritesTheFileAndStartsTheUpdaterOnce() {
        QTemporaryDir dir;
        MakeUpdater(dir);
        FakeClock clock;
        clock.today = QDate(2026, 3, 7);
        RecordingLauncher launcher;
        UpdateCheck check(dir.path(), clock, launcher);

        // The date is written month first: 7 March 2026 gives "03-07-2026", then CRLF and two more
        // lines.
        QVERIFY(check.CheckForUpdate());
        QCOMPARE(ReadFile(DateFile(dir)),
                 QByteArray("03-07-2026\r\nmois - jour - ann\xc3\xa9"
                            "e\r\n(Date de Derni\xc3\xa8re v\xc3\xa9rification de la mise "
                            "\xc3\xa0 jour)\r\n"));
        QCOMPARE(launcher.started.size(), size_t(1));
        QCOMPARE(launcher.started[0].program, dir.filePath(UpdateCheck::kUpdaterName));
        QCOMPARE(launcher.started[0].arguments,
                 QStringList{QStringLiteral("setup_tandemo\t%1\tTandemo\tTandemo.exe")
                                 .arg(TANDEMO_VERSION_PATCH)});

        // A second start on the same day starts nothing.
        UpdateCheck again(dir.path(), clock, launcher);
        QVERIFY(!again.CheckForUpdate());
        QCOMPARE(launcher.started.size(), size_t(1));

        // The next day it runs again.
        clock.today = clock.today.addDays(1);
        QVERIFY(again.CheckForUpdate());
        QCOMPARE(launcher.started.size(), size_t(2));
        QVERIFY(ReadFile(DateFile(dir)).startsWith("03-08-2026\r\n"));
    }

    // Any first line other than today's date in month-day-year form counts as stale, including an
    // empty file and the same day written day first (07-03-2026).
    void anyOtherFirstLineRewritesAndStarts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("other date") << QByteArray("03-06-2026\r\nmois\r\n");
        QTest::newRow("day-month order") << QByteArray("07-03-2026\r\n");
        QTest::newRow("garbage") << QByteArray("\x01\x02zz");
    }
    void anyOtherFirstLineRewritesAndStarts() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        MakeUpdater(dir);
        WriteFile(DateFile(dir), content);
        FakeClock clock;
        clock.today = QDate(2026, 3, 7);
        RecordingLauncher launcher;
        QVERIFY(UpdateCheck(dir.path(), clock, launcher).CheckForUpdate());
        QCOMPARE(launcher.started.size(), size_t(1));
        QVERIFY(ReadFile(DateFile(dir)).startsWith("03-07-2026\r\n"));
    }

    // The first line matches even with no trailing CRLF, so the comparison does not depend on the
    // line end.
    void todayWithoutLineEndStillCounts() {
        QTemporaryDir dir;
        MakeUpdater(dir);
        WriteFile(DateFile(dir), "03-07-2026");
        FakeClock clock;
        clock.today = QDate(2026, 3, 7);
        RecordingLauncher launcher;
        QVERIFY(!UpdateCheck(dir.path(), clock, launcher).CheckForUpdate());
        QVERIFY(launcher.started.empty());
    }

    void unwritableDateFileStartsNothing() {
        QTemporaryDir dir;
        MakeUpdater(dir);
        // A folder in the date file's place: the file can be neither read nor written.
        QVERIFY(QDir(dir.path()).mkdir(UpdateCheck::kDateFileName));
        FakeClock clock;
        RecordingLauncher launcher;
        // When the date cannot be written, CheckForUpdate returns false and records no start.
        QVERIFY(!UpdateCheck(dir.path(), clock, launcher).CheckForUpdate());
        QVERIFY(launcher.started.empty());
    }

    // With no updater in the folder, the date is still written, month-day-year from the clock's
    // default day, yet no start is recorded and the result is false.
    void missingUpdaterEndsQuietlyAfterWritingTheDate() {
        QTemporaryDir dir;
        FakeClock clock;
        RecordingLauncher launcher;
        QVERIFY(!UpdateCheck(dir.path(), clock, launcher).CheckForUpdate());
        QVERIFY(launcher.started.empty());
        QVERIFY(ReadFile(DateFile(dir)).startsWith(clock.today.toString("MM-dd-yyyy").toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_updatecheck.moc"
