/*
 * Tests the text file helpers. WriteTextFile writes lines as UTF-8, each ended by CR LF, and
 * replaces the target whole; ReadTextFile and ReadFirstLine return the text or its first line.
 * Each test builds its case in a fresh temporary folder with raw system calls: fifos, links,
 * folders, owners, a file size limit, names that are not UTF-8, and paths past PATH_MAX. It then
 * checks the content, mode and owner, and uses Others to confirm that no stray entry was left.
 * OpenedNames uses inotify to prove that a read never opens a fifo.
 */
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include "common/FileNames.h"

#include "common/TextFiles.h"
#include "support/DeepTree.h"
#include "support/FileChecks.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Everything in `folder` but the names given.
QStringList Others(const QString& folder, const QStringList& known) {
    // The known names are taken off the listing, so an empty result means nothing else, such as a
    // temporary file, was left in the folder.
    QStringList names = Entries(folder);
    for (const QString& name : known) {
        names.removeAll(name);
    }
    return names;
}

bool IsFifo(const QString& path) {
    struct stat st;
    // lstat does not follow links, so a link to a fifo does not count as a fifo here.
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// The names of the entries of a folder opened since `watch` was set on it.
QStringList OpenedNames(int watch) {
    QStringList names;
    // The buffer is aligned for inotify_event so each record can be read in place through the cast
    // below.
    alignas(struct inotify_event) char buffer[4096];
    ssize_t got;
    // The descriptor is non-blocking, so read returns -1 once no events are queued and the loop
    // ends instead of waiting.
    while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(p);
            // Events on the watched folder itself carry no name (len 0); only events on its
            // entries are listed.
            if (event->len > 0) {
                names << DecodeFileName(event->name);
            }
            // Each record is the fixed header followed by len bytes of name, so this steps to the
            // next record.
            p += sizeof(struct inotify_event) + event->len;
        }
    }
    return names;
}

}  // namespace

class TestTextFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void firstLine_data();
    void firstLine();
    void overwriteKeepsPermissions();
    void failedWriteLeavesTheOldEntry();
    void refusesSpecialAndMissingFiles();
    void readNeverOpensAFifo();
    void failedWriteKeepsTheOldFile();
    void writeRefusesWhatIsNoFile_data();
    void writeRefusesWhatIsNoFile();
    void writeGoesThroughALink();
    void writeGoesThroughALinkIntoANonUtf8Folder();
    void overwriteKeepsTheOwner();
    void deepFilesAndLinks();
};

void TestTextFiles::roundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each line is written as UTF-8 ending in CR LF, so é becomes two bytes and the empty line
    // becomes a bare CR LF.
    const QString path = dir.path() + QStringLiteral("/LastDateCheckUpdate.txt");
    const QStringList lines{QStringLiteral("12-17-2026"), QStringLiteral("mois - jour - année"),
                            QString(), QStringLiteral("(Date de Dernière vérification)")};
    QVERIFY(WriteTextFile(path, lines));
    QCOMPARE(ReadAll(path),
             QByteArray("12-17-2026\r\nmois - jour - ann\xC3\xA9"
                        "e\r\n\r\n(Date de Derni\xC3\xA8re v\xC3\xA9rification)\r\n"));
    QString text;
    QVERIFY(ReadTextFile(path, text));
    // ReadTextFile keeps the CR LF endings, so the text is the lines joined by CR LF plus a final
    // one.
    QCOMPARE(text, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QString first;
    QVERIFY(ReadFirstLine(path, first));
    QCOMPARE(first, lines.first());
    // Nothing left beside the file.
    QCOMPARE(Others(dir.path(), {QStringLiteral("LastDateCheckUpdate.txt")}), QStringList());
    // Writing again replaces the whole content.
    QVERIFY(WriteTextFile(path, {QStringLiteral("x")}));
    // Only "x\r\n" remains; nothing of the longer old content is left behind it.
    QCOMPARE(ReadAll(path), QByteArray("x\r\n"));
}

void TestTextFiles::firstLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one");
    QTest::newRow("LF") << QByteArray("one\ntwo") << QStringLiteral("one");
    QTest::newRow("no line end") << QByteArray("only") << QStringLiteral("only");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("empty first line") << QByteArray("\r\nsecond") << QString();
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9\r\n") << QStringLiteral("été");
}

