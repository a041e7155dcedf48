#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "FileTree.h"
#include "fileops/FaultHooks.h"
#include "fileops/Trash.h"
#include "support/DeepTree.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

// The trash as the freedesktop.org standard lays it out, checked with the
// desktop's other trash tools (trash-cli).
class TestTrash : public QObject {
    Q_OBJECT
    FakeClock m_clock;

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_work;  // the folder the trashed items come from
    QString Trash() const { return m_temp->path() + QStringLiteral("/data/Trash"); }

    static bool HasTool(const QString& name) {
        return !QStandardPaths::findExecutable(name).isEmpty();
    }

    // Runs a trash-cli tool with this test's environment; its output.
    static QByteArray Run(const QString& program, const QStringList& arguments,
                          const QByteArray& input = {}) {
        QProcess process;
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000)) {
            process.kill();
            return "<timeout>";
        }
        return process.readAllStandardOutput();
    }

    // Info files of the home trash: their text by file name.
    QMap<QString, QByteArray> InfoFiles() const {
        QMap<QString, QByteArray> infos;
        const QString info = Trash() + QStringLiteral("/info/");
        for (const QString& name : ListNames(info)) {
            infos[name] = ReadBytes(info + name);
        }
        return infos;
    }

    // Puts every trashed item back where its info file says, by hand.
    void RestoreByHand() {
        const QMap<QString, QByteArray> infos = InfoFiles();
        for (auto it = infos.begin(); it != infos.end(); ++it) {
            QByteArray path;
            for (const QByteArray& line : it.value().split('\n')) {
                if (line.startsWith("Path=")) {
                    path = QByteArray::fromPercentEncoding(line.mid(5));
                }
            }
            const QString stored = it.key().chopped(int(strlen(".trashinfo")));
            const QByteArray from = EncodeFileName(Trash() + QStringLiteral("/files/") + stored);
            QVERIFY2(::rename(from.constData(), path.constData()) == 0, path.constData());
            QVERIFY(::unlink(EncodeFileName(Trash() + "/info/" + it.key()).constData()) == 0);
        }
    }

