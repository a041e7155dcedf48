// The replace killed half-way: at random moments, and on entering each
// step of its last phase. Whatever the moment, every file is old or new and
// every backup whole.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>
#include <map>

#include "ToolsFixture.h"
#include "common/HiddenLeftovers.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Text of several megabytes in which "abc" occurs now and then.
QByteArray LargeText() {
    QByteArray text;
    text.reserve(6 << 20);
    for (int line = 0; text.size() < (6 << 20); ++line) {
        text += "ligne " + QByteArray::number(line) +
                (line % 100 == 0 ? " abc de la facture\n" : " de la facture\n");
    }
    return text;
}

// Files f1.txt to f5.txt holding `text` in a new folder `folder`; f2 and f4
// have a second name in its sub-folder "autres", which is not listed: their
// backups are written, not linked.
bool MakeRunFolder(const QString& folder, const QByteArray& text) {
    if (!QDir().mkpath(folder + QStringLiteral("/autres"))) {
        return false;
    }
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        if (!WriteBytes(folder + QLatin1Char('/') + name, text)) {
            return false;
        }
        if (i % 2 == 0 &&
            ::link(EncodeFileName(folder + QLatin1Char('/') + name).constData(),
                   EncodeFileName(folder + QStringLiteral("/autres/") + name).constData()) != 0) {
            return false;
        }
    }
    return true;
}

// Starts the replace over `folder` in a process of its own; after `killAfter`
// milliseconds from its start (when not negative), kills it. Returns the
// milliseconds the run took, or -1 when the process failed.
qint64 RunProbe(const QString& folder, qint64 killAfter) {
    QProcess probe;
    probe.start(QStringLiteral(REPLACE_PROBE), {folder});
    if (!probe.waitForReadyRead(20000) || probe.readLine() != "ready\n") {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    if (killAfter >= 0) {
        QThread::msleep(static_cast<unsigned long>(killAfter));
        ::kill(static_cast<pid_t>(probe.processId()), SIGKILL);
    }
    return probe.waitForFinished(60000) ? timer.elapsed() : -1;
}

// A new temporary folder on a memory file system where there is one: the
// steps of the replace are the same there, and its flush costs nothing.
QString MemoryTemplate() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? QStringLiteral("/dev/shm/tandemo-test-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/tandemo-test-XXXXXX");
}

// strace's arguments that kill the traced program on entering the `when`th
// call of `syscall` (before the call acts), tracing nothing else.
QStringList KillAt(const QString& syscall, int when) {
    return {QStringLiteral("-f"),
            QStringLiteral("-qq"),
            QStringLiteral("-o"),
            QStringLiteral("/dev/null"),
            QStringLiteral("-e"),
            QStringLiteral("trace=") + syscall,
            QStringLiteral("-e"),
            QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(when)};
}

// Runs `command` under strace with KillAt: true when it was killed, false
// when it ran to its end. `ran` is false when it did not run, or did not end
// well unless killed.
bool KilledAt(const QString& syscall, int when, const QStringList& command, bool& ran) {
    QProcess strace;
    // LeakSanitizer cannot work under ptrace (a sanitizer build).
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    strace.setProcessEnvironment(env);
    strace.start(QStringLiteral("strace"), KillAt(syscall, when) + command);
    ran = strace.waitForFinished(30000);
    // strace ends as its program did: by SIGKILL itself, or with 128 + 9.
    const bool killed = strace.exitStatus() == QProcess::CrashExit || strace.exitCode() == 137;
    ran = ran && (killed || strace.exitCode() == 0);
    return killed;
}

// Whether strace can trace and kill a program here (not in every sandbox).
bool StraceKills() {
    if (!HasTool(QStringLiteral("strace"))) {
        return false;
    }
    // `true` opens its libraries: killed at the first opening, never at
    // a thousandth.
    bool ran = false;
    bool ranWhole = false;
    return KilledAt(QStringLiteral("openat"), 1, {QStringLiteral("true")}, ran) && ran &&
           !KilledAt(QStringLiteral("openat"), 1000, {QStringLiteral("true")}, ranWhole) &&
           ranWhole;
}

}  // namespace