void TestTextFiles::firstLine() {
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    // Set to a marker so the empty-file and empty-first-line rows show that ReadFirstLine really
    // sets an empty result and does not keep the old value.
    QString read = QStringLiteral("<unchanged>");
    QVERIFY(ReadFirstLine(path, read));
    QCOMPARE(read, line);
}

void TestTextFiles::overwriteKeepsPermissions() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    QVERIFY(WriteTextFile(path, {QStringLiteral("a")}));
    // A mode set by hand; the next write must carry it over to the replaced file.
    QVERIFY(::chmod(EncodeFileName(path).constData(), 0640) == 0);
    QVERIFY(WriteTextFile(path, {QStringLiteral("b")}));
    struct stat st;
    QVERIFY(::stat(EncodeFileName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(ReadAll(path), QByteArray("b\r\n"));
}

void TestTextFiles::failedWriteLeavesTheOldEntry() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder stands where the file should go: the final rename fails, the
    // folder and its content stay, and no temporary file is left behind.
    const QString path = dir.path() + QStringLiteral("/target");
    QVERIFY(QDir().mkdir(path));
    QFile inner(path + QStringLiteral("/keep.txt"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write("kept");
    inner.close();
    QVERIFY(!WriteTextFile(path, {QStringLiteral("new")}));
    QCOMPARE(ReadAll(path + QStringLiteral("/keep.txt")), QByteArray("kept"));
    QCOMPARE(Others(dir.path(), {QStringLiteral("target")}), QStringList());
    // A missing folder fails without creating anything.
    QVERIFY(!WriteTextFile(dir.path() + QStringLiteral("/missing/f.txt"), {QStringLiteral("x")}));
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/missing")));
    // An empty path is refused too.
    QVERIFY(!WriteTextFile(QString(), {QStringLiteral("x")}));
}

void TestTextFiles::refusesSpecialAndMissingFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    QVERIFY(::mkfifo(EncodeFileName(fifo).constData(), 0644) == 0);
    // A marker that every failing call below must leave untouched.
    QString text = QStringLiteral("<unchanged>");
    // Would block for ever if the fifo were opened for a plain read.
    QVERIFY(!ReadTextFile(fifo, text));
    QVERIFY(!ReadFirstLine(fifo, text));
    // A folder and a missing path are refused as well.
    QVERIFY(!ReadTextFile(dir.path(), text));
    QVERIFY(!ReadTextFile(dir.path() + QStringLiteral("/missing"), text));
    QCOMPARE(text, QStringLiteral("<unchanged>"));
}

void TestTextFiles::readNeverOpensAFifo() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::mkfifo(EncodeFileName(dir.path() + QStringLiteral("/fifo")).constData(), 0644) == 0);
    QVERIFY(::symlink("fifo", EncodeFileName(dir.path() + QStringLiteral("/link")).constData()) ==
            0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) {
        QSKIP("inotify is not available here");
    }
    // IN_OPEN reports each open of an entry in this folder, so an empty list proves that neither
    // call opened the fifo, directly or through the link.
    QVERIFY(::inotify_add_watch(watch, EncodeFileName(dir.path()).constData(), IN_OPEN) >= 0);
    QString text;
    // If the first call wrongly succeeded, the second is skipped, but the check on read below
    // fails anyway.
    const bool read = ReadTextFile(dir.path() + QStringLiteral("/fifo"), text) ||
                      ReadFirstLine(dir.path() + QStringLiteral("/link"), text);
    const QStringList opened = OpenedNames(watch);
    ::close(watch);
    QVERIFY(!read);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u',')));
}

void TestTextFiles::failedWriteKeepsTheOldFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    QVERIFY(WriteTextFile(path, {QStringLiteral("old content")}));
    // The new text is larger than any file may grow: the write fails midway,
    // as on a full disk.
    const QStringList big(200, QString(100, QLatin1Char('x')));
    bool written = true;
    {
        // The block ends the limit's lifetime before the checks below run.
        FileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        written = WriteTextFile(path, big);
    }
    QVERIFY(!written);
    // The old content survives whole, and the check after it shows the partly written file is
    // gone.
    QCOMPARE(ReadAll(path), QByteArray("old content\r\n"));
    QCOMPARE(Others(dir.path(), {QStringLiteral("f.txt")}), QStringList());
}

