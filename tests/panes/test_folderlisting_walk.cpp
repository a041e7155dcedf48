/*
 * Qt test cases run a Listing fixture over real temporary trees to check how FolderListing walks
 * below the folder it lists. Each case builds folders, files, fifos, symbolic links, a bind mount,
 * names that are not UTF-8 or a tree deeper than PATH_MAX. It then calls Run with a root, a
 * pattern and the sub-folder flag, and compares Paths(), count and grid columns with the expected
 * values. One case changes the tree between walk steps through fakes.yield.onYield, and another
 * watches opens with inotify. Cases whose system call is refused are skipped, and trees QDir
 * cannot remove are removed with rm.
 */
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include "common/FileNames.h"

#include "common/FileSystem.h"
#include "common/GridModel.h"
#include "panes/FolderListing.h"

#include "FolderListingFixture.h"

// The walk below the listed folder: sub-folder mode, names beginning with a
// dot, symbolic links and loops, and special files, which are never opened.

using namespace tandemo;
using namespace tandemo::test;

class TestFolderWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The French locale is set once for every case, so locale-dependent text in the rows is the
    // same on each machine that runs them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void dotNamesNeverListed_data();
    void dotNamesNeverListed();
    void subFolderModeIsBreadthFirst();
    void subFolderModeDescendsWhateverTheFilter();
    void symlinkLoopEnds();
    void bindMountLoopEnds();
    void folderTurnedIntoLinkIsNotDescended();
    void specialFilesAreNeverOpened_data();
    void specialFilesAreNeverOpened();
    void lookAlikeFoldersEachListTheirOwn();
    void filesBelowANonUtf8FolderAreListed();
    void treeDeeperThanPathMaxIsListed();
};

void TestFolderWalk::dotNamesNeverListed_data() {
    QTest::addColumn<bool>("withSubFolders");
    QTest::addColumn<QStringList>("expected");  // paths relative to the root
    // Folder mode shows only the root's own entries: "sub" is listed as a folder while ".htaccess"
    // and ".git" are left out.
    QTest::newRow("folder mode") << false
                                 << QStringList{QStringLiteral("visible.txt"),
                                                QStringLiteral("sub")};
    // Here ".git" and ".git/deep" are descended, yet ".git/.hidden.txt" and ".htaccess" still stay
    // out; folders are not rows in this mode.
    QTest::newRow("sub-folder mode descends dot folders")
        << true
        << QStringList{QStringLiteral("visible.txt"), QStringLiteral(".git/config.txt"),
                       QStringLiteral("sub/inner.txt"), QStringLiteral(".git/deep/x.txt")};
}

void TestFolderWalk::dotNamesNeverListed() {
    QFETCH(bool, withSubFolders);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    QVERIFY(MakeFile(root + QStringLiteral("visible.txt")));
    QVERIFY(MakeFile(root + QStringLiteral(".htaccess")));
    QVERIFY(MakeDir(root + QStringLiteral(".git/deep")));
    QVERIFY(MakeFile(root + QStringLiteral(".git/config.txt")));
    QVERIFY(MakeFile(root + QStringLiteral(".git/.hidden.txt")));
    QVERIFY(MakeFile(root + QStringLiteral(".git/deep/x.txt")));
    QVERIFY(MakeDir(root + QStringLiteral("sub")));
    QVERIFY(MakeFile(root + QStringLiteral("sub/inner.txt")));

    Listing listing;
    QVERIFY(listing.Run(root, QStringLiteral("*"), withSubFolders));
    QStringList relative;
    for (const QString& path : listing.Paths()) {
        // Folder() ends with "/", so stripping its length leaves the relative path, e.g. root +
        // "sub/inner.txt" gives "sub/inner.txt".
        relative << path.mid(root.size());
    }
    // Both lists are sorted because this case checks which entries appear, not their order; order
    // is checked by subFolderModeIsBreadthFirst.
    relative.sort();
    expected.sort();
    QCOMPARE(relative, expected);
    // The name column is checked on its own, so a dot name cannot show up under a path that looks
    // fine.
    for (const QString& name : listing.Column(colName)) {
        QVERIFY(!name.startsWith(QLatin1Char('.')));
    }
    listing.CheckShape();
}