private Q_SLOTS:
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        // The home trash of this test, made by the trash itself.
        qputenv("XDG_DATA_HOME", (m_temp->path() + QStringLiteral("/data")).toUtf8());
        m_work = m_temp->path() + QStringLiteral("/work");
        QVERIFY(MakeDir(m_work));
        SetFaultHook({});
    }

    void homeTrashFollowsXdgDataHome() {
        QCOMPARE(HomeTrashFolder(), Trash());
        qputenv("XDG_DATA_HOME", "relative/path");
        QCOMPARE(HomeTrashFolder(), QDir::homePath() + QStringLiteral("/.local/share/Trash"));
    }

    void namesListedAndRestored_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "un fichier avec espaces.txt";
        QTest::newRow("accents") << "été àçcentué.txt";
        QTest::newRow("percent") << "100% sûr %41.txt";
        QTest::newRow("bar") << "a|b|c";
        QTest::newRow("newline") << "ligne\nsuivante";
        QTest::newRow("leading dash") << "-rf";
        QTest::newRow("invalid utf-8") << DecodeFileName(QByteArray("caf\xe9.txt"));
    }
    void namesListedAndRestored() {
        QFETCH(QString, name);
        const QString path = m_work + QLatin1Char('/') + name;
        const QByteArray content = "contenu de " + name.toUtf8();
        QVERIFY(WriteBytes(path, content));
        QVERIFY(!Exists(Trash()));
        QCOMPARE(TrashItem(path, m_clock), 0);
        QVERIFY(!Exists(path));
        const QMap<QString, QByteArray> infos = InfoFiles();
        QCOMPARE(infos.size(), 1);
        const QByteArray info = infos.first();
        QVERIFY(info.startsWith("[Trash Info]\nPath=/"));
        // The deletion date is the clock's local time.
        QVERIFY(info.contains("\nDeletionDate=2026-12-17T09:05:30\n"));
        QCOMPARE(info.count('\n'), 3);
        if (HasTool(QStringLiteral("trash-list")) && !HasEscapedBytes(name)) {
            const QByteArray listed = Run(QStringLiteral("trash-list"), {});
            QVERIFY2(listed.contains(EncodeFileName(path)), listed.constData());
        }
        RestoreByHand();
        QCOMPARE(ReadBytes(path), content);
    }

    void restoredByTrashRestore() {
        if (!HasTool(QStringLiteral("trash-restore"))) {
            QSKIP("trash-restore is not installed");
        }
        const QString path = m_work + QStringLiteral("/Noël à 100%.txt");
        QVERIFY(WriteBytes(path, "bytes\x01\x02"));
        QCOMPARE(TrashItem(path, m_clock), 0);
        QVERIFY(!Exists(path));
        Run(QStringLiteral("trash-restore"), {m_work}, "0\n");
        QCOMPARE(ReadBytes(path), QByteArray("bytes\x01\x02"));
        QVERIFY(InfoFiles().isEmpty());
    }

    void secondItemOfTheSameName() {
        const QString path = m_work + QStringLiteral("/note.txt");
        QVERIFY(WriteBytes(path, "first"));
        QCOMPARE(TrashItem(path, m_clock), 0);
        QVERIFY(WriteBytes(path, "second"));
        QCOMPARE(TrashItem(path, m_clock), 0);
        const QStringList files = QDir(Trash() + "/files").entryList(QDir::Files);
        QCOMPARE(files.size(), 2);
        QCOMPARE(InfoFiles().size(), 2);
        QByteArray both =
            ReadBytes(Trash() + "/files/" + files[0]) + ReadBytes(Trash() + "/files/" + files[1]);
        QVERIFY(both == "firstsecond" || both == "secondfirst");
        if (HasTool(QStringLiteral("trash-list"))) {
            const QByteArray listed = Run(QStringLiteral("trash-list"), {});
            QCOMPARE(listed.count(EncodeFileName(path)), 2);
        }
    }

    void linkAndFolderTrashedAsThemselves() {
        QVERIFY(MakeDir(m_work + "/target"));
        QVERIFY(WriteBytes(m_work + "/target/kept.txt", "kept"));
        QVERIFY(MakeLink(m_work + "/target", m_work + "/link"));
        QCOMPARE(TrashItem(m_work + "/link", m_clock), 0);
        QVERIFY(QFileInfo(Trash() + "/files/link").isSymLink());
        QCOMPARE(ReadBytes(m_work + "/target/kept.txt"), QByteArray("kept"));
        QCOMPARE(TrashItem(m_work + "/target", m_clock), 0);
        QCOMPARE(ReadBytes(Trash() + "/files/target/kept.txt"), QByteArray("kept"));
    }

    // An item that cannot be moved into the trash (a read-only folder, which
    // root cannot be refused by, so the refusal is injected) stays where it is
    // and leaves no info file behind.
    void itemThatCannotBeTrashedStays() {
        const QString path = m_work + QStringLiteral("/locked.txt");
        QVERIFY(WriteBytes(path, "stays"));
        SetFaultHook([](FaultPoint point, const QString&) {
            return point == FaultPoint::TrashRename ? EACCES : 0;
        });
        QCOMPARE(TrashItem(path, m_clock), EACCES);
        QVERIFY(!TrashFile(path, m_clock));
        SetFaultHook({});
        QCOMPARE(ReadBytes(path), QByteArray("stays"));
        QVERIFY(InfoFiles().isEmpty());
        QCOMPARE(TrashItem(m_work + "/missing", m_clock), ENOENT);
        QCOMPARE(TrashItem(QStringLiteral("relative.txt"), m_clock), EINVAL);
    }

    // The same on a real read-only folder: a mount namespace of its own where
    // the folder is mounted read-only (skipped where that is not allowed).
    void itemOfReadOnlyFolderStays() {
        if (!HasTool(QStringLiteral("unshare"))) {
            QSKIP("unshare is not installed");
        }
        const QString folder = m_work + QStringLiteral("/lecture seule");
        QVERIFY(MakeDir(folder));
        const QString path = folder + QStringLiteral("/fichier.txt");
        QVERIFY(WriteBytes(path, "stays"));
        QProcess process;
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind -o ro \"$0\" \"$0\" && exec \"$1\" \"$2\""),
                       folder, QStringLiteral(TRASH_PROBE), path});
        QVERIFY(process.waitForFinished(30000));
        const QByteArray out = process.readAllStandardOutput().trimmed();
        if (process.exitCode() != 0 || out.isEmpty()) {
            QSKIP("a read-only mount cannot be made here");
        }
        QVERIFY2(out == QByteArray::number(EROFS) || out == QByteArray::number(EXDEV),
                 out.constData());
        QCOMPARE(ReadBytes(path), QByteArray("stays"));
        QVERIFY(InfoFiles().isEmpty());
    }

    // Runs the trash probe on `path` under `strace`, tracing the flushes and
    // renames; the trace, or empty when strace cannot run here.
    static QByteArray TracedProbe(const QString& path, const QString& trace) {
        QProcess process;
        process.start(QStringLiteral("strace"),
                      {QStringLiteral("-f"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                       QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"),
                       QStringLiteral(TRASH_PROBE), path});
        if (!process.waitForFinished(30000) || process.exitCode() != 0 ||
            process.readAllStandardOutput().trimmed() != "0") {
            return {};
        }
        return ReadBytes(trace);
    }

    // The info file is on disk before the item moves: a crash in between
    // never leaves a trashed item that no trash tool can list or restore.
    void infoFileFlushedBeforeTheMove() {
        if (!HasTool(QStringLiteral("strace"))) {
            QSKIP("strace is not installed");
        }
        const QString path = m_work + QStringLiteral("/à jeter.txt");
        QVERIFY(WriteBytes(path, "x"));
        const QByteArray trace = TracedProbe(path, m_temp->path() + QStringLiteral("/trace"));
        if (trace.isEmpty()) {
            QSKIP("strace cannot trace here");
        }
        QVERIFY(!Exists(path));
        const qsizetype rename = trace.indexOf("rename");
        QVERIFY2(rename > 0, trace.constData());
        const qsizetype flush = trace.indexOf("fsync(");
        QVERIFY2(flush >= 0 && flush < rename, trace.constData());
        QCOMPARE(InfoFiles().size(), 1);
    }

    // The cause that happened, not a stale or a made-up one: a trash that
    // cannot be made on a read-only file system says EROFS (a tmpfs mounted
    // for the test in a mount namespace of its own, then made read-only).
    void readOnlyFileSystemSaysSo() {
        if (!HasTool(QStringLiteral("unshare"))) {
            QSKIP("unshare is not installed");
        }
        const QString mount = m_work + QStringLiteral("/volume");
        QVERIFY(MakeDir(mount));
        QProcess process;
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount -t tmpfs tandemo-test \"$0\" && echo data > \"$0/f\" "
                                      "&& mount -o remount,ro \"$0\" && exec \"$1\" \"$0/f\""),
                       mount, QStringLiteral(TRASH_PROBE)});
        QVERIFY(process.waitForFinished(30000));
        const QByteArray out = process.readAllStandardOutput().trimmed();
        if (process.exitCode() != 0 || out.isEmpty()) {
            QSKIP("a read-only mount cannot be made here");
        }
        QCOMPARE(out, QByteArray::number(EROFS));
    }

    // A trash whose files/ is a plain file: ENOTDIR, and the item stays.
    void filesFolderThatIsAFile() {
        QVERIFY(MakeDir(m_temp->path() + QStringLiteral("/data")));
        QVERIFY(MakeDir(Trash()));
        QVERIFY(WriteBytes(Trash() + QStringLiteral("/files"), "not a folder"));
        const QString path = m_work + QStringLiteral("/reste.txt");
        QVERIFY(WriteBytes(path, "stays"));
        errno = EINVAL;  // what a failed step left behind must not be the answer
        QCOMPARE(TrashItem(path, m_clock), ENOTDIR);
        QCOMPARE(ReadBytes(path), QByteArray("stays"));
    }

    // Many items of one name, each from a folder of its own: every one gets a
    // name of its own with the info file that tells where it came from, the
    // trash tools list and restore them, and each costs a few attempts, not
    // as many as items of that name came before it.
    void manyItemsOfOneName() {
        const int count = 300;
        for (int i = 0; i < count; ++i) {
            const QString folder = m_work + QStringLiteral("/f%1_").arg(i);
            QVERIFY(MakeDir(folder));
            QVERIFY(WriteBytes(folder + QStringLiteral("/README.md"), QByteArray::number(i)));
        }
        const quint64 before = TrashNameAttempts();
        for (int i = 0; i < count; ++i) {
            QCOMPARE(TrashItem(m_work + QStringLiteral("/f%1_/README.md").arg(i), m_clock), 0);
        }
        const quint64 attempts = TrashNameAttempts() - before;
        QVERIFY2(attempts <= quint64(count + 2), QByteArray::number(attempts).constData());
        const QMap<QString, QByteArray> infos = InfoFiles();
        QCOMPARE(infos.size(), count);
        QCOMPARE(ListNames(Trash() + QStringLiteral("/files")).size(), count);
        QSet<int> seen;
        for (auto it = infos.begin(); it != infos.end(); ++it) {
            const QByteArray info = it.value();
            const qsizetype at = info.indexOf("\nPath=") + 6;
            const QByteArray original = info.mid(at, info.indexOf('\n', at) - at);
            const QString stored =
                Trash() + QStringLiteral("/files/") + it.key().chopped(int(strlen(".trashinfo")));
            // The stored item is the one its info file names.
            const int i = ReadBytes(stored).toInt();
            QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(original)),
                     m_work + QStringLiteral("/f%1_/README.md").arg(i));
            seen.insert(i);
        }
        QCOMPARE(seen.size(), count);
        if (HasTool(QStringLiteral("trash-list"))) {
            const QByteArray listed = Run(QStringLiteral("trash-list"), {});
            QCOMPARE(int(listed.count("/README.md\n")), count);
        }
        if (HasTool(QStringLiteral("trash-restore"))) {
            for (int i : {0, 1, 2, 150, count - 1}) {
                const QString folder = m_work + QStringLiteral("/f%1_").arg(i);
                Run(QStringLiteral("trash-restore"), {folder}, "0\n");
                QCOMPARE(ReadBytes(folder + QStringLiteral("/README.md")), QByteArray::number(i));
            }
            QCOMPARE(InfoFiles().size(), count - 5);
        }
    }

    // Past the last number a name may take, the item still goes to the trash,
    // under a random suffix, as other trash tools do.
    void noItemRefusedForWantOfANumber() {
        const QString info = Trash() + QStringLiteral("/info/");
        QVERIFY(QDir().mkpath(info));
        QVERIFY(QDir().mkpath(Trash() + QStringLiteral("/files")));
        const int folder = ::open(EncodeFileName(info).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        for (int number = 1; number <= 99999; ++number) {
            const QByteArray name = number == 1
                                        ? QByteArray("note.txt.trashinfo")
                                        : "note." + QByteArray::number(number) + ".txt.trashinfo";
            const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        ::close(folder);
        const QString path = m_work + QStringLiteral("/note.txt");
        QVERIFY(WriteBytes(path, "le 100 000e"));
        QCOMPARE(TrashItem(path, m_clock), 0);
        QVERIFY(!Exists(path));
        const QStringList files = ListNames(Trash() + QStringLiteral("/files"));
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^note\\.[0-9a-z]+\\.txt$"))
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        QCOMPARE(ReadBytes(Trash() + QStringLiteral("/files/") + files[0]),
                 QByteArray("le 100 000e"));
        const QByteArray text = ReadBytes(info + files[0] + QStringLiteral(".trashinfo"));
        QVERIFY2(text.contains("\nPath=" + EncodeFileName(path) + "\n"), text.constData());
    }

    // An item deeper than PATH_MAX goes to the trash, its whole path recorded.
    void deepItemTrashed() {
        const QByteArray deep = MakeDeepFolder(m_work);
        QVERIFY(!deep.isEmpty());
        QVERIFY(deep.size() > PATH_MAX);
        QVERIFY(WriteDeepFile(deep, "profond.txt", "au fond"));
        QCOMPARE(TrashItem(QString::fromUtf8(deep + "/profond.txt"), m_clock), 0);
        QCOMPARE(ReadDeepFile(deep, "profond.txt"), QByteArray("<unreadable>"));
        QCOMPARE(ReadBytes(Trash() + QStringLiteral("/files/profond.txt")), QByteArray("au fond"));
        const QByteArray text = ReadBytes(Trash() + QStringLiteral("/info/profond.txt.trashinfo"));
        QVERIFY(text.contains("\nPath=" + deep + "/profond.txt\n"));
        QVERIFY(RemoveTree(m_work));
    }

    // An item of another file system goes to the trash at the top of that
    // file system, its path recorded relative to it.
    void otherFileSystemUsesItsTopTrash() {
        struct stat shm, home;
        if (::stat("/dev/shm", &shm) != 0 ||
            ::stat(EncodeFileName(m_work).constData(), &home) != 0 || shm.st_dev == home.st_dev ||
            ::access("/dev/shm", W_OK) != 0) {
            QSKIP("no second writable file system at /dev/shm");
        }
        const QByteArray top = "/dev/shm";
        QTemporaryDir folder(QStringLiteral("/dev/shm/tandemo-trash-XXXXXX"));
        QVERIFY(folder.isValid());
        const QString path = folder.path() + QStringLiteral("/loin d'ici.txt");
        QVERIFY(WriteBytes(path, "far"));
        const QString trash = QStringLiteral("/dev/shm/.Trash-") + QString::number(::getuid());
        const bool hadTrash = Exists(trash);
        QCOMPARE(TrashItem(path, m_clock), 0);
        QVERIFY(!Exists(path));
        const QString stored = trash + QStringLiteral("/files/loin d'ici.txt");
        QCOMPARE(ReadBytes(stored), QByteArray("far"));
        const QString infoPath = trash + QStringLiteral("/info/loin d'ici.txt.trashinfo");
        const QByteArray info = ReadBytes(infoPath);
        const QString relative = folder.path().mid(top.size() + 1);
        QVERIFY2(info.contains("\nPath=" + relative.toUtf8() + "/loin%20d%27ici.txt\n"),
                 info.constData());
        QVERIFY(Exists(Trash()) == false);  // the home trash was not needed
        if (HasTool(QStringLiteral("trash-list"))) {
            const QByteArray listed = Run(QStringLiteral("trash-list"), {});
            QVERIFY2(listed.contains(EncodeFileName(path)), listed.constData());
        }
        ::unlink(EncodeFileName(stored).constData());
        ::unlink(EncodeFileName(infoPath).constData());
        if (!hadTrash) {
            QDir(trash).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "test_trash.moc"