class TestReplaceKills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A run killed at any moment leaves every file as it was or wholly
    // replaced, every backup whole or absent, and no temporary file.
    void aKilledRunLeavesWholeFilesAndBackups() {
        QTemporaryDir root(MemoryTemplate());
        QVERIFY(root.isValid());
        const QByteArray original = LargeText();
        QByteArray replaced = original;
        replaced.replace("abc", "xyz");
        // How long a whole run takes here, so that the kills fall within one.
        QVERIFY(MakeRunFolder(root.path() + QStringLiteral("/whole"), original));
        const qint64 whole = RunProbe(root.path() + QStringLiteral("/whole"), -1);
        QVERIFY(whole >= 0);
        QCOMPARE(ReadBytes(root.path() + QStringLiteral("/whole/f5.txt")), replaced);
        int cut = 0;
        for (int tenth = 1; tenth <= 9; ++tenth) {
            const QString folder = root.path() + QStringLiteral("/run%1").arg(tenth);
            QVERIFY(MakeRunFolder(folder, original));
            QVERIFY(RunProbe(folder, whole * tenth / 10) >= 0);
            bool untouched = false;
            int hidden = 0;
            for (const QString& entry : Everything(folder)) {
                if (QFileInfo(folder + QLatin1Char('/') + entry).isDir()) {
                    continue;
                }
                const QByteArray bytes = ReadBytes(folder + QLatin1Char('/') + entry);
                if (entry.section(QLatin1Char('/'), -1).startsWith(".tandemo-tmp-")) {
                    // A kill between a file's last steps leaves its new or its
                    // old content at a hidden name, whole.
                    QVERIFY2(++hidden == 1, qPrintable(entry));
                    QVERIFY2(bytes == original || bytes == replaced, qPrintable(entry));
                } else if (entry.startsWith(QLatin1String("Sauvegarde0/"))) {
                    QVERIFY2(bytes == original, qPrintable(entry + " is not a whole backup"));
                } else if (entry.startsWith(QLatin1String("autres/"))) {
                    QVERIFY2(bytes == original, qPrintable(entry));
                } else {
                    QVERIFY2(bytes == original || bytes == replaced, qPrintable(entry));
                    untouched = untouched || bytes == original;
                    if (bytes == replaced) {
                        QVERIFY2(QFile::exists(folder + QStringLiteral("/Sauvegarde0/") + entry),
                                 qPrintable(entry + " was replaced without its backup"));
                    }
                }
            }
            cut += untouched ? 1 : 0;
        }
        // Some kills came before the run's end (the files of a batch take
        // their places in a short last step: killedAtEachStep kills there).
        QVERIFY(cut > 0);
    }

    // A run killed on entering each step of each file, one kill per run:
    // the writes of the new contents and the backup's copy, their flushes,
    // the backup's link, the hidden name, the exchange and the removal of
    // the hidden name. Every file is old or new; every backup is whole and
    // belongs to a file that was replaced (or is being put in place); no
    // backup shares the inode of a file that was not replaced, except the
    // one file whose last steps the kill cut (after its backup's link and
    // before its exchange); at most that one file's new or old content is
    // left at a hidden name, which the next write into the folder removes.
    void killedAtEachStep_data() {
        QTest::addColumn<QString>("syscall");
        QTest::addColumn<bool>("lastStep");  // kills between a backup's link and its exchange
        QTest::newRow("writes") << QStringLiteral("write") << false;
        QTest::newRow("flush") << QStringLiteral("fsync") << false;
        QTest::newRow("links") << QStringLiteral("linkat") << true;
        QTest::newRow("exchange") << QStringLiteral("renameat2") << true;
        QTest::newRow("removal") << QStringLiteral("unlinkat") << false;
    }
    void killedAtEachStep() {
        QFETCH(QString, syscall);
        QFETCH(bool, lastStep);
        if (!StraceKills()) {
            QSKIP("strace cannot trace and kill a program here");
        }
        QTemporaryDir root(MemoryTemplate());
        QVERIFY(root.isValid());
        QByteArray original;
        for (int line = 0; line < 200; ++line) {
            original += "ligne " + QByteArray::number(line) + " abc de la facture\r\n";
        }
        QByteArray replaced = original;
        replaced.replace("abc", "xyz");
        const QStringList listed = {"a.txt", "b.txt"};
        bool killed = true;
        for (int when = 1; killed; ++when) {
            QVERIFY2(when < 40, "the run never ends");
            // b.txt has a second name, so its backup is a copy; a.txt's is a
            // hard link.
            const QString folder = root.path() + QStringLiteral("/%1").arg(when);
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/autres")));
            for (const QString& name : listed) {
                QVERIFY(WriteBytes(folder + QLatin1Char('/') + name, original));
            }
            QCOMPARE(::link(EncodeFileName(folder + QStringLiteral("/b.txt")).constData(),
                            EncodeFileName(folder + QStringLiteral("/autres/b.txt")).constData()),
                     0);
            bool ran = false;
            killed = KilledAt(syscall, when, {QStringLiteral(REPLACE_PROBE), folder}, ran);
            QVERIFY(ran);
            const QString at = syscall + QStringLiteral(" #%1: ").arg(when);
            QCOMPARE(ReadBytes(folder + QStringLiteral("/autres/b.txt")), original);
            std::map<ino_t, QString> oldFiles;  // listed files that keep the old content
            int strayBackups = 0;               // backups of files not replaced
            for (const QString& name : listed) {
                const QString path = folder + QLatin1Char('/') + name;
                const QByteArray bytes = ReadBytes(path);
                QVERIFY2(bytes == original || bytes == replaced, qPrintable(at + name));
                const bool hasBackup =
                    QFile::exists(folder + QStringLiteral("/Sauvegarde0/") + name);
                if (bytes == replaced) {
                    QVERIFY2(hasBackup, qPrintable(at + name + " was replaced without its backup"));
                } else {
                    oldFiles[StatOf(path).st_ino] = name;
                    strayBackups += hasBackup ? 1 : 0;
                }
            }
            QVERIFY2(strayBackups <= (lastStep ? 1 : 0),
                     qPrintable(at + "a file not replaced has a backup"));
            QVERIFY2(killed || oldFiles.empty(), qPrintable(at + "a whole run left old files"));
            int sharing = 0;
            int hidden = 0;
            for (const QString& entry : Everything(folder)) {
                const QString path = folder + QLatin1Char('/') + entry;
                if (QFileInfo(path).isDir()) {
                    continue;
                }
                if (entry.startsWith(QLatin1String("Sauvegarde0/"))) {
                    QVERIFY2(ReadBytes(path) == original, qPrintable(at + entry + " is not whole"));
                    sharing += oldFiles.count(StatOf(path).st_ino) ? 1 : 0;
                } else if (entry.startsWith(QLatin1String(".tandemo-tmp-"))) {
                    ++hidden;
                    const QByteArray bytes = ReadBytes(path);
                    QVERIFY2(bytes == original || bytes == replaced, qPrintable(at + entry));
                }
            }
            QVERIFY2(sharing <= (lastStep ? 1 : 0),
                     qPrintable(at + "a backup shares the inode of a file not replaced"));
            QVERIFY2(hidden <= (syscall == QLatin1String("fsync") || !killed ? 0 : 1),
                     qPrintable(at + "hidden names left"));
            // What the kill left hidden is the program's own: the next
            // write's sweep takes it (of age at once: the test cannot wait).
            HiddenLeftovers::ResetForTests(0);
            HiddenLeftovers::Sweep(EncodeFileName(folder));
            HiddenLeftovers::ResetForTests();
            for (const QString& entry : Everything(folder)) {
                QVERIFY2(!entry.startsWith(QLatin1String(".tandemo-tmp-")),
                         qPrintable(at + entry + " was not swept"));
            }
        }
    }

    // Another program saves a file just before its exchange, and the run is
    // killed between the exchange and the exchange back: the other
    // program's save is left at the hidden name, where the next write's
    // sweep must not take it (it lacks the program's mark), and the file
    // holds the new content, whole.
    void killedBetweenTheExchangesLeavesTheOtherSave() {
        QTemporaryDir root(MemoryTemplate());
        QVERIFY(root.isValid());
        const QString folder = root.path();
        QVERIFY(WriteBytes(folder + QStringLiteral("/a.txt"), "abc"));
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TANDEMO_PROBE_SAVE_THEN_DIE"), QStringLiteral("1"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(REPLACE_PROBE), {folder});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(ReadBytes(folder + QStringLiteral("/a.txt")), QByteArray("xyz"));
        QStringList hidden;
        for (const QString& entry : Everything(folder)) {
            if (entry.startsWith(QLatin1String(".tandemo-tmp-"))) {
                hidden << entry;
            }
        }
        QCOMPARE(hidden.size(), 1);
        HiddenLeftovers::ResetForTests(0);
        QCOMPARE(HiddenLeftovers::Sweep(EncodeFileName(folder)), 0);
        HiddenLeftovers::ResetForTests();
        QCOMPARE(ReadBytes(folder + QLatin1Char('/') + hidden.first()),
                 QByteArray("version de l'autre programme"));
    }
};

QTEST_GUILESS_MAIN(TestReplaceKills)
#include "test_replacekills.moc"