void TestFolderWalk::subFolderModeIsBreadthFirst() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    for (const char* path : {"a/aa/aaa", "a/ab", "b/ba", "c", ".hid/deep"}) {
        QVERIFY(MakeDir(root + QLatin1String(path)));
    }
    for (const char* path :
         {"top1.txt", "top2.txt", "a/a1.txt", "a/aa/aa1.txt", "a/aa/aaa/aaa1.txt", "a/ab/ab1.txt",
          "a/ab/ab2.txt", "b/b1.txt", "b/ba/ba1.txt", ".hid/h1.txt", ".hid/deep/h2.txt"}) {
        QVERIFY(MakeFile(root + QLatin1String(path)));
    }
    // "b/link-to-a" points at "a"; if links were followed, a's files would appear a second time
    // under b.
    QVERIFY(MakeLink(root + QStringLiteral("a"), root + QStringLiteral("b/link-to-a")));

    // Breadth first, each folder's names in name order ("." sorts before
    // letters); the link to a folder is not descended.
    QStringList expected;
    // Traced order: the root's two files, then depth one in name order (.hid, a, b), then depth
    // two (.hid/deep, a/aa, a/ab, b/ba), then a/aa/aaa.
    for (const char* path :
         {"top1.txt", "top2.txt", ".hid/h1.txt", "a/a1.txt", "b/b1.txt", ".hid/deep/h2.txt",
          "a/aa/aa1.txt", "a/ab/ab1.txt", "a/ab/ab2.txt", "b/ba/ba1.txt", "a/aa/aaa/aaa1.txt"}) {
        expected << root + QLatin1String(path);
    }
    Listing listing;
    // The root is passed without its trailing "/" while the expected paths use Folder(), so Run
    // must add the separator itself.
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), true));
    QCOMPARE(listing.Paths(), expected);
    // Eleven files and no folder rows, which the loop below confirms by rejecting any attribute
    // that begins with 'D'.
    QCOMPARE(listing.count, 11);
    for (const QString& attr : listing.Column(colAttr)) {
        QVERIFY(!attr.startsWith(QLatin1Char('D')));
    }
    // Each file's own folder, ending with "/".
    const int deep = listing.RowOf(QStringLiteral("aaa1.txt"));
    QCOMPARE(listing.grid.TextMatrix(deep, colFolder), root + QStringLiteral("a/aa/aaa/"));
    listing.CheckShape();
}

void TestFolderWalk::subFolderModeDescendsWhateverTheFilter() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    QVERIFY(MakeDir(root + QStringLiteral("photos")));
    // The folder "notes.txt" matches the pattern while "photos" does not, and both must still be
    // descended.
    QVERIFY(MakeDir(root + QStringLiteral("notes.txt")));  // a folder named like a file
    QVERIFY(MakeFile(root + QStringLiteral("photos/a.txt")));
    QVERIFY(MakeFile(root + QStringLiteral("photos/b.jpg")));
    QVERIFY(MakeFile(root + QStringLiteral("notes.txt/c.TXT")));
    Listing listing;
    // "c.TXT" is expected, so the pattern match ignores case, and "b.jpg" is expected to stay out.
    QVERIFY(listing.Run(root, QStringLiteral("*.txt"), true));
    QStringList paths = listing.Paths();
    paths.sort();
    QCOMPARE(paths, (QStringList{root + QStringLiteral("notes.txt/c.TXT"),
                                 root + QStringLiteral("photos/a.txt")}));
}

void TestFolderWalk::symlinkLoopEnds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    QVERIFY(MakeDir(root + QStringLiteral("a")));
    QVERIFY(MakeFile(root + QStringLiteral("a/f.txt")));
    // "up", "self" and "b" each lead back into the tree; the walk ends only if links to folders
    // are never descended.
    QVERIFY(MakeLink(QStringLiteral(".."), root + QStringLiteral("a/up")));
    QVERIFY(MakeLink(QStringLiteral("."), root + QStringLiteral("a/self")));
    QVERIFY(MakeLink(root + QStringLiteral("a"), root + QStringLiteral("b")));

    Listing listing;
    QVERIFY(listing.Run(root, QStringLiteral("*"), true));
    // Only one file is expected, because each of the three links would otherwise list "f.txt"
    // again or never stop.
    QCOMPARE(listing.Paths(), QStringList{root + QStringLiteral("a/f.txt")});
    listing.CheckShape();

    // In folder mode the links show as folders that can be opened.
    Listing folderMode;
    QVERIFY(folderMode.Run(root + QStringLiteral("a"), QStringLiteral("*"), false));
    // Three rows: "f.txt" and the two links "up" and "self".
    QCOMPARE(folderMode.count, 3);
    QCOMPARE(folderMode.grid.TextMatrix(folderMode.RowOf(QStringLiteral("up")), colAttr),
             QStringLiteral("D___"));
}