void TestTextFiles::writeRefusesWhatIsNoFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << QStringLiteral("fifo");
    QTest::newRow("link to a fifo") << QStringLiteral("link to fifo");
    QTest::newRow("dangling link") << QStringLiteral("dangling");
}

void TestTextFiles::writeRefusesWhatIsNoFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/target");
    const QByteArray encoded = EncodeFileName(path);
    // A real fifo stands beside the target in every row, so the link row has a fifo to point to.
    QVERIFY(::mkfifo(EncodeFileName(dir.path() + QStringLiteral("/fifo")).constData(), 0644) == 0);
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(encoded.constData(), 0644) == 0);
    } else if (kind == QLatin1String("link to fifo")) {
        QVERIFY(::symlink("fifo", encoded.constData()) == 0);
    } else {
        QVERIFY(::symlink("nowhere", encoded.constData()) == 0);
    }
    struct stat before;
    QVERIFY(::lstat(encoded.constData(), &before) == 0);

    QVERIFY(!WriteTextFile(path, {QStringLiteral("new")}));

    // The entry is the same one, of the same kind, and nothing was added.
    struct stat after;
    QVERIFY(::lstat(encoded.constData(), &after) == 0);
    // Same inode and same mode: the entry was not swapped for a regular file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(IsFifo(dir.path() + QStringLiteral("/fifo")));
    // Nothing was created at the dangling link's target through the link.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/nowhere")));
    QCOMPARE(Others(dir.path(), {QStringLiteral("target"), QStringLiteral("fifo")}), QStringList());
}

void TestTextFiles::writeGoesThroughALink() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkdir(dir.path() + QStringLiteral("/real")));
    const QString file = dir.path() + QStringLiteral("/real/list.txt");
    QVERIFY(WriteTextFile(file, {QStringLiteral("old")}));
    const QString link = dir.path() + QStringLiteral("/link.txt");
    QVERIFY(::symlink("real/list.txt", EncodeFileName(link).constData()) == 0);

    QVERIFY(WriteTextFile(link, {QStringLiteral("new")}));
    // The link is still a link to the same file, so the write went through it, not over it.
    QCOMPARE(QFileInfo(link).symLinkTarget(), file);
    QCOMPARE(ReadAll(file), QByteArray("new\r\n"));
    QCOMPARE(Others(dir.path(), {QStringLiteral("real"), QStringLiteral("link.txt")}),
             QStringList());
    // No leftover is found in the target's folder either.
    QCOMPARE(Others(dir.path() + QStringLiteral("/real"), {QStringLiteral("list.txt")}),
             QStringList());
}

// The link's target is found from exact bytes: a folder named with a byte
// that is not UTF-8 is reached, not a look-alike.
void TestTextFiles::writeGoesThroughALinkIntoANonUtf8Folder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = EncodeFileName(dir.path());
    // The literal is split so the escape ends at \xe9; written as one, the e that follows is a hex
    // digit and would be read into the escape.
    QCOMPARE(::mkdir(root + "/r\xe9"
                            "el",
                     0755),
             0);
    // A second folder whose name differs from the first only in these bytes; the last lstat proves
    // nothing was written there.
    QCOMPARE(::mkdir(root + "/r\xef\xbf\xbd"
                            "el",
                     0755),
             0);
    const QString file = DecodeFileName(root +
                                        "/r\xe9"
                                        "el/list.txt");
    QVERIFY(WriteTextFile(file, {QStringLiteral("old")}));
    QCOMPARE(::symlink("r\xe9"
                       "el/list.txt",
                       root + "/link.txt"),
             0);

    // The write must follow the link's exact target bytes to the folder made first.
    QVERIFY(WriteTextFile(DecodeFileName(root + "/link.txt"), {QStringLiteral("new")}));
    QString text;
    QVERIFY(ReadTextFile(file, text));
    QCOMPARE(text, QStringLiteral("new\r\n"));
    struct stat st;
    QVERIFY(::lstat(root + "/link.txt", &st) == 0 && S_ISLNK(st.st_mode));
    QVERIFY(::lstat(root + "/r\xef\xbf\xbd"
                           "el/list.txt",
                    &st) != 0);
    // QTemporaryDir cannot name every byte when it removes the folder.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}), 0);
}

