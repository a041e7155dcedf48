/*
 * Exercises the file-system layer on a fixture folder built once: attribute bits and their text,
 * folder tests, sub-folder lists, lengths, free space and date texts. It also covers the folder
 * reader, with its name order and the stats its helper threads make ahead, renaming without
 * replacing, link resolution, and descriptor-relative calls that reach folders deeper than
 * PATH_MAX. Each answer is checked against a second way of getting it: lstat, a stat by path, Qt's
 * date formatting, or the reader itself. Paths travel as QString and become bytes through
 * EncodeFileName, so names that are not UTF-8 keep their bytes. Tests that need their own trees
 * make them in a QTemporaryDir.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/DeepPath.h"
#include "common/DirReader.h"
#include "common/FileAttributes.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "support/DeepTree.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Paths reach the system calls as the bytes EncodeFileName gives, so an escaped byte in a decoded
// name goes back as the byte it stood for.
QByteArray Enc(const QString& path) {
    return EncodeFileName(path);
}

// True only when the file opens for writing and every byte of content is written; empty content
// gives an empty file.
bool MakeFile(const QString& path, const QByteArray& content = {}) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Sets access and modification time to the same whole second; AT_SYMLINK_NOFOLLOW gives a link its
// own times, not its target's.
bool SetMtime(const QString& path, qint64 seconds) {
    struct timespec times[2];
    times[0].tv_sec = seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, Enc(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

class TestFileSystem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void attributes_data();
    void attributes();
    void attributeTexts_data();
    void attributeTexts();
    void folderExists_data();
    void folderExists();
    void subFoldersIncludeHiddenButNoLinks();
    void lengthOfSparseFileOver4GiB();
    void lengthAndMissingPaths();
    void dateText_data();
    void dateText();
    void dateTextAgreesWithQt();
    void readerSkipsDotEntriesAndKeepsBytes();
    void readerStatOfVanishedEntryFails();
    void statsMadeAheadAgreeWithOneByOne();
    void readerMovesOnWhileHelpersStat();
    void statsAheadBeyondPathMax();
    void readerOfMissingFolder();
    void readerRefusesALastLink_data();
    void readerRefusesALastLink();
    void renameNoReplaceNeverReplaces();
    void resolveLinkFollowsAChainToItsFile();
    void readerNameOrder_data();
    void readerNameOrder();
    void linkToFileShowsItsTarget();
    void deepPathsAreReached();
    void deepCallsReachDeepFolders();

private:
    // Holds the fixture for the whole run and removes it with the test object.
    QTemporaryDir m_dir;
    // Ends with '/', so names are appended directly.
    QString m_root;
};

// One item of each kind the attribute, folder and reader tests ask about; links are made with
// relative targets inside the same folder.
void TestFileSystem::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + QLatin1Char('/');
    QVERIFY(MakeFile(m_root + QStringLiteral("plain.txt"), "hello"));
    QVERIFY(MakeFile(m_root + QStringLiteral("readonly.txt")));
    // Mode 0444 clears the owner write bit, which the attribute tests expect as faReadOnly.
    QVERIFY(::chmod(Enc(m_root + QStringLiteral("readonly.txt")).constData(), 0444) == 0);
    QVERIFY(MakeFile(m_root + QStringLiteral(".hidden")));
    QVERIFY(QDir().mkdir(m_root + QStringLiteral("folder")));
    QVERIFY(QDir().mkdir(m_root + QStringLiteral(".dotfolder")));
    QVERIFY(QDir().mkdir(m_root + QStringLiteral("rofolder")));
    // 0555 makes a folder that shows faReadOnly alongside faDirectory.
    QVERIFY(::chmod(Enc(m_root + QStringLiteral("rofolder")).constData(), 0555) == 0);
    QVERIFY(::mkfifo(Enc(m_root + QStringLiteral("fifo")).constData(), 0644) == 0);
    QVERIFY(::symlink("folder", Enc(m_root + QStringLiteral("link-to-folder")).constData()) == 0);
    QVERIFY(::symlink("plain.txt", Enc(m_root + QStringLiteral("link-to-file")).constData()) == 0);
    QVERIFY(::symlink("missing", Enc(m_root + QStringLiteral("dangling")).constData()) == 0);
    QVERIFY(::symlink("missing", Enc(m_root + QStringLiteral(".dangling")).constData()) == 0);
    // A link naming itself cannot be followed, so it is expected to behave as a dangling link.
    QVERIFY(::symlink("loop", Enc(m_root + QStringLiteral("loop")).constData()) == 0);
    QVERIFY(::symlink("readonly.txt", Enc(m_root + QStringLiteral("link-to-ro")).constData()) == 0);
    QVERIFY(::symlink("fifo", Enc(m_root + QStringLiteral("link-to-fifo")).constData()) == 0);
}

void TestFileSystem::attributes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("attributes");
    QTest::newRow("plain file") << QStringLiteral("plain.txt") << quint32(0);
    QTest::newRow("owner write bit clear") << QStringLiteral("readonly.txt") << quint32(faReadOnly);
    QTest::newRow("dot name") << QStringLiteral(".hidden") << quint32(faHidden);
    QTest::newRow("folder") << QStringLiteral("folder") << quint32(faDirectory);
    QTest::newRow("dot folder") << QStringLiteral(".dotfolder") << quint32(faDirectory | faHidden);
    QTest::newRow("read-only folder")
        << QStringLiteral("rofolder") << quint32(faDirectory | faReadOnly);
    // A fifo is neither a file nor a folder and is expected to carry faSystem.
    QTest::newRow("fifo is system") << QStringLiteral("fifo") << quint32(faSystem);
    // Links take the kind and read-only bit of what they lead to, as the next rows also show.
    QTest::newRow("link to a folder is a folder")
        << QStringLiteral("link-to-folder") << quint32(faDirectory);
    QTest::newRow("link to a file is a file") << QStringLiteral("link-to-file") << quint32(0);
    QTest::newRow("link to a read-only file is read-only")
        << QStringLiteral("link-to-ro") << quint32(faReadOnly);
    QTest::newRow("link to a fifo is system")
        << QStringLiteral("link-to-fifo") << quint32(faSystem);
    // A link that leads nowhere is a plain item, never a system one.
    QTest::newRow("dangling link") << QStringLiteral("dangling") << quint32(0);
    // A dot name still makes a dangling link hidden.
    QTest::newRow("dangling dot link") << QStringLiteral(".dangling") << quint32(faHidden);
    QTest::newRow("link to itself") << QStringLiteral("loop") << quint32(0);
}

void TestFileSystem::attributes() {
    QFETCH(QString, name);
    QFETCH(quint32, attributes);
    // The path query and the folder enumeration must agree.
    const std::optional<quint32> byPath = GetAttributes(m_root + name);
    QVERIFY(byPath.has_value());
    QCOMPARE(*byPath, attributes);

    DirReader reader(Enc(m_root));
    QVERIFY(reader.IsOpen());
    bool found = false;
    while (reader.Next()) {
        if (DecodeFileName(reader.Name()) == name) {
            EntryInfo info;
            QVERIFY(reader.Stat(info));
            QCOMPARE(info.attributes, attributes);
            // A folder's size is expected to be 0, whatever size the file system gives it.
            if (attributes & faDirectory) {
                QCOMPARE(info.size, qint64(0));
            }
            found = true;
        }
    }
    QVERIFY(found);
}

void TestFileSystem::attributeTexts_data() {
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<QString>("text");
    // One letter per bit in the order D, R, H, S, with "_" for a clear bit.
    QTest::newRow("plain") << quint32(0) << QStringLiteral("____");
    QTest::newRow("folder") << quint32(faDirectory) << QStringLiteral("D___");
    QTest::newRow("read-only") << quint32(faReadOnly) << QStringLiteral("_R__");
    QTest::newRow("hidden system") << quint32(faHidden | faSystem) << QStringLiteral("__HS");
    QTest::newRow("all") << quint32(kAttributeMask) << QStringLiteral("DRHS");
    // Bits 0x20 and 0x40 lie outside the four shown and leave no mark.
    QTest::newRow("other bits dropped")
        << quint32(0x20 | 0x40 | faReadOnly) << QStringLiteral("_R__");
}

void TestFileSystem::attributeTexts() {
    QFETCH(quint32, attributes);
    QFETCH(QString, text);
    QCOMPARE(AttributeText(attributes), text);
}

void TestFileSystem::folderExists_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("folder") << QStringLiteral("folder") << true;
    // A trailing slash still names the folder.
    QTest::newRow("folder with slash") << QStringLiteral("folder/") << true;
    // A link to a folder counts as a folder; the fifo, missing and dangling rows do not.
    QTest::newRow("link to folder") << QStringLiteral("link-to-folder") << true;
    QTest::newRow("file") << QStringLiteral("plain.txt") << false;
    QTest::newRow("fifo") << QStringLiteral("fifo") << false;
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("dangling") << QStringLiteral("dangling") << false;
}

void TestFileSystem::folderExists() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(FolderExists(m_root + name), exists);
    // An empty path is never a folder.
    QVERIFY(!FolderExists(QString()));
}

void TestFileSystem::subFoldersIncludeHiddenButNoLinks() {
    // link-to-folder is expected to be left out, though it leads to a folder.
    const std::vector<SubFolder> folders = SubFolders(m_root);
    QSet<QString> names;
    for (const SubFolder& folder : folders) {
        names.insert(folder.name);
        struct stat st;
        // Each entry's id must match the device and inode that lstat gives for the name itself.
        QVERIFY(::lstat(Enc(m_root + folder.name).constData(), &st) == 0);
        QCOMPARE(folder.id.device, quint64(st.st_dev));
        QCOMPARE(folder.id.inode, quint64(st.st_ino));
    }
    QCOMPARE(names, (QSet<QString>{QStringLiteral("folder"), QStringLiteral(".dotfolder"),
                                   QStringLiteral("rofolder")}));
    // Three entries for three names: none appears twice.
    QCOMPARE(folders.size(), size_t(3));
    // A missing folder gives an empty list.
    QVERIFY(SubFolders(m_root + QStringLiteral("missing")).empty());
}

void TestFileSystem::lengthOfSparseFileOver4GiB() {
    const QString path = m_root + QStringLiteral("sparse.bin");
    // 5 GiB + 7 = 5,368,709,127 bytes, past 2^32; a length kept in 32 bits would read
    // 1,073,741,831.
    const qint64 length = 5LL * 1024 * 1024 * 1024 + 7;
    QVERIFY(MakeFile(path));
    // truncate lengthens the file without writing its data.
    QVERIFY(::truncate(Enc(path).constData(), length) == 0);
    QCOMPARE(FileLength(path), length);
    EntryInfo info;
    QVERIFY(StatPath(path, info));
    QCOMPARE(info.size, length);
    QVERIFY(QFile::remove(path));
}

void TestFileSystem::lengthAndMissingPaths() {
    QCOMPARE(FileLength(m_root + QStringLiteral("plain.txt")), qint64(5));
    QCOMPARE(FileLength(m_root + QStringLiteral("folder")), qint64(0));
    // A missing path gives -1; the folder above gives 0.
    QCOMPARE(FileLength(m_root + QStringLiteral("missing")), qint64(-1));
    QVERIFY(!GetAttributes(m_root + QStringLiteral("missing")).has_value());
    QVERIFY(ModifiedDateText(m_root + QStringLiteral("missing")).isEmpty());
    // A path below a missing folder gives 0 free space.
    QCOMPARE(FreeSpace(m_root + QStringLiteral("missing/deeper")), qint64(0));
    QVERIFY(FreeSpace(m_root) > 0);
    // A folder whose name is not UTF-8 is measured, not a look-alike.
    const QByteArray odd = Enc(m_root) + "/libre\xff";
    QCOMPARE(::mkdir(odd.constData(), 0755), 0);
    // The decoded name carries an escape unit for 0xFF, and FreeSpace must turn it back into that
    // byte to find the folder.
    QVERIFY(FreeSpace(DecodeFileName(odd)) > 0);
    QCOMPARE(::rmdir(odd.constData()), 0);
}

void TestFileSystem::dateText_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    // Built in local time, so the expected texts hold whatever zone the run uses.
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 15), QTime(13, 5, 9))
                               << QStringLiteral("15/03/2024 13:05:09");
    QTest::newRow("exactly midnight shows the date alone")
        << QDateTime(QDate(2024, 3, 15), QTime(0, 0, 0)) << QStringLiteral("15/03/2024");
    QTest::newRow("one second after midnight")
        << QDateTime(QDate(2024, 3, 15), QTime(0, 0, 1)) << QStringLiteral("15/03/2024 00:00:01");
    QTest::newRow("one minute after midnight")
        << QDateTime(QDate(2001, 12, 31), QTime(0, 1, 0)) << QStringLiteral("31/12/2001 00:01:00");
    QTest::newRow("last second of a year") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))
                                           << QStringLiteral("31/12/1999 23:59:59");
}

void TestFileSystem::dateText() {
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    const qint64 seconds = when.toSecsSinceEpoch();
    QCOMPARE(ModifiedDateText(seconds), text);
    // The same through a file on disk.
    const QString path = m_root + QStringLiteral("dated.txt");
    QVERIFY(MakeFile(path));
    // The same seconds set on a real file and read back by path give the same text.
    QVERIFY(SetMtime(path, seconds));
    QCOMPARE(ModifiedDateText(path), text);
}

void TestFileSystem::dateTextAgreesWithQt() {
    // Hand-made digits against Qt's own formatting of local time.
    quint64 seconds = 0;  // unsigned: the generator wraps around by design
    for (int i = 0; i < 2000; ++i) {
        // A multiply-add step kept to 32 bits: seconds stay between 0 and 4,294,967,295, from 1970
        // into 2106.
        seconds = (seconds * 6364136223846793005ULL + 1442695040888963407ULL) & 0xFFFFFFFFULL;
        const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(seconds));
        // At exact local midnight the expected text is the date alone.
        const QString expected = local.time() == QTime(0, 0)
                                     ? local.toString(QStringLiteral("dd/MM/yyyy"))
                                     : local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QCOMPARE(ModifiedDateText(qint64(seconds)), expected);
    }
}

void TestFileSystem::readerSkipsDotEntriesAndKeepsBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    const QStringList names{QStringLiteral("a|b"), QStringLiteral("c\\d"),
                            QStringLiteral("été à l'eau"), QStringLiteral(".x"),
                            QString(120, QChar(0x00E9))};  // 240 bytes of UTF-8
    for (const QString& name : names) {
        QVERIFY2(MakeFile(root + name), qPrintable(name));
    }
    QStringList seen;
    DirReader reader(Enc(root));
    while (reader.Next()) {
        // NameLength must agree with strlen: the name is zero-terminated, with no zero byte inside
        // it.
        QCOMPARE(reader.NameLength(), strlen(reader.Name()));
        seen << DecodeFileName(reader.Name());
        QCOMPARE(reader.CurrentKind(), DirReader::Kind::Other);
    }
    // Order is not what this test checks, so both lists are sorted first.
    seen.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(seen, expected);
}

void TestFileSystem::readerStatOfVanishedEntryFails() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/gone.txt");
    QVERIFY(MakeFile(path));
    DirReader reader(Enc(dir.path()));
    QVERIFY(reader.Next());
    // The folder's only entry.
    QCOMPARE(QString::fromUtf8(reader.Name()), QStringLiteral("gone.txt"));
    // Removed after the reader has read the names, before any stat of them.
    QVERIFY(QFile::remove(path));
    EntryInfo info;
    // A name gone since the read fails both Stat and IsRealFolder, and nothing follows it.
    QVERIFY(!reader.Stat(info));
    FolderId id;
    QVERIFY(!reader.IsRealFolder(id));
    QVERIFY(!reader.Next());
}

// A large folder's names stat'ed ahead on helper threads give what one stat
// after the other gives: kinds, sizes, dates, links, names that vanished
// since the folder was read; names not wanted are stat'ed when asked.
void TestFileSystem::statsMadeAheadAgreeWithOneByOne() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    // 700 files alternate .txt (even i) and .jpg (odd i), hold i % 97 bytes and are dated i × 3607
    // seconds apart, so size and date vary from name to name.
    for (int i = 0; i < 700; ++i) {
        const QString name = QStringLiteral("f%1%2")
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(i % 2 == 0 ? QStringLiteral(".txt") : QStringLiteral(".jpg"));
        QVERIFY(MakeFile(root + name, QByteArray(i % 97, 'x')));
        QVERIFY(SetMtime(root + name, 1'600'000'000 + i * 3607));
    }
    // A folder, links to a file, to a folder and to nowhere, and a hidden file: all end in .txt,
    // so the filter asks for them.
    QVERIFY(QDir().mkdir(root + QStringLiteral("sub.txt")));
    QCOMPARE(::symlink("f0006.txt", Enc(root + QStringLiteral("link.txt")).constData()), 0);
    QCOMPARE(::symlink("sub.txt", Enc(root + QStringLiteral("dirlink.txt")).constData()), 0);
    QCOMPARE(::symlink("missing", Enc(root + QStringLiteral("dangling.txt")).constData()), 0);
    QVERIFY(MakeFile(root + QStringLiteral(".hidden.txt")));

    DirReader reader(Enc(root));
    QVERIFY(reader.IsOpen());
    // Read, then some names vanish before the stats are made.
    QStringList gone;
    // i = 0, 50, ..., 650 gives 14 names, all even, so all are .txt names the helpers are asked to
    // stat.
    for (int i = 0; i < 700; i += 50) {
        gone << QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(QFile::remove(root + gone.last()));
    }
    // The filter gets each name with its length and kind and asks for the .txt names; the .jpg
    // ones are stat'ed by the reader when Stat is called.
    reader.StatAhead([](const char* name, size_t length, DirReader::Kind) {
        return QByteArrayView(name, qsizetype(length)).endsWith(".txt");
    });
    // The helpers' work takes a few milliseconds: then every result below is
    // theirs (the reader would otherwise make some itself).
    QThread::msleep(100);
    int seen = 0;
    while (reader.Next()) {
        const QString name = DecodeFileName(reader.Name());
        EntryInfo info;
        const bool found = reader.Stat(info);
        // A removed name still comes from Next, since it was read before removal, but its stat
        // fails.
        QCOMPARE(found, !gone.contains(name));
        if (found) {
            EntryInfo expected;
            QVERIFY(StatPath(root + name, expected));
            QCOMPARE(info.attributes, expected.attributes);
            QCOMPARE(info.size, expected.size);
            QCOMPARE(info.mtime, expected.mtime);
            QCOMPARE(info.id, expected.id);
            QCOMPARE(info.isLink, expected.isLink);
        }
        ++seen;
    }
    // 700 files plus the five extra items, removed names included.
    QCOMPARE(seen, 700 + 5);
}

// The reader opens the next large folder while its helpers may still stat
// the last one's names (the walk took only a few of them): each folder's
// results are its own, whatever the helpers were doing (run under the
// sanitizers, this also shows a helper reading names the reader reused).
void TestFileSystem::readerMovesOnWhileHelpersStat() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList folders{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (int f = 0; f < folders.size(); ++f) {
        const QString folder = dir.path() + QLatin1Char('/') + folders[f];
        QVERIFY(QDir().mkdir(folder));
        // Names of different lengths per folder, so that a name read at the
        // wrong place of another folder's storage is a wrong name.
        for (int i = 0; i < 1500; ++i) {
            // Folder f's names start with f × 7 + 1 letters 'n' (1, 8 or 15), then the number and
            // ".txt": file 12 of folder b is "nnnnnnnn12.txt".
            const QString name =
                QStringLiteral("%1%2.txt").arg(QString(f * 7 + 1, QLatin1Char('n'))).arg(i);
            // File i of folder f holds f × 10 + i % 5 bytes, so a size taken from the wrong folder
            // or name does not match.
            QVERIFY(MakeFile(folder + QLatin1Char('/') + name, QByteArray(f * 10 + i % 5, 'x')));
        }
    }
    const auto wantAll = [](const char*, size_t, DirReader::Kind) { return true; };
    DirReader reader;
    for (int round = 0; round < 20; ++round) {
        for (int f = 0; f < folders.size(); ++f) {
            const QString folder = dir.path() + QLatin1Char('/') + folders[f];
            // The same reader opens the next folder while helpers started on the previous one may
            // still be at work.
            QVERIFY(reader.Open(Enc(folder)));
            QCOMPARE(reader.Count(), size_t(1500));
            reader.StatAhead(wantAll);
            // The last folder is read whole, the others barely begun.
            const int take = f + 1 == folders.size() ? 1500 : 3;
            for (int i = 0; i < take; ++i) {
                QVERIFY(reader.Next());
                EntryInfo info;
                QVERIFY2(reader.Stat(info), reader.Name());
                const QByteArrayView name(reader.Name(), qsizetype(reader.NameLength()));
                qsizetype ns = 0;
                // Counting the leading 'n's tells which folder the name belongs to.
                while (ns < name.size() && name[ns] == 'n') {
                    ++ns;
                }
                QCOMPARE(ns, qsizetype(f * 7 + 1));
                // Dropping the 'n's and ".txt" leaves the number: "nnnnnnnn12.txt" gives 12.
                const int number = name.sliced(ns).chopped(4).toInt();
                // File 12 of folder b: 1 × 10 + 12 % 5 = 12 bytes.
                QCOMPARE(info.size, qint64(f * 10 + number % 5));
            }
        }
    }
}

// The helpers that stat ahead reach the names of a folder deeper than
// PATH_MAX, as the reader does: each name's own size, none missing.
void TestFileSystem::statsAheadBeyondPathMax() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray deep = MakeDeepFolder(dir.path());
    QVERIFY(deep.size() > PATH_MAX);
    for (int i = 0; i < 400; ++i) {
        // File "f" + i holds i % 37 bytes.
        QVERIFY(WriteDeepFile(deep, "f" + QByteArray::number(i), QByteArray(i % 37, 'x')));
    }
    DirReader reader(deep);
    QVERIFY(reader.IsOpen());
    reader.StatAhead([](const char*, size_t, DirReader::Kind) { return true; });
    QThread::msleep(50);  // the helpers' results, rather than the reader's own stats
    int seen = 0;
    while (reader.Next()) {
        EntryInfo info;
        QVERIFY2(reader.Stat(info), reader.Name());
        // Name() + 1 skips the 'f', so "f38" gives 38 and an expected size of 38 % 37 = 1.
        QCOMPARE(info.size, qint64(QByteArray(reader.Name() + 1).toInt() % 37));
        ++seen;
    }
    // All 400 names arrive, none lost.
    QCOMPARE(seen, 400);
    QVERIFY(RemoveTree(dir.path()));
}

void TestFileSystem::readerOfMissingFolder() {
    DirReader missing(Enc(m_root + QStringLiteral("missing")));
    QVERIFY(!missing.IsOpen());
    QVERIFY(!missing.Next());
    // A file cannot be opened as a folder.
    DirReader file(Enc(m_root + QStringLiteral("plain.txt")));
    QVERIFY(!file.IsOpen());
    // An empty path opens nothing.
    DirReader empty{QByteArray()};
    QVERIFY(!empty.IsOpen());
}

void TestFileSystem::readerRefusesALastLink_data() {
    QTest::addColumn<QString>("path");  // below the test folder
    QTest::addColumn<bool>("refusedOpens");
    QTest::newRow("folder") << QStringLiteral("folder") << true;
    QTest::newRow("folder with slash") << QStringLiteral("folder/") << true;
    QTest::newRow("link") << QStringLiteral("link-to-folder") << false;
    // A final "/" would make the kernel follow the link.
    QTest::newRow("link with slash") << QStringLiteral("link-to-folder/") << false;
    QTest::newRow("link with slashes") << QStringLiteral("link-to-folder//") << false;
    // Only the last part counts: the link earlier in the path is followed, ".." leads back to the
    // test folder, and the real "folder" is opened.
    QTest::newRow("folder behind a link") << QStringLiteral("link-to-folder/../folder/") << true;
}

void TestFileSystem::readerRefusesALastLink() {
    QFETCH(QString, path);
    QFETCH(bool, refusedOpens);
    const QByteArray full = Enc(m_root + path);
    QCOMPARE(DirReader(full, DirReader::LastLink::Refuse).IsOpen(), refusedOpens);
    QVERIFY(DirReader(full, DirReader::LastLink::Follow).IsOpen());
}

void TestFileSystem::renameNoReplaceNeverReplaces() {
    const QString a = m_root + QStringLiteral("/rn-a");
    const QString b = m_root + QStringLiteral("/rn-b");
    const QString c = m_root + QStringLiteral("/rn-c");
    for (const QString& p : {a, b}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(p.toUtf8());
    }
    // The target exists, so EEXIST is returned and both files keep their contents.
    QCOMPARE(RenameNoReplace(a, b), EEXIST);
    QFile kept(b);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), b.toUtf8());
    QVERIFY(QFile::exists(a));
    QCOMPARE(RenameNoReplace(a, c), 0);
    QVERIFY(!QFile::exists(a));
    QVERIFY(QFile::exists(c));
    // a has moved, so the next rename finds nothing: ENOENT.
    QCOMPARE(RenameNoReplace(a, c), ENOENT);
}

// A link to a link in a folder reached through a linked folder: the file at
// the end, by a path with no link left; a dangling link fails.
void TestFileSystem::resolveLinkFollowsAChainToItsFile() {
    const QByteArray root = EncodeFileName(m_root) + "/rl";
    QVERIFY(::mkdir(root.constData(), 0755) == 0);
    QVERIFY(::mkdir(QByteArray(root + "/real").constData(), 0755) == 0);
    // The name ends in byte 0xE9, which is not valid UTF-8, so the resolved path must keep raw
    // bytes.
    const int fd = ::open(QByteArray(root + "/real/file\xE9").constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "12345", 5), ssize_t(5));
    ::close(fd);
    QVERIFY(::symlink("real", QByteArray(root + "/via").constData()) == 0);
    QVERIFY(::symlink("via/file\xE9", QByteArray(root + "/first").constData()) == 0);
    QVERIFY(::symlink("first", QByteArray(root + "/second").constData()) == 0);
    // The temporary folder may itself lie behind links, so the expected path starts from its
    // realpath.
    char* real = ::realpath(root.constData(), nullptr);
    QVERIFY(real);
    const QByteArray realRoot(real);
    ::free(real);
    QByteArray target;
    struct stat st {};
    // second leads to first, which leads to via/file\xE9, and via leads to real: two link hops and
    // a linked folder.
    QCOMPARE(ResolveLink(root + "/second", target, st), 0);
    QCOMPARE(target, realRoot + "/real/file\xE9");
    // st describes the file at the end of the chain: a regular file of 5 bytes.
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(qint64(st.st_size), qint64(5));
    QVERIFY(::symlink("nowhere", QByteArray(root + "/dangling").constData()) == 0);
    // A link to a missing name gives ENOENT.
    QCOMPARE(ResolveLink(root + "/dangling", target, st), ENOENT);
}

// The reader gives a folder's names upper-cased and compared UTF-16 code
// unit by code unit, equal keys by their bytes, whatever order the file
// system keeps them in.
void TestFileSystem::readerNameOrder_data() {
    QTest::addColumn<QList<QByteArray>>("expected");
    // "A" and "a" upper-case to the same key, so their bytes decide: 0x41 before 0x61.
    QTest::newRow("letter case") << QList<QByteArray>{"A", "a", "abc", "ABD", "b", "Z"};
    // Once letters are upper-cased to 0x41–0x5A, '_' (0x5F) and then '~' (0x7E) come after them.
    QTest::newRow("underscore after letters") << QList<QByteArray>{"a", "B", "z", "_x", "~t"};
    QTest::newRow("shared start") << QList<QByteArray>{"abc",     "abc.txt", "ABC2", "img_001",
                                                       "IMG_002", "img_010", "img_1"};
    // Digits compare as text: "10" before "2".
    QTest::newRow("digits as text") << QList<QByteArray>{"1", "10", "100", "2", "9"};
    // "É" (U+00C9) and "È" (U+00C8) come after every ASCII letter.
    QTest::newRow("accents") << QList<QByteArray>{"Eta", "ezz", "Zoo",
                                                  "z\xc3\xa8"
                                                  "bre",
                                                  "\xc3\xa9t\xc3\xa9"};
    // Upper-cased, "ω" equals "Ω": the bytes decide (CE A9 before CF 89).
    QTest::newRow("greek and cyrillic")
        << QList<QByteArray>{"\xce\xa9", "\xcf\x89", "\xd0\x91", "\xd0\xb1\xd0\xb0"};
    // UTF-16 units, not bytes: an escaped byte (DCFF) before U+FFFD, a
    // character outside the BMP (D83D DE00) before U+FFFD; bytes say the reverse.
    QTest::newRow("code units") << QList<QByteArray>{"bad\xff", "bad\xef\xbf\xbd",
                                                     "\xf0\x9f\x98\x80", "\xef\xbf\xbd"};
}

void TestFileSystem::readerNameOrder() {
    QFETCH(QList<QByteArray>, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = Enc(dir.path()) + '/';
    // Created in reverse, and every other one as a folder.
    for (qsizetype i = expected.size() - 1; i >= 0; --i) {
        const QByteArray path = root + expected[i];
        if (i % 2 == 0) {
            QCOMPARE(::mkdir(path.constData(), 0755), 0);
        } else {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
    }
    QList<QByteArray> names;
    DirReader reader(root);
    while (reader.Next()) {
        names << QByteArray(reader.Name(), qsizetype(reader.NameLength()));
        // The text read with the folder is the name's own decoding.
        QCOMPARE(reader.NameText().toString(), DecodeFileName(names.last()));
    }
    // The reader's order must equal the table's order exactly.
    QCOMPARE(names, expected);
    // QTemporaryDir removes through QDir, which cannot name every byte.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

// A link to a file shows the size and date of the file; a link to nowhere its own.
void TestFileSystem::linkToFileShowsItsTarget() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    // 17,394 bytes dated 1,000,000,000.
    QVERIFY(MakeFile(target, QByteArray(17394, 'x')));
    QVERIFY(SetMtime(target, 1'000'000'000));
    const QString link = dir.filePath(QStringLiteral("link"));
    QCOMPARE(::symlink("target.bin", Enc(link).constData()), 0);
    // The link's own date is set to 1,500,000,000, so seeing 1,000,000,000 below shows the
    // target's date is reported.
    QVERIFY(SetMtime(link, 1'500'000'000));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    QCOMPARE(::symlink("nothing-there-at-all", Enc(dangling).constData()), 0);

    EntryInfo info;
    QVERIFY(StatPath(link, info));
    QCOMPARE(info.size, qint64(17394));
    QCOMPARE(info.mtime, qint64(1'000'000'000));
    // isLink stays set, though size and date are the target's.
    QVERIFY(info.isLink);
    QCOMPARE(FileLength(link), qint64(17394));

    DirReader reader(Enc(dir.path()));
    bool seen = false;
    while (reader.Next()) {
        // The reader's stat of the link must also give the target's size and date.
        if (QByteArray(reader.Name()) == "link") {
            QVERIFY(reader.Stat(info));
            QCOMPARE(info.size, qint64(17394));
            QCOMPARE(info.mtime, qint64(1'000'000'000));
            seen = true;
        }
    }
    QVERIFY(seen);

    QVERIFY(StatPath(dangling, info));
    // A dangling link reports its own size: the length of its link text, 20 bytes.
    QCOMPARE(info.size, qint64(strlen("nothing-there-at-all")));
}

// Paths longer than PATH_MAX: the folder test, the stat and the reader reach them.
void TestFileSystem::deepPathsAreReached() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 25 levels of a slash and 200 'd's add 5,025 bytes to the path.
    const QByteArray component(200, 'd');
    QByteArray path = Enc(dir.path());
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    for (int level = 0; level < 25; ++level) {
        // Made and entered by descriptor, level by level, since a plain path to the lower levels
        // would be longer than PATH_MAX.
        QCOMPARE(::mkdirat(fd, component.constData(), 0755), 0);
        const int next = ::openat(fd, component.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        QVERIFY(next >= 0);
        fd = next;
        // The full path is kept as bytes for the calls under test.
        path += '/' + component;
    }
    const int file = ::openat(fd, "f.txt", O_WRONLY | O_CREAT, 0644);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, "12345", 5), 5);
    ::close(file);
    ::close(fd);
    QVERIFY(path.size() > PATH_MAX);

    const QString deep = DecodeFileName(path);
    QVERIFY(FolderExists(deep));
    // A trailing slash still reaches the deep folder.
    QVERIFY(FolderExists(deep + QLatin1Char('/')));
    QCOMPARE(FileLength(deep + QStringLiteral("/f.txt")), qint64(5));
    // A deep file is not a folder, and a missing name is not one either.
    QVERIFY(!FolderExists(deep + QStringLiteral("/f.txt")));
    QVERIFY(!FolderExists(deep + QStringLiteral("/missing")));
    DirReader reader(path);
    QVERIFY(reader.IsOpen());
    QVERIFY(reader.Next());
    QCOMPARE(QByteArray(reader.Name()), QByteArray("f.txt"));
    QVERIFY(!reader.Next());

    // QTemporaryDir removes by paths, which stop at PATH_MAX: rm walks by descriptors.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

// Every call of the descriptor-relative layer reaches a folder deeper than
// PATH_MAX, where the plain calls fail with ENAMETOOLONG.
void TestFileSystem::deepCallsReachDeepFolders() {
    QTemporaryDir dir;
    const QByteArray deep = MakeDeepFolder(dir.path());
    QVERIFY(deep.size() > PATH_MAX);
    QVERIFY(WriteDeepFile(deep, "f.txt", "12345"));
    const QByteArray file = deep + "/f.txt";
    QCOMPARE(::access(file.constData(), F_OK), -1);  // too long for the plain calls
    QVERIFY(EntryExists(DecodeFileName(file)));
    QVERIFY(!EntryExists(DecodeFileName(deep + "/missing")));
    QVERIFY(FreeSpace(DecodeFileName(deep)) > 0);

    // Making the same folder a second time gives EEXIST.
    QCOMPARE(MakeFolderDeep(deep + "/sub", 0755), 0);
    QCOMPARE(MakeFolderDeep(deep + "/sub", 0755), int(EEXIST));
    QCOMPARE(LinkDeep(file, deep + "/sub/hard.txt"), 0);
    // The name is taken now, so a second hard link is refused with EEXIST.
    QCOMPARE(LinkDeep(file, deep + "/sub/hard.txt"), int(EEXIST));
    // The link text is relative to sub, so it leads back to f.txt in the deep folder.
    QCOMPARE(SymlinkDeep("../f.txt", deep + "/sub/link.txt"), 0);
    QByteArray text;
    QCOMPARE(ReadLinkDeep(deep + "/sub/link.txt", text), 0);
    QCOMPARE(text, QByteArray("../f.txt"));

    // A link resolved to its file: the same inode as the hard link.
    QByteArray target;
    struct stat st, hard;
    QCOMPARE(ResolveLink(deep + "/sub/link.txt", target, st), 0);
    QCOMPARE(target, deep + "/f.txt");  // no link, "." or ".." left
    QVERIFY(StatDeep(deep + "/sub/hard.txt", hard, false));
    // The resolved file and the hard link share one inode.
    QCOMPARE(st.st_ino, hard.st_ino);
    QCOMPARE(st.st_size, off_t(5));

    // Access time 1,000,000,000 s; modification time 1,000,000,000 s plus 5 ns, of which only the
    // seconds are checked.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 5}};
    QCOMPARE(SetTimesDeep(file, times, false), 0);
    QCOMPARE(ChmodDeep(file, 0600), 0);
    QVERIFY(StatDeep(file, st, false));
    QCOMPARE(st.st_mtim.tv_sec, time_t(1000000000));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));

    // hard.txt exists, so the rename is refused.
    QCOMPARE(RenameNoReplace(DecodeFileName(file), DecodeFileName(deep + "/sub/hard.txt")),
             int(EEXIST));
    // f.txt moves into sub under a new name.
    QCOMPARE(RenameNoReplace(DecodeFileName(file), DecodeFileName(deep + "/sub/g.txt")), 0);
    QCOMPARE(ReadDeepFile(deep + "/sub", "g.txt"), QByteArray("12345"));
    QCOMPARE(RenameDeep(deep + "/sub/g.txt", deep + "/sub/hard.txt"), 0);  // one inode: a no-op
    // Both names survive the rename above, so each unlink finds its entry.
    QCOMPARE(UnlinkDeep(deep + "/sub/g.txt"), 0);
    QCOMPARE(UnlinkDeep(deep + "/sub/hard.txt"), 0);
    QCOMPARE(UnlinkDeep(deep + "/sub/link.txt"), 0);
    // sub is empty after the three unlinks and is removed with the flag set.
    QCOMPARE(UnlinkDeep(deep + "/sub", true), 0);
    QVERIFY(!StatDeep(deep + "/sub", st, false));
    // The failed StatDeep leaves ENOENT in errno.
    QCOMPARE(errno, ENOENT);
    QVERIFY(RemoveTree(dir.path()));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "test_filesystem.moc"