void TestFolderWalk::bindMountLoopEnds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    QVERIFY(MakeDir(root + QStringLiteral("a/m")));
    QVERIFY(MakeFile(root + QStringLiteral("top.txt")));
    QVERIFY(MakeFile(root + QStringLiteral("a/f.txt")));
    const QByteArray mountPoint = Enc(root + QStringLiteral("a/m"));
    // Binding the temporary folder onto "a/m" makes a real folder, not a link, that leads back to
    // the root; this needs mount privileges, so the case skips when they are refused.
    if (::mount(Enc(dir.path()).constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) !=
        0) {
        QSKIP("bind mounts are not allowed here");
    }
    // Unmounted before the temporary folder is removed (declared after it).
    struct Unmount {
        QByteArray path;
        // MNT_DETACH unmounts even while the tree is busy; since this object is declared after
        // dir, it is destroyed first and the mount is gone before QTemporaryDir deletes.
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    Listing listing;
    QVERIFY(listing.Run(root, QStringLiteral("*"), true));
    QStringList paths = listing.Paths();
    paths.sort();
    // "a/m/top.txt" and deeper copies are absent, so the walk does not go through the mount point
    // into the same folder again.
    QCOMPARE(paths,
             (QStringList{root + QStringLiteral("a/f.txt"), root + QStringLiteral("top.txt")}));
}

void TestFolderWalk::folderTurnedIntoLinkIsNotDescended() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The listed root is one level down so that "elsewhere" and "moved" lie outside it.
    const QString root = Folder(dir) + QStringLiteral("root/");
    QVERIFY(MakeDir(root + QStringLiteral("sub")));
    QVERIFY(MakeDir(Folder(dir) + QStringLiteral("elsewhere")));
    QVERIFY(MakeFile(root + QStringLiteral("top.txt")));
    QVERIFY(MakeFile(root + QStringLiteral("sub/inner.txt")));
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("elsewhere/secret.txt")));

    Listing listing;
    bool swapped = false;
    // Once "sub/" was queued and comes next, a link to another folder takes
    // its place.
    listing.fakes.yield.onYield = [&] {
        // The swap happens once, just before the queued "sub/" is opened, which is the window
        // between being queued and being read.
        if (!swapped && !listing.queue.isEmpty() &&
            listing.queue.first() == root + QStringLiteral("sub/")) {
            swapped =
                QDir().rename(root + QStringLiteral("sub"),
                              Folder(dir) + QStringLiteral("moved")) &&
                MakeLink(Folder(dir) + QStringLiteral("elsewhere"), root + QStringLiteral("sub"));
        }
    };
    QVERIFY(listing.Run(root, QStringLiteral("*.*"), true));
    // Without this check the case could pass with no swap at all.
    QVERIFY(swapped);
    // Neither "inner.txt", now moved away, nor "secret.txt", reached through the new link, may
    // appear.
    QCOMPARE(listing.Paths(), QStringList{root + QStringLiteral("top.txt")});
    listing.CheckShape();
}

void TestFolderWalk::specialFilesAreNeverOpened_data() {
    QTest::addColumn<bool>("withSubFolders");
    QTest::newRow("folder mode") << false;
    QTest::newRow("sub-folder mode") << true;
}

