// The replace's backups and rewrites when something goes wrong: a run killed
// half-way, a backup folder that cannot be made, a rewrite that fails after
// the backup; and which backups are hard links.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

#include "ToolsFixture.h"
#include "common/SystemErrors.h"
#include "tools/Backups.h"
#include "tools/ReplaceInFiles.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

constexpr qint32 kCheckedFound = rdChecked | rdFound;

struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(EncodeFileName(path).constData(), &st);
    return st;
}

bool HasTool(const QString& name) {
    return QProcess::execute(QStringLiteral("sh"),
                             {QStringLiteral("-c"), QStringLiteral("command -v ") + name +
                                                        QStringLiteral(" >/dev/null")}) == 0;
}

// Every item below `folder`, hidden ones included, as paths relative to it.
QStringList Everything(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        names << it.next().mid(folder.size() + 1);
    }
    names.sort();
    return names;
}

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

}  // namespace

class TestReplaceFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A run killed at any moment leaves every file as it was or wholly
    // replaced, every backup whole or absent, and no temporary file.
    void aKilledRunLeavesWholeFilesAndBackups() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QByteArray original = LargeText();
        QByteArray replaced = original;
        replaced.replace("abc", "xyz");
        // How long a whole run takes here, so that the kills fall within one.
        QVERIFY(MakeRunFolder(root.path() + QStringLiteral("/whole"), original));
        const qint64 whole = RunProbe(root.path() + QStringLiteral("/whole"), -1);
        QVERIFY(whole >= 0);
        QCOMPARE(ReadBytes(root.path() + QStringLiteral("/whole/f5.txt")), replaced);
        int interrupted = 0;
        for (int tenth = 1; tenth <= 9; ++tenth) {
            const QString folder = root.path() + QStringLiteral("/run%1").arg(tenth);
            QVERIFY(MakeRunFolder(folder, original));
            QVERIFY(RunProbe(folder, whole * tenth / 10) >= 0);
            bool untouched = false;
            bool done = false;
            for (const QString& entry : Everything(folder)) {
                QVERIFY2(!entry.section(QLatin1Char('/'), -1).startsWith(".tandemo-tmp-"),
                         qPrintable(entry));
                if (QFileInfo(folder + QLatin1Char('/') + entry).isDir()) {
                    continue;
                }
                const QByteArray bytes = ReadBytes(folder + QLatin1Char('/') + entry);
                if (entry.startsWith(QLatin1String("Sauvegarde0/"))) {
                    QVERIFY2(bytes == original, qPrintable(entry + " is not a whole backup"));
                } else if (entry.startsWith(QLatin1String("autres/"))) {
                    QVERIFY2(bytes == original, qPrintable(entry));
                } else {
                    QVERIFY2(bytes == original || bytes == replaced, qPrintable(entry));
                    (bytes == original ? untouched : done) = true;
                    if (bytes == replaced) {
                        QVERIFY2(QFile::exists(folder + QStringLiteral("/Sauvegarde0/") + entry),
                                 qPrintable(entry + " was replaced without its backup"));
                    }
                }
            }
            interrupted += untouched && done ? 1 : 0;
        }
        // Some kills came in the middle of the run.
        QVERIFY(interrupted > 0);
    }

    // A backup folder that cannot be made is told once; each file then goes
    // to the error list with that cause, and stays as it was.
    void aBackupFolderThatCannotBeMadeIsToldOnce_data() {
        QTest::addColumn<QString>("mount");
        QTest::addColumn<int>("err");
        QTest::newRow("read-only")
            << QStringLiteral(
                   "printf abc > \"$0/a.txt\" && printf abc > \"$0/b.txt\" && "
                   "mount --bind -o ro \"$0\" \"$0\"")
            << EROFS;
        // Room for the folder and its two files, no more.
        QTest::newRow("full") << QStringLiteral(
                                     "mount -t tmpfs -o size=1m,nr_inodes=3 tmpfs \"$0\" && "
                                     "printf abc > \"$0/a.txt\" && printf abc > \"$0/b.txt\"")
                              << ENOSPC;
    }
    void aBackupFolderThatCannotBeMadeIsToldOnce() {
        QFETCH(QString, mount);
        QFETCH(int, err);
        if (!HasTool(QStringLiteral("unshare"))) {
            QSKIP("unshare is not installed");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess process;
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       mount + QStringLiteral(" && \"$1\" \"$0\" && cat \"$0/a.txt\" \"$0/b.txt\""),
                       dir.path(), QStringLiteral(REPLACE_PROBE)});
        QVERIFY(process.waitForFinished(30000));
        const QByteArray out = process.readAllStandardOutput();
        if (process.exitCode() != 0 || out.isEmpty()) {
            QSKIP("a read-only or full mount cannot be made here");
        }
        const QString cause = SystemErrorText(err);
        const QString entry = QStringLiteral("error\t%1/%2\\r\\n     -> erreur : ") + cause;
        QCOMPARE(QString::fromUtf8(out).split(QLatin1Char('\n')),
                 QStringList({"ready", "message\tErreur dans CreateSubDir\\n" + cause,
                              entry.arg(dir.path(), "a.txt"), entry.arg(dir.path(), "b.txt"),
                              "abcabc"}));
    }

    // A file with one name is backed up as a hard link to its old content
    // (nothing to copy, and on disk already); a file with other names gets a
    // copy, so that no backup shares its content with a name still in use.
    void aBackupIsALinkOnlyToAFileWithOneName() {
        ToolsFixture f;
        const QString alone = f.Make("seul.txt", "abc");
        const QString shared = f.Make("partage.txt", "abc");
        QCOMPARE(::link(EncodeFileName(shared).constData(),
                        EncodeFileName(f.Path("autre nom.txt")).constData()),
                 0);
        const ino_t aloneBefore = StatOf(alone).st_ino;
        const ino_t sharedBefore = StatOf(shared).st_ino;
        FillGrid(f.grid, {{alone, kCheckedFound}, {shared, kCheckedFound}});
        const ReplaceResult r =
            ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                           &f.fakes.questions, f.errors, f.files);
        QCOMPARE(f.errors, QStringList());  // the link does not make the file look changed
        QCOMPARE(r.rewritten, 2);
        QCOMPARE(ReadBytes(alone), QByteArray("aBc"));
        QCOMPARE(ReadBytes(shared), QByteArray("aBc"));
        const struct stat aloneBackup = StatOf(f.Path("Sauvegarde0/seul.txt"));
        QCOMPARE(aloneBackup.st_ino, aloneBefore);
        QCOMPARE(aloneBackup.st_nlink, nlink_t(1));
        const struct stat sharedBackup = StatOf(f.Path("Sauvegarde0/partage.txt"));
        QVERIFY(sharedBackup.st_ino != sharedBefore);
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/partage.txt")), QByteArray("abc"));
        QCOMPARE(StatOf(f.Path("autre nom.txt")).st_ino, sharedBefore);
    }

    // A rewrite that fails after its backup was linked: the file stays as it
    // was, and its backup is made a copy of its own.
    void aFailedRewriteUnsharesALinkedBackup() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}});
        FailingFiles failing;
        failing.failRewrite = true;
        ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                       &f.fakes.questions, f.errors, failing);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY(StatOf(a).st_ino != StatOf(f.Path("Sauvegarde0/a.txt")).st_ino);
        QCOMPARE(StatOf(a).st_nlink, nlink_t(1));
        QVERIFY(WriteBytes(a, "edited"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("abc"));
    }

    // A backup never takes the place of an earlier one, linked or written.
    void aBackupNeverReplacesAnEarlierOne_data() {
        QTest::addColumn<bool>("secondName");
        QTest::newRow("linked") << false;
        QTest::newRow("written") << true;
    }
    void aBackupNeverReplacesAnEarlierOne() {
        QFETCH(bool, secondName);
        ToolsFixture f;
        const QString a = f.Make("a.txt", "new");
        if (secondName) {
            QCOMPARE(::link(EncodeFileName(a).constData(), EncodeFileName(f.Path("b")).constData()),
                     0);
        }
        f.Make("S/a.txt", "earlier");
        QByteArray content;
        FileStamp stamp;
        int err = 0;
        QVERIFY(f.files.Read(a, content, stamp, err));
        bool linked = false;
        QVERIFY(!BackUpFichier(a, f.dir.path(), f.Path("S"), content, stamp, f.files, linked, err));
        QCOMPARE(err, EEXIST);
        QCOMPARE(ReadBytes(f.Path("S/a.txt")), QByteArray("earlier"));
        QCOMPARE(Everything(f.Path("S")), QStringList("a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestReplaceFaults)
#include "test_replacefaults.moc"
