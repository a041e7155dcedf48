// The replace's backups and rewrites when something goes wrong: a backup
// folder that cannot be made, a new content that cannot be written, an
// earlier backup in the way; and which backups are hard links.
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

}  // namespace

class TestReplaceFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    // A new content that cannot be written: the file stays as it was, and
    // it has no backup (a backup is made only just before the file takes its
    // new content's place), so nothing shares the file's inode.
    void aFailedRewriteLeavesNoBackup() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}});
        FailingFiles failing;
        failing.failRewrite = true;
        ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                       &f.fakes.questions, f.errors, failing);
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(Everything(f.Path("Sauvegarde0")), QStringList());
        QCOMPARE(StatOf(a).st_nlink, nlink_t(1));
        QCOMPARE(ReadBytes(a), QByteArray("abc"));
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
        int fd = -1;
        int err = 0;
        QVERIFY(f.files.ReadOpen(a, content, stamp, fd, err));
        FdCloser read(fd);
        NewFile copy;
        if (secondName) {
            QVERIFY(
                StageBackupCopy(a, f.dir.path(), f.Path("S"), content, stamp, f.files, copy, err));
        }
        QVERIFY(!BackUpFichier(a, f.dir.path(), f.Path("S"), fd, copy, stamp, f.files, err));
        QCOMPARE(err, EEXIST);
        copy.Discard();
        QCOMPARE(ReadBytes(f.Path("S/a.txt")), QByteArray("earlier"));
        QCOMPARE(Everything(f.Path("S")), QStringList("a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestReplaceFaults)
#include "test_replacefaults.moc"