void TestTextFiles::overwriteKeepsTheOwner() {
    // Giving a file to another owner needs root, so other users skip the test.
    if (::geteuid() != 0) {
        QSKIP("only root may give a file to another owner");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    const QByteArray encoded = EncodeFileName(path);
    QVERIFY(WriteTextFile(path, {QStringLiteral("a")}));
    // An owner and group other than root's; the replaced file must keep them, along with the mode
    // set next.
    QVERIFY(::chown(encoded.constData(), 4321, 4322) == 0);
    QVERIFY(::chmod(encoded.constData(), 0604) == 0);
    QVERIFY(WriteTextFile(path, {QStringLiteral("b")}));
    struct stat st;
    QVERIFY(::stat(encoded.constData(), &st) == 0);
    QCOMPARE(st.st_uid, uid_t(4321));
    QCOMPARE(st.st_gid, gid_t(4322));
    QCOMPARE(st.st_mode & 07777, mode_t(0604));
    QCOMPARE(ReadAll(path), QByteArray("b\r\n"));
}

// Past PATH_MAX: written, read, replaced and written through a link.
void TestTextFiles::deepFilesAndLinks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Guard is declared after dir, so its destructor runs first, even on an early return from a
    // failed check, and RemoveTree clears the deep tree before QTemporaryDir removes the folder.
    struct Guard {
        QString path;
        ~Guard() { RemoveTree(path); }
    } guard{dir.path()};
    const QByteArray deep = MakeDeepFolder(dir.path());
    // The path is longer than PATH_MAX, so a single system call on the whole path cannot reach the
    // file.
    QVERIFY(deep.size() > PATH_MAX);
    const QString file = DecodeFileName(deep + "/liste.txt");
    QVERIFY(WriteTextFile(file, {QStringLiteral("un"), QStringLiteral("deux")}));
    QCOMPARE(ReadDeepFile(deep, "liste.txt"), QByteArray("un\r\ndeux\r\n"));
    QString text;
    QVERIFY(ReadTextFile(file, text));
    QCOMPARE(text, QStringLiteral("un\r\ndeux\r\n"));
    QVERIFY(ReadFirstLine(file, text));
    QCOMPARE(text, QStringLiteral("un"));
    QVERIFY(WriteTextFile(file, {QStringLiteral("trois")}));
    QCOMPARE(ReadDeepFile(deep, "liste.txt"), QByteArray("trois\r\n"));

    const int fd = OpenFolderByParts(deep);
    QVERIFY(fd >= 0);
    // The link is made relative to the folder's descriptor because the full path is too long for
    // symlink.
    QCOMPARE(::symlinkat("liste.txt", fd, "lien.txt"), 0);
    QVERIFY(WriteTextFile(DecodeFileName(deep + "/lien.txt"), {QStringLiteral("quatre")}));
    QCOMPARE(ReadDeepFile(deep, "liste.txt"), QByteArray("quatre\r\n"));
    struct stat st;
    // AT_SYMLINK_NOFOLLOW confirms that the entry is still a link after the write went through it.
    QVERIFY(::fstatat(fd, "lien.txt", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode));
    // Nothing else is left in the folder.
    QStringList names;
    // fdopendir takes over fd, and closedir then closes it.
    if (DIR* folder = ::fdopendir(fd)) {
        while (const struct dirent* entry = ::readdir(folder)) {
            names << QString::fromUtf8(entry->d_name);
        }
        ::closedir(folder);
    }
    // readdir returns names in no set order, so they are sorted before the comparison.
    names.sort();
    QCOMPARE(names, QStringList({".", "..", "lien.txt", "liste.txt"}));
}

QTEST_GUILESS_MAIN(TestTextFiles)
#include "test_textfiles.moc"
