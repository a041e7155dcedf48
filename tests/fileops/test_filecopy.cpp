/*
 * Tests the file copy and move against real files in a fresh temporary folder per test: content,
 * mode and modification time kept, progress reports, cancel, files of /proc, a growing source, and
 * every case where the destination or source must stay as it was. init also clears the fault hook,
 * since it is kept outside the test object and one test's injection would otherwise reach the
 * next. Leftovers lists the hidden names the copy might leave, and most tests check it is empty at
 * the end.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>
#include <memory>

#include "FileTree.h"
#include "common/FileAttributes.h"
#include "fileops/FaultHooks.h"
#include "fileops/FileCopy.h"
#include "fileops/ItemLook.h"
#include "fileops/MovedSource.h"

using namespace tandemo;
using namespace tandemo::test;

// The copy primitive and the move: content, mode and time kept, progress and
// cancel, and every case where the destination or the source must stay whole.
class TestFileCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    QString Root() const { return m_temp->path(); }
    QString P(const QString& name) const { return Root() + QLatin1Char('/') + name; }

    // Names in `folder` that the copy may have left behind.
    QStringList Leftovers(const QString& folder) const {
        // Hidden is needed because the names start with a dot.
        return QDir(folder).entryList({QStringLiteral(".tandemo-*")},
                                      QDir::Files | QDir::Hidden | QDir::System);
    }

private Q_SLOTS:
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        SetFaultHook({});
    }

    void copiesContentModeAndTime_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mode");
        QTest::newRow("empty") << 0 << 0640;
        // With the umask set to 022 below, keeping 0777 shows the copy sets the mode itself rather
        // than relying on the umask.
        QTest::newRow("small, all bits (beyond the umask)") << 1000 << 0777;
        QTest::newRow("read-only") << 3000 << 0444;
        // More than 20 MiB, ending on a partial chunk, which at this size must give at least three
        // progress calls.
        QTest::newRow("several chunks") << 20 * 1024 * 1024 + 17 << 0600;
    }
    void copiesContentModeAndTime() {
        QFETCH(int, size);
        QFETCH(int, mode);
        // umask returns the previous mask, which is put back once the mode has been read.
        const mode_t mask = ::umask(022);
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i) {
            // Adding i/4096 shifts the pattern each 4096 bytes, so a block written at the wrong
            // offset differs from the expected data.
            data[i] = char(i * 7 + i / 4096);
        }
        // The é and the | check that the name bytes are passed through the encoding exactly.
        const QString src = P(QStringLiteral("source é|.bin"));
        QVERIFY(WriteBytes(src, data));
        QVERIFY(::chmod(EncodeFileName(src).constData(), mode) == 0);
        // The first entry is the access time and the second the modification time; only the
        // latter, nanoseconds included, is compared.
        const struct timespec times[2] = {{1000000000, 5}, {1234567890, 123456789}};
        QVERIFY(::utimensat(AT_FDCWD, EncodeFileName(src).constData(), times, 0) == 0);

        std::vector<std::pair<qint64, qint64>> calls;
        const QString dst = P(QStringLiteral("copy"));
        const CopyResult r = CopyFileWithProgress(
            src, dst,
            [&](qint64 total, qint64 done) {
                calls.push_back({total, done});
            },
            nullptr);
        QVERIFY2(r.ok(), qPrintable(r.Description()));
        QCOMPARE(ReadBytes(dst), data);
        struct stat st;
        QVERIFY(::stat(EncodeFileName(dst).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
        ::umask(mask);
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1234567890));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(123456789));
        // Progress: at least one call, growing, ending with the whole size.
        QVERIFY(!calls.empty());
        QCOMPARE(calls.back().first, qint64(size));
        QCOMPARE(calls.back().second, qint64(size));
        // Each call must report more bytes done than the one before.
        for (size_t i = 1; i < calls.size(); ++i) {
            QVERIFY(calls[i].second > calls[i - 1].second);
        }
        if (size > 8 * 1024 * 1024) {
            QVERIFY(calls.size() >= 3);
        }
        QVERIFY(Leftovers(Root()).isEmpty());
    }

    // A file of /proc says its size is 0 and holds more than one read gives:
    // the copy reads to its end, as `cat` does, and the progress it reports
    // never has fewer bytes in all than done.
    void procFileCopiedWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("cpuinfo (several reads)") << "/proc/cpuinfo";
        QTest::newRow("version (one read)") << "/proc/version";
    }
    void procFileCopiedWhole() {
        QFETCH(QString, path);
        struct stat st;
        // Skipped unless the file exists and reports size 0.
        if (::lstat(EncodeFileName(path).constData(), &st) != 0 || st.st_size != 0) {
            QSKIP("no /proc file whose size says 0");
        }
        const QByteArray expected = WithoutChangingLines(CatOutput(path));
        QVERIFY(expected.size() > 1);
        std::vector<std::pair<qint64, qint64>> calls;
        const QString dst = P(QStringLiteral("copie"));
        const CopyResult r = CopyFileWithProgress(
            path, dst,
            [&](qint64 total, qint64 done) {
                calls.push_back({total, done});
            },
            nullptr);
        QVERIFY2(r.ok(), qPrintable(r.Description()));
        const QByteArray copied = ReadBytes(dst);
        QCOMPARE(WithoutChangingLines(copied), expected);
        // r.bytes counts what was copied, not the 0 that stat reported.
        QCOMPARE(r.bytes, qint64(copied.size()));
        QVERIFY(!calls.empty());
        QCOMPARE(calls.back().second, qint64(copied.size()));
        // Since the size read at open is 0, the reported total must rise as reading passes it,
        // never staying below done.
        for (const auto& [total, done] : calls) {
            QVERIFY(total >= done);
        }
        QVERIFY(Leftovers(Root()).isEmpty());
    }

    // A cancel in the middle leaves no partial file, and an existing
    // destination as it was.
    void cancelMidway_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new destination") << false;
        QTest::newRow("existing destination") << true;
    }
    void cancelMidway() {
        QFETCH(bool, existing);
        const QString src = P(QStringLiteral("big"));
        // 30 MiB makes the copy report progress before it ends, so the cancel set in the first
        // callback stops it partway through.
        QVERIFY(WriteBytes(src, QByteArray(30 * 1024 * 1024, 'x')));
        const QString dst = P(QStringLiteral("dest"));
        if (existing) {
            QVERIFY(WriteBytes(dst, "old content"));
        }
        int cancel = 0;
        int calls = 0;
        const CopyResult r = CopyFileWithProgress(
            src, dst,
            [&](qint64, qint64) {
                ++calls;
                cancel = 1;
            },
            &cancel);
        QCOMPARE(r.status, CopyStatus::Cancelled);
        // The cancel flag is seen right after the first report, so exactly one call is made.
        QCOMPARE(calls, 1);
        if (existing) {
            QCOMPARE(ReadBytes(dst), QByteArray("old content"));
        } else {
            QVERIFY(!Exists(dst));
        }
        QVERIFY(Leftovers(Root()).isEmpty());
    }

    // A file that grows while it is copied is copied to its end, as `cp`
    // does, not to the size it said when it was opened; the copy's stamp of
    // its source then no longer matches it, so a move would keep it.
    void growingFileCopiedToItsEnd() {
        const QString src = P(QStringLiteral("growing.log"));
        const QByteArray first(20 * 1024 * 1024, 'a');
        QVERIFY(WriteBytes(src, first));
        const QByteArray more(5000, 'b');
        int calls = 0;
        const CopyResult r = CopyFileWithProgress(
            src, P(QStringLiteral("copy.log")),
            [&](qint64, qint64) {
                // The first progress call appends 5000 bytes to the source, after the copy has
                // opened it with its 20 MiB size.
                if (++calls == 1) {
                    const int fd = ::open(EncodeFileName(src).constData(), O_WRONLY | O_APPEND);
                    QVERIFY(fd >= 0);
                    QCOMPARE(::write(fd, more.constData(), more.size()), ssize_t(more.size()));
                    ::close(fd);
                }
            },
            nullptr);
        QVERIFY(r.ok());
        QCOMPARE(r.bytes, qint64(first.size() + more.size()));
        QVERIFY(ReadBytes(P(QStringLiteral("copy.log"))) == first + more);
        // r.source records the source as it was when the copy began, so its size stays at 20 MiB.
        QCOMPARE(r.source.size, qint64(first.size()));
        // The stamp no longer matches the grown file, so RemoveMovedSource refuses with
        // kSourceChanged and the source stays.
        QCOMPARE(RemoveMovedSource(src, r.source).error, kSourceChanged);
        QVERIFY(Exists(src));
        // Unchanged since its copy began: the source goes.
        const CopyResult again =
            CopyFileWithProgress(src, P(QStringLiteral("again.log")), {}, nullptr);
        QVERIFY(again.ok());
        QCOMPARE(RemoveMovedSource(src, again.source).error, 0);
        QVERIFY(!Exists(src));
        QCOMPARE(RemoveMovedSource(src, again.source).error, 0);  // gone already
    }

    // The same file under another name: never truncated nor replaced.
    void sameFileRefusedUntouched_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("same path") << "path";
        QTest::newRow("linked folder") << "folder link";
        QTest::newRow("hard link") << "hard link";
        QTest::newRow("link to the source") << "file link";
        QTest::newRow("source is a link to the destination") << "source link";
    }
    // Five ways of reaching one file by two names: the copy answers SameFile, and the move fails
    // even when told it may replace, leaving the content intact.
    void sameFileRefusedUntouched() {
        QFETCH(QString, kind);
        QVERIFY(MakeDir(P("real")));
        const QString file = P("real/data.txt");
        QVERIFY(WriteBytes(file, "precious"));
        QString src = file, dst = file;
        if (kind == "folder link") {
            // "alias" is a link to the folder, so "alias/data.txt" names the same file through it.
            QVERIFY(MakeLink(P("real"), P("alias")));
            dst = P("alias/data.txt");
        } else if (kind == "hard link") {
            dst = P("hard.txt");
            QVERIFY(::link(EncodeFileName(file).constData(), EncodeFileName(dst).constData()) == 0);
        } else if (kind == "file link") {
            dst = P("link.txt");
            QVERIFY(MakeLink(file, dst));
        } else if (kind == "source link") {
            src = P("link.txt");
            QVERIFY(MakeLink(file, src));
        }
        QVERIFY(SameFile(src, dst));
        const CopyResult copy = CopyFileWithProgress(src, dst, {}, nullptr);
        QCOMPARE(copy.status, CopyStatus::SameFile);
        const CopyResult move = MoveFile(src, dst, true);
        QVERIFY(!move.ok());
        QCOMPARE(ReadBytes(file), QByteArray("precious"));
        QVERIFY(Exists(src));
        QVERIFY(Exists(dst));
        QVERIFY(Leftovers(P("real")).isEmpty());
    }

    // A fifo is refused without being opened (opening it would wait for a
    // writer and hang the test).
    void fifoNeverOpened() {
        const QString fifo = P("pipe");
        QVERIFY(::mkfifo(EncodeFileName(fifo).constData(), 0644) == 0);
        const CopyResult r = CopyFileWithProgress(fifo, P("copy"), {}, nullptr);
        QCOMPARE(r.status, CopyStatus::SpecialFile);
        QVERIFY(!Exists(P("copy")));
        // ItemAttributes reports a fifo with the system bit set.
        QCOMPARE(*ItemAttributes(fifo) & faSystem, quint32(faSystem));
    }

    void linkCopiedAsLink() {
        QVERIFY(MakeDir(P("target dir")));
        // The link texts are relative and one points nowhere; both are copied as links with the
        // same text rather than followed.
        QVERIFY(MakeLink(QStringLiteral("target dir"), P("link")));
        QVERIFY(MakeLink(QStringLiteral("nowhere"), P("dangling")));
        for (const QString& name : {QStringLiteral("link"), QStringLiteral("dangling")}) {
            const QString dst = P(name + QStringLiteral(" copy"));
            QVERIFY(CopyFileWithProgress(P(name), dst, {}, nullptr).ok());
            QVERIFY(QFileInfo(dst).isSymLink());
            QCOMPARE(QFileInfo(dst).symLinkTarget(), QFileInfo(P(name)).symLinkTarget());
        }
        // A link to a folder is an item of its own, never a folder to walk.
        QCOMPARE(*ItemAttributes(P("link")) & faDirectory, 0u);
        QCOMPARE(*ItemAttributes(P("target dir")) & faDirectory, quint32(faDirectory));
    }

    void destinationRefusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("folder") << "folder" << int(CopyStatus::IsFolder);
        QTest::newRow("read-only file") << "readonly" << int(CopyStatus::ReadOnly);
        QTest::newRow("missing folder") << "missing" << int(CopyStatus::Failed);
    }
    // Each refusal leaves the source as it was, and the read-only destination keeps its old
    // content too.
    void destinationRefusals() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        const QString src = P("src");
        QVERIFY(WriteBytes(src, "new"));
        QString dst = P("dst");
        if (kind == "folder") {
            QVERIFY(MakeDir(dst));
        } else if (kind == "readonly") {
            QVERIFY(WriteBytes(dst, "old"));
            QVERIFY(::chmod(EncodeFileName(dst).constData(), 0444) == 0);
        } else {
            dst = P("no/such/dst");
        }
        QCOMPARE(int(CopyFileWithProgress(src, dst, {}, nullptr).status), status);
        if (kind == "readonly") {
            QCOMPARE(ReadBytes(dst), QByteArray("old"));
        }
        QCOMPARE(ReadBytes(src), QByteArray("new"));
    }

    // The old content is longer, so an in-place overwrite would leave its tail; the check shows
    // the result is exactly the new content.
    void overwriteReplacesWhole() {
        QVERIFY(WriteBytes(P("src"), "new content"));
        QVERIFY(WriteBytes(P("dst"), "old content that was longer"));
        QVERIFY(CopyFileWithProgress(P("src"), P("dst"), {}, nullptr).ok());
        QCOMPARE(ReadBytes(P("dst")), QByteArray("new content"));
        // With replace off, an existing destination gives EEXIST and stays as it was.
        CopyOptions noReplace;
        noReplace.replace = false;
        QVERIFY(WriteBytes(P("src"), "newer"));
        const CopyResult r = CopyFileWithProgress(P("src"), P("dst"), {}, nullptr, noReplace);
        QCOMPARE(r.error, EEXIST);
        QCOMPARE(ReadBytes(P("dst")), QByteArray("new content"));
    }

    void moveNeverReplacesUnasked() {
        QVERIFY(WriteBytes(P("a"), "A"));
        QVERIFY(WriteBytes(P("b"), "B"));
        // The third argument allows replacing; without it an existing destination gives EEXIST and
        // both files stay as they were.
        QCOMPARE(MoveFile(P("a"), P("b"), false).error, EEXIST);
        QCOMPARE(ReadBytes(P("a")), QByteArray("A"));
        QCOMPARE(ReadBytes(P("b")), QByteArray("B"));
        QVERIFY(MoveFile(P("a"), P("b"), true).ok());
        QCOMPARE(ReadBytes(P("b")), QByteArray("A"));
        QVERIFY(!Exists(P("a")));
        QVERIFY(MoveFile(P("b"), P("c"), false).ok());
        QCOMPARE(ReadBytes(P("c")), QByteArray("A"));
    }

    void moveReportsInjectedCrossDevice() {
        QVERIFY(WriteBytes(P("a"), "A"));
        // The hook returns EXDEV at the move's rename step only; every other point returns 0.
        SetFaultHook([](FaultPoint point, const QString&) {
            return point == FaultPoint::MoveRename ? EXDEV : 0;
        });
        const CopyResult r = MoveFile(P("a"), P("b"), false);
        // Cleared at once, before any comparison can leave the test with the hook still set.
        SetFaultHook({});
        // The injected error is reported as it is: status Failed with EXDEV, the source kept and
        // no destination made.
        QCOMPARE(r.status, CopyStatus::Failed);
        QCOMPARE(r.error, EXDEV);
        QVERIFY(Exists(P("a")));
        QVERIFY(!Exists(P("b")));
    }

    void sameVolume() {
        // A path whose folders do not exist yet still counts as on the same volume as the root.
        QVERIFY(SameVolume(Root(), P("not/yet/made")));
        struct stat a, b;
        // Skipped when /dev/shm is absent or is on the same device as the temporary folder.
        if (::stat("/dev/shm", &b) != 0 || ::stat(EncodeFileName(Root()).constData(), &a) != 0 ||
            a.st_dev == b.st_dev) {
            QSKIP("no second file system at /dev/shm");
        }
        QVERIFY(!SameVolume(Root(), QStringLiteral("/dev/shm/not/made")));
    }
};

QTEST_GUILESS_MAIN(TestFileCopy)
#include "test_filecopy.moc"
