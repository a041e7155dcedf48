// File-system folders: what is listed, the sub-folder test, binding, names
// and their order, and paths that keep every character.
#include <sys/stat.h>
#include <unistd.h>
#include "common/FileNames.h"

#include <QtTest>

#include "ShellTestSupport.h"
#include "shelltree/FileSystemFolder.h"
#include "shelltree/ItemData.h"
#include "shelltree/MountTable.h"
#include "shelltree/ShellAllocator.h"
#include "shelltree/ShellNamespace.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Opens a folder by its encoded path with links followed. mounts is the table consulted for
// network file systems, and null when a test does not need one.
std::shared_ptr<FileSystemFolder> OpenAt(const QString& path,
                                         std::shared_ptr<const MountTable> mounts = nullptr) {
    return FileSystemFolder::Open(EncodeFileName(path), true, std::move(mounts));
}

// A mount table that puts the given folders on file systems of the given types.
std::shared_ptr<const MountTable> MountsOf(const QList<QPair<QString, QString>>& mounts) {
    // Lines follow the Linux mountinfo layout: mount id, parent id, device, root, mount point,
    // options, "-", file system type, source, super options. The first line puts "/" on ext4. Each
    // given folder gets the next id from 2 on, with parent 1.
    QByteArray text = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
    int id = 2;
    for (const auto& [path, type] : mounts)
        text += QByteArray::number(id++) + " 1 0:9 / " + EncodeFileName(path) + " rw - " +
                type.toUtf8() + " server:/x rw\n";
    return std::make_shared<const MountTable>(MountTable::Parse(text));
}

}  // namespace