void TestFolderWalk::specialFilesAreNeverOpened() {
    QFETCH(bool, withSubFolders);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    QVERIFY(MakeDir(root + QStringLiteral("sub")));
    // A fifo opened for reading blocks until a writer appears, so any open of it would hang the
    // walk.
    QVERIFY(::mkfifo(Enc(root + QStringLiteral("pipe")).constData(), 0644) == 0);
    QVERIFY(::mkfifo(Enc(root + QStringLiteral("sub/pipe2")).constData(), 0644) == 0);
    // The link target is relative, so "to-pipe" resolves to the fifo beside it.
    QVERIFY(MakeLink(QStringLiteral("pipe"), root + QStringLiteral("to-pipe")));
    QVERIFY(MakeFile(root + QStringLiteral("plain.txt")));

    // Every open of an entry of either folder shows as an event with its name.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) {
        QSKIP("inotify is not available here");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{watch};
    // Only IN_OPEN is watched; opens of the watched folder itself come with len 0 and are skipped
    // below.
    QVERIFY(::inotify_add_watch(watch, Enc(root).constData(), IN_OPEN) >= 0);
    QVERIFY(::inotify_add_watch(watch, Enc(root + QStringLiteral("sub")).constData(), IN_OPEN) >=
            0);

    Listing listing;
    QVERIFY(listing.Run(root, QStringLiteral("*"), withSubFolders));

    QStringList opened;
    alignas(struct inotify_event) char buffer[8192];
    ssize_t got;
    // The descriptor is non-blocking, so read fails once the queue is empty and the loop ends.
    while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(p);
            if (event->len > 0) {
                opened << DecodeFileName(event->name);
            }
            // Each event is its header followed by len name bytes, which may include padding, so
            // the next event starts after both.
            p += sizeof(struct inotify_event) + event->len;
        }
    }
    for (const char* name : {"pipe", "to-pipe", "pipe2"}) {
        // On failure the message shows every name that was opened.
        QVERIFY2(!opened.contains(QLatin1String(name)), qPrintable(opened.join(u',')));
    }

    // The fifo and the link to it are listed all the same, as system entries.
    const int row = listing.RowOf(QStringLiteral("pipe"));
    // Row 0 holds the headers, so a listed entry has a row above 0.
    QVERIFY(row > 0);
    QCOMPARE(listing.grid.TextMatrix(row, colAttr), QStringLiteral("___S"));
    const int linkRow = listing.RowOf(QStringLiteral("to-pipe"));
    QVERIFY(linkRow > 0);
    QCOMPARE(listing.grid.TextMatrix(linkRow, colAttr), QStringLiteral("___S"));
    // "pipe2" lies below "sub", so it shows only when sub-folder mode descends.
    QCOMPARE(listing.RowOf(QStringLiteral("pipe2")) > 0, withSubFolders);
}

namespace {

// Makes `path` (exact bytes) as a folder or as a file of `size` bytes.
bool MakeRawDir(const QByteArray& path) {
    return ::mkdir(path.constData(), 0755) == 0;
}

bool MakeRawFile(const QByteArray& path, qint64 size = 0) {
    // O_EXCL makes this fail if the path already exists, so a name that collides with the other
    // folder's is caught.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    // ftruncate grows the empty file to size bytes, so sizes can be checked without writing data.
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

// QTemporaryDir removes by QDir, which neither names every byte nor reaches
// below PATH_MAX; rm does both.
void RemoveTree(const QString& path) {
    // execute waits for rm to finish; its exit code is not checked.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path});
}

}  // namespace

// Folders "bad\xff" and "bad\xef\xbf\xbd" (a real U+FFFD) side by side: each
// row's path, listed again, lists that very folder.
void TestFolderWalk::lookAlikeFoldersEachListTheirOwn() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = Enc(Folder(dir));
    // Both names are written as exact bytes through MakeRawDir, with no decoding on the way.
    QVERIFY(MakeRawDir(root + "bad\xff"));
    QVERIFY(MakeRawDir(root + "bad\xef\xbf\xbd"));
    QVERIFY(MakeRawFile(root + "bad\xff/only-in-ff.txt"));
    QVERIFY(MakeRawFile(root + "bad\xef\xbf\xbd/only-in-fffd.txt"));

    Listing listing;
    // Folder mode, so the two folders are the only rows and the files inside them are not.
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), false));
    QCOMPARE(listing.count, 2);
    const QStringList paths = listing.Paths();
    QCOMPARE(Enc(paths[0]), root + "bad\xff");
    QCOMPARE(Enc(paths[1]), root + "bad\xef\xbf\xbd");
    // The decoded strings must differ as well, or a path could not lead back to one folder alone.
    QVERIFY(paths[0] != paths[1]);

    const QStringList inside{QStringLiteral("only-in-ff.txt"), QStringLiteral("only-in-fffd.txt")};
    for (int i = 0; i < 2; ++i) {
        Listing opened;
        // Each path from the first listing is listed again; the single file found shows which
        // folder it reached.
        QVERIFY(opened.Run(paths[i], QStringLiteral("*.*"), false));
        QCOMPARE(opened.Column(colName), QStringList{inside[i]});
        // Row 1 is the first data row; its folder column must be the path's bytes plus "/".
        QCOMPARE(Enc(opened.grid.TextMatrix(1, colFolder)), Enc(paths[i]) + '/');
    }
    RemoveTree(dir.path());
}

// Sub-folder mode lists the files below a folder whose name is not UTF-8,
// and each row's path reaches its file.
void TestFolderWalk::filesBelowANonUtf8FolderAreListed() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = Enc(Folder(dir));
    QVERIFY(MakeRawDir(root + "caf\xe9"));
    QVERIFY(MakeRawDir(root + "caf\xe9/sous\xff"));
    // The sizes 4 and 7 differ so the size column also shows which row belongs to which file.
    QVERIFY(MakeRawFile(root + "caf\xe9/a.txt", 4));
    QVERIFY(MakeRawFile(root + "caf\xe9/sous\xff/b\xfe.txt", 7));

    Listing listing;
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.txt"), true));
    QCOMPARE(listing.count, 2);
    // "a.txt" lies one level higher, so breadth-first order puts it first.
    QCOMPARE(Enc(listing.Paths()[0]), root + "caf\xe9/a.txt");
    QCOMPARE(Enc(listing.Paths()[1]), root + "caf\xe9/sous\xff/b\xfe.txt");
    QCOMPARE(listing.Column(colSize), (QStringList{QStringLiteral("4"), QStringLiteral("7")}));
    for (const QString& path : listing.Paths()) {
        EntryInfo info;
        // StatPath succeeds only if the decoded path converts back to the bytes on disk.
        QVERIFY(StatPath(path, info));
    }
    RemoveTree(dir.path());
}

// A tree of 25 levels of 200-byte names (over 5,000 bytes, beyond PATH_MAX):
// sub-folder mode lists every file, and the deepest folder lists by itself.
void TestFolderWalk::treeDeeperThanPathMaxIsListed() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray component(200, 'n');
    QByteArray path = Enc(dir.path());
    // Every step goes through openat and mkdirat relative to the open folder, because calls taking
    // the full path fail once it exceeds PATH_MAX.
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QStringList expected;
    for (int level = 0; level < 25; ++level) {
        const QByteArray file = "level" + QByteArray::number(level) + ".txt";
        const int f = ::openat(fd, file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(f >= 0);
        ::close(f);
        // There is one file per level, so adding each at its level gives the breadth-first order
        // expected.
        expected << DecodeFileName(path + '/' + file);
        QCOMPARE(::mkdirat(fd, component.constData(), 0755), 0);
        const int next = ::openat(fd, component.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        QVERIFY(next >= 0);
        fd = next;
        path += '/' + component;
    }
    const int last = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(last >= 0);
    ::close(last);
    ::close(fd);
    expected << DecodeFileName(path + "/bottom.txt");
    // 25 levels of "/" plus 200 bytes add 5025 bytes to the root's own length.
    QVERIFY(path.size() > 5000);

    Listing listing;
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.txt"), true));
    QCOMPARE(listing.Paths(), expected);
    listing.CheckShape();

    Listing bottom;
    // The deepest folder is listed directly by its full path, which is longer than PATH_MAX.
    QVERIFY(bottom.Run(DecodeFileName(path), QStringLiteral("*.*"), false));
    QCOMPARE(bottom.Column(colName), QStringList{QStringLiteral("bottom.txt")});
    RemoveTree(dir.path());
}

QTEST_GUILESS_MAIN(TestFolderWalk)
#include "test_folderlisting_walk.moc"