// Runs FileSystemFolder against a fresh tree of folders, files, links and a fifo in a temporary
// directory, built before each test.
class TestFileSystemFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The allocator's live block count is taken before anything is allocated, so cleanup can tell
    // whether the test freed every list it made.
    void init() {
        m_live = GetMalloc().LiveBlocks();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path() + "/racine";
        QVERIFY(MakePath(m_root + "/a/b"));
        QVERIFY(MakePath(m_root + "/.cache"));
        QVERIFY(MakePath(m_root + "/onlyfiles"));
        QVERIFY(WriteFile(m_root + "/onlyfiles/f1.txt"));
        QVERIFY(WriteFile(m_root + "/onlyfiles/f2"));
        // onlyhidden holds just a dot-named folder, and onlylink holds just a link to a folder.
        // These check whether hidden entries and links count as sub-folders.
        QVERIFY(MakePath(m_root + "/onlyhidden/.git"));
        QVERIFY(MakePath(m_root + "/onlylink"));
        QVERIFY(QFile::link(m_root + "/a", m_root + "/onlylink/lien"));
        QVERIFY(WriteFile(m_root + "/file.txt"));
        QVERIFY(QFile::link(m_root + "/a", m_root + "/linktoa"));
        // A dangling link, a link to a file and a link to the empty .cache folder give one case
        // each for listing and binding.
        QVERIFY(QFile::link(m_root + "/nowhere", m_root + "/dangling"));
        QVERIFY(QFile::link(m_root + "/file.txt", m_root + "/linktofile"));
        QVERIFY(QFile::link(m_root + "/.cache", m_root + "/linktoempty"));
        // mkfifo returns 0 on success. The fifo is an entry that is neither a folder nor a regular
        // file.
        QCOMPARE(::mkfifo(EncodeFileName(m_root + "/fifo").constData(), 0600), 0);
    }
    // The temporary tree is removed first. Then the block count must match the one taken in init,
    // so any list a test forgot to free fails the test.
    void cleanup() {
        m_dir.reset();
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
    }

    // Links to folders, including one to an empty folder, are listed like folders. Files, dangling
    // links and the fifo never are. Without SHCONTF_FOLDERS nothing is listed, and without
    // SHCONTF_INCLUDEHIDDEN dot names such as .cache are left out.
    void listsSubFoldersOnly_data() {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("hidden included")
            << (SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN)
            << QStringList{".cache",    "a",          "linktoa", "linktoempty",
                           "onlyfiles", "onlyhidden", "onlylink"};
        QTest::newRow("hidden left out")
            << SHCONTF_FOLDERS
            << QStringList{"a", "linktoa", "linktoempty", "onlyfiles", "onlyhidden", "onlylink"};
        QTest::newRow("no folders asked") << SHCONTF_INCLUDEHIDDEN << QStringList{};
    }
    void listsSubFoldersOnly() {
        QFETCH(quint32, flags);
        QFETCH(QStringList, expected);
        auto folder = OpenAt(m_root);
        QVERIFY(folder);
        QStringList names = EnumeratedNames(*folder, flags);
        // Sorting makes the comparison independent of the order the enumeration returns.
        names.sort();
        QCOMPARE(names, expected);  // a link to a folder; no file, dangling link or fifo
    }

    // A hidden folder or a link to a folder inside an item is enough for the expand button. An
    // empty folder, a file, a missing name or a dangling link gets none.
    void hasSubFolder_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("folder with a sub-folder") << QByteArray("a") << true;
        QTest::newRow("only files") << QByteArray("onlyfiles") << false;
        QTest::newRow("only a hidden folder") << QByteArray("onlyhidden") << true;
        QTest::newRow("only a link to a folder") << QByteArray("onlylink") << true;
        QTest::newRow("empty") << QByteArray(".cache") << false;
        // Claimed without reading what the link leads to.
        QTest::newRow("a link to a folder") << QByteArray("linktoa") << true;
        QTest::newRow("a link to an empty folder") << QByteArray("linktoempty") << true;
        QTest::newRow("a link to a file") << QByteArray("linktofile") << false;
        QTest::newRow("a dangling link") << QByteArray("dangling") << false;
        QTest::newRow("a file") << QByteArray("file.txt") << false;
        QTest::newRow("vanished") << QByteArray("absent") << false;
    }
    void hasSubFolder() {
        QFETCH(QByteArray, name);
        QFETCH(bool, expected);
        auto folder = OpenAt(m_root);
        Pidl rel = MakeItemID(ItemKind::FileSystem, name);
        // SFGAO_SHARE is asked for as well, and the expected value shows it is never set by this
        // folder.
        const quint32 attributes = folder->GetAttributesOf(rel, SFGAO_HASSUBFOLDER | SFGAO_SHARE);
        QCOMPARE(attributes, expected ? SFGAO_HASSUBFOLDER : 0u);  // never shared
        FreePidl(rel);
    }

    // On a network or FUSE file system the folder is not read: a dead server
    // would hang the tree. The button is claimed, even over a folder of files.
    void remoteFoldersAreNotScanned_data() {
        // Each network or FUSE type must make the folder claim a sub-folder without reading it.
        // onlyfiles holds only files, so a real scan on ext4 or tmpfs answers no.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("claimed");
        for (const char* t :
             {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "sshfs", "9p", "fuse", "autofs", "ceph"})
            QTest::newRow(t) << QString(t) << true;
        QTest::newRow("ext4 is read") << "ext4" << false;
        QTest::newRow("tmpfs is read") << "tmpfs" << false;
    }
    void remoteFoldersAreNotScanned() {
        QFETCH(QString, type);
        QFETCH(bool, claimed);
        // The mount is the folder itself, or one of its ancestors.
        for (const QString& mountPoint : {m_root + "/onlyfiles", m_root}) {
            auto folder = OpenAt(m_root, MountsOf({{mountPoint, type}}));
            Pidl rel = MakeItemID(ItemKind::FileSystem, "onlyfiles");
            QCOMPARE(folder->GetAttributesOf(rel, SFGAO_HASSUBFOLDER),
                     claimed ? SFGAO_HASSUBFOLDER : 0u);
            FreePidl(rel);
        }
    }

    // A folder opened through a link is known to the mount table by the path
    // the link leads to, so a network share below it is still not read. Its
    // path stays as the user's tree spells it.
    void remoteFolderReachedThroughALink_data() {
        // mountedFolder is appended to the canonical path of the root, so the mount table only
        // knows real paths, never the link's spelling.
        QTest::addColumn<QString>("mountedFolder");  // below the real folder
        QTest::addColumn<QByteArray>("route");       // folders bound from the link first
        QTest::newRow("the item itself") << "/onlyfiles" << QByteArray();
        QTest::newRow("the folder holding the item") << "" << QByteArray();
        QTest::newRow("the item, one level down") << "/a/onlyfiles" << QByteArray("a");
    }
    void remoteFolderReachedThroughALink() {
        QFETCH(QString, mountedFolder);
        QFETCH(QByteArray, route);
        // Gives the third row an item of files under a, so a scan there would answer no.
        QVERIFY(MakePath(m_root + "/a/onlyfiles"));
        QVERIFY(WriteFile(m_root + "/a/onlyfiles/f.txt"));
        const QString link = m_dir->path() + "/lien-racine";
        QVERIFY(QFile::link(m_root, link));
        // canonicalFilePath resolves the link, and any link in the temporary directory's own path,
        // to the path the mount table uses.
        const QString real = QFileInfo(m_root).canonicalFilePath();
        auto top = OpenAt(link, MountsOf({{real + mountedFolder, "nfs4"}}));
        QVERIFY(top);
        // The folder keeps the link spelling as its path even though the mount lookup uses the
        // real one.
        QCOMPARE(top->Path(), link);
        std::shared_ptr<ShellFolder> folder = top;
        if (!route.isEmpty()) {
            Pidl step = MakeItemID(ItemKind::FileSystem, route);
            folder = top->BindToObject(step);
            FreePidl(step);
            QVERIFY(folder);
            QCOMPARE(folder->Path(), link + "/" + QString::fromUtf8(route));
        }
        Pidl rel = MakeItemID(ItemKind::FileSystem, "onlyfiles");
        // In every row the nfs4 mount covers the item or its parent, so the button is claimed
        // although onlyfiles holds only files.
        QCOMPARE(folder->GetAttributesOf(rel, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        FreePidl(rel);
    }

    // An item name must be a single entry of this folder, so ".." and a name with a slash cannot
    // bind. Neither can a link to a file, a dangling link or a fifo.
    void bindChild_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("bound");
        QTest::newRow("folder") << QByteArray("a") << true;
        QTest::newRow("hidden folder") << QByteArray(".cache") << true;
        QTest::newRow("link to a folder") << QByteArray("linktoa") << true;
        QTest::newRow("link to a file") << QByteArray("linktofile") << false;
        QTest::newRow("dangling link") << QByteArray("dangling") << false;
        QTest::newRow("file") << QByteArray("file.txt") << false;
        QTest::newRow("fifo") << QByteArray("fifo") << false;
        QTest::newRow("vanished") << QByteArray("absent") << false;
        QTest::newRow("parent") << QByteArray("..") << false;
        QTest::newRow("two levels in one name") << QByteArray("a/b") << false;
    }
    void bindChild() {
        QFETCH(QByteArray, name);
        QFETCH(bool, bound);
        auto folder = OpenAt(m_root);
        Pidl rel = MakeItemID(ItemKind::FileSystem, name);
        std::shared_ptr<ShellFolder> child = folder->BindToObject(rel);
        QCOMPARE(child != nullptr, bound);
        if (child) {
            // The child's path is the parent's path plus the name, even when bound through a link,
            // while its contents come from the link's target.
            QCOMPARE(child->Path(), m_root + "/" + QString::fromUtf8(name));
            // Bound through a link, the node shows what the link leads to.
            if (name == "linktoa")
                QCOMPARE(EnumeratedNames(*child, SHCONTF_FOLDERS), QStringList{"b"});
        }
        FreePidl(rel);
    }

    // A two-item list binds through a and then b in one call.
    void bindsManyLevels() {
        auto folder = OpenAt(m_root);
        Pidl rel = MakeItems({{ItemKind::FileSystem, "a"}, {ItemKind::FileSystem, "b"}});
        std::shared_ptr<ShellFolder> b = folder->BindToObject(rel);
        QVERIFY(b);
        QCOMPARE(b->Path(), m_root + "/a/b");
        FreePidl(rel);
    }

    // An item of kind Home is not a file-system item, even when it holds a real folder's path. It
    // binds to nothing, has no attributes and has an empty name.
    void otherKindsAreNotItsItems() {
        auto folder = OpenAt(m_root);
        Pidl home = MakeItemID(ItemKind::Home, EncodeFileName(m_root + "/a"));
        QCOMPARE(folder->BindToObject(home), nullptr);
        QCOMPARE(folder->GetAttributesOf(home, SFGAO_HASSUBFOLDER), 0u);
        QCOMPARE(folder->GetDisplayNameOf(home, SHGDN_INFOLDER), QString());
        FreePidl(home);
    }

    // A folder that vanished after it was bound lists nothing; it never fails
    // into another folder's items.
    void folderVanishedAfterBinding() {
        // EnumeratedNames would report "<cannot read>" if EnumObjects failed, so the empty list
        // shows an enumerator that yields nothing.
        auto folder = OpenAt(m_root + "/a");
        QVERIFY(folder);
        QVERIFY(QDir(m_root + "/a").removeRecursively());
        QCOMPARE(EnumeratedNames(*folder, SHCONTF_FOLDERS), QStringList());
    }

    // Opening fails for a missing path or a file. It also fails for a link when followLink is
    // false, and for a path not starting with "/".
    void cannotOpenWhatIsNoFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("followLink");
        QTest::newRow("vanished") << "/absent" << true;
        QTest::newRow("file") << "/file.txt" << true;
        QTest::newRow("link, not followed") << "/linktoa" << false;
        QTest::newRow("relative path") << "relative" << true;
    }
    void cannotOpenWhatIsNoFolder() {
        QFETCH(QString, path);
        QFETCH(bool, followLink);
        // Rows starting with "/" are placed under the temporary root. The relative row is passed
        // as it stands.
        const QString full = path.startsWith('/') ? m_root + path : path;
        QCOMPARE(FileSystemFolder::Open(EncodeFileName(full), followLink, nullptr), nullptr);
    }

    // Each name must survive listing, display, attributes and binding unchanged. The 255-byte row
    // uses 127 two-byte UTF-8 characters plus one byte.
    void namesKeepEveryCharacter_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("accents") << QString("Été à l'école");
        QTest::newRow("backslash") << QString("a\\b");
        QTest::newRow("bar") << QString("x|y|z");
        QTest::newRow("outside Latin-1") << QString("日本語 — ε ✓");
        QTest::newRow("255 bytes") << (QString(127, QChar(0xE9)) + "x");
        QTest::newRow("hidden") << QString(".config");
    }
    void namesKeepEveryCharacter() {
        QFETCH(QString, name);
        // The sous sub-folder makes the new folder report SFGAO_HASSUBFOLDER.
        QVERIFY(MakePath(m_root + "/" + name + "/sous"));
        auto folder = OpenAt(m_root);
        // Hidden entries are included so the ".config" row is listed too.
        QStringList names = EnumeratedNames(*folder, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN);
        QVERIFY(names.contains(name));
        Pidl rel = MakeItemID(ItemKind::FileSystem, EncodeFileName(name));
        QCOMPARE(folder->GetDisplayNameOf(rel, SHGDN_INFOLDER), name);
        QCOMPARE(folder->GetAttributesOf(rel, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        std::shared_ptr<ShellFolder> child = folder->BindToObject(rel);
        QVERIFY(child);
        QCOMPARE(child->Path(), m_root + "/" + name);
        FreePidl(rel);
    }

    // Paths far over 260 characters stay whole, through binding and through
    // the path of an absolute list.
    void longPaths() {
        // n2 mixes 120 two-byte UTF-8 characters with a bar and a backslash. Its bytes stay under
        // 255 while the whole path passes 500 characters.
        const QString n1 = QString(200, 'a');
        const QString n2 = QString(120, QChar(0xE8)) + "|\\";
        const QString n3 = QString(200, 'c');
        const QString deep = m_root + "/" + n1 + "/" + n2 + "/" + n3;
        QVERIFY(MakePath(deep));
        QVERIFY(deep.size() > 500);
        auto folder = OpenAt(m_root);
        Pidl rel = MakeItems({{ItemKind::FileSystem, EncodeFileName(n1)},
                              {ItemKind::FileSystem, EncodeFileName(n2)},
                              {ItemKind::FileSystem, EncodeFileName(n3)}});
        std::shared_ptr<ShellFolder> bound = folder->BindToObject(rel);
        QVERIFY(bound);
        QCOMPARE(bound->Path(), deep);
        // Joining the root's bytes with each item's name must give the same bytes as the encoded
        // deep path.
        QCOMPARE(GetNativePathFromPidl(EncodeFileName(m_root), rel), EncodeFileName(deep));
        FreePidl(rel);
    }

    // Letters compare without case, and an accent counts only after the letters. Digits are
    // compared as characters, so "dossier10" sorts before "dossier9" because '1' < '9'. Names
    // equal under those rules fall back to bytes: 'Z' (0x5A) sorts before 'z' (0x7A).
    void order_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("expected");
        QTest::newRow("case ignored") << "a"
                                      << "B" << -1;
        QTest::newRow("case ignored, reversed") << "B"
                                                << "a" << 1;
        QTest::newRow("accent inside its letter") << "é"
                                                  << "f" << -1;
        QTest::newRow("accent after the plain letter") << "e"
                                                       << "é" << -1;
        QTest::newRow("accents weigh less than letters") << "été"
                                                         << "etz" << -1;
        QTest::newRow("digits as text") << "dossier10"
                                        << "dossier9" << -1;
        QTest::newRow("same text, bytes decide") << "Zèbre"
                                                 << "zèbre" << -1;
        QTest::newRow("same name") << "même"
                                   << "même" << 0;
    }
    void order() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, expected);
        auto folder = OpenAt(m_root);
        Pidl a = MakeItemID(ItemKind::FileSystem, first.toUtf8());
        Pidl b = MakeItemID(ItemKind::FileSystem, second.toUtf8());
        const int c = folder->CompareIDs(0, a, b);
        // Only the sign of CompareIDs is checked, not its size.
        QCOMPARE(c < 0 ? -1 : (c > 0 ? 1 : 0), expected);
        FreePidl(a);
        FreePidl(b);
    }

private:
    // Owns the temporary tree. Resetting it in cleanup deletes the folder and everything under it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Live allocator blocks counted when the test started, compared again in cleanup.
    qint64 m_live = 0;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestFileSystemFolder)
#include "test_filesystemfolder.moc"
