// The find, the replace with its backups and the saved list on files deeper
// than PATH_MAX (25 levels of 200-character names, about 5,000 bytes).
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

#include "ToolsFixture.h"
#include "support/DeepTree.h"
#include "tools/ListFileWriter.h"
#include "tools/ReplaceInFiles.h"
#include "tools/TextSearch.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// The marks a row carries after a find in check mode, which the replace uses to pick its files.
constexpr qint32 kCheckedFound = rdChecked | rdFound;

// The deep folder below the fixture's folder, with its path relative to it.
struct Deep {
    QByteArray folder;
    QByteArray relative;
};

Deep MakeDeep(ToolsFixture& f) {
    Deep deep;
    deep.folder = MakeDeepFolder(f.dir.path());
    // The relative path is the deep folder with the fixture path and its "/" cut off, in encoded
    // bytes so the count matches the byte length.
    deep.relative = deep.folder.mid(EncodeFileName(f.dir.path()).size() + 1);
    return deep;
}

// Links `name` to `target` in the deep folder `folder`.
bool DeepSymlink(const QByteArray& folder, const char* target, const char* name) {
    const int fd = OpenFolderByParts(folder);
    // symlinkat takes the name relative to the open folder descriptor, so the long path is never
    // passed as a whole; a failed open makes the result false.
    const bool made = fd >= 0 && ::symlinkat(target, fd, name) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return made;
}

// Removes the deep tree when a test ends, however it ends.
struct TreeGuard {
    QString path;
    // RemoveTree runs on the fixture folder.
    ~TreeGuard() { RemoveTree(path); }
};

bool DeepHardLink(const QByteArray& folder, const char* existing, const char* name) {
    const int fd = OpenFolderByParts(folder);
    // A second name for the same file makes its link count two.
    const bool made = fd >= 0 && ::linkat(fd, existing, fd, name, 0) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return made;
}

}  // namespace

class TestToolsDeep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsTextInADeepFile() {
        ToolsFixture f;
        // The guard is made before the tree, so the removal runs even when a QVERIFY returns
        // early.
        const TreeGuard guard{f.dir.path()};
        const Deep deep = MakeDeep(f);
        // The folder path must really be longer than PATH_MAX for the test to mean anything.
        QVERIFY(deep.folder.size() > PATH_MAX);
        QVERIFY(WriteDeepFile(deep.folder, "a.txt", "le Total"));
        QVERIFY(WriteDeepFile(deep.folder, "b.txt", "rien"));
        const QString folder = DecodeFileName(deep.folder + '/');
        FillGrid(f.grid, {{folder + "a.txt"}, {folder + "b.txt"}});
        int checked = 0;
        const TextSearchResult r =
            ViewFilesContaining(f.grid, {"total"}, false, checked, f.hooks, f.errors, f.files);
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(r.found, 0);
        ViewFilesContaining(f.grid, {"Total"}, true, checked, f.hooks, f.errors, f.files);
        QCOMPARE(f.errors, QStringList());
        // In check mode the found file is checked and found, and the other row gets no marks.
        QCOMPARE(f.grid.RowData(1), kCheckedFound);
        QCOMPARE(f.grid.RowData(2), 0);
    }

    // A file with one name (linked backup), one with two (written backup)
    // and a link beside its target, all deep; the backups are deeper still.
    void replacesAndBacksUpDeepFiles() {
        ToolsFixture f;
        const TreeGuard guard{f.dir.path()};
        const Deep deep = MakeDeep(f);
        QVERIFY(WriteDeepFile(deep.folder, "seul.txt", "abc"));
        QVERIFY(WriteDeepFile(deep.folder, "deux.txt", "abc abc"));
        QVERIFY(DeepHardLink(deep.folder, "deux.txt", "autre.txt"));
        QVERIFY(WriteDeepFile(deep.folder, "cible.txt", "abc"));
        QVERIFY(DeepSymlink(deep.folder, "cible.txt", "lien.txt"));
        const QString folder = DecodeFileName(deep.folder + '/');
        FillGrid(f.grid, {{folder + "seul.txt", kCheckedFound},
                          {folder + "deux.txt", kCheckedFound},
                          {folder + "lien.txt", kCheckedFound}});
        const ReplaceResult r =
            ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                           &f.fakes.questions, f.errors, f.files);
        QCOMPARE(f.errors, QStringList());
        // No question was asked for any of the three files.
        QVERIFY(f.fakes.questions.asked.empty());
        QCOMPARE(r.rewritten, 3);
        QCOMPARE(ReadDeepFile(deep.folder, "seul.txt"), QByteArray("aBc"));
        QCOMPARE(ReadDeepFile(deep.folder, "deux.txt"), QByteArray("aBc aBc"));
        // autre.txt keeps the old text: after the replace, deux.txt and autre.txt no longer share
        // their content.
        QCOMPARE(ReadDeepFile(deep.folder, "autre.txt"), QByteArray("abc abc"));
        // The replace through lien.txt changes cible.txt, the file the link points to.
        QCOMPARE(ReadDeepFile(deep.folder, "cible.txt"), QByteArray("aBc"));
        // The backups sit under Sauvegarde0 in the fixture folder, with the same relative path as
        // the deep folder.
        const QByteArray backups = EncodeFileName(f.Path("Sauvegarde0/")) + deep.relative;
        QCOMPARE(ReadDeepFile(backups, "seul.txt"), QByteArray("abc"));
        QCOMPARE(ReadDeepFile(backups, "deux.txt"), QByteArray("abc abc"));
        // The backup is saved under the link's name and holds the target's old content.
        QCOMPARE(ReadDeepFile(backups, "lien.txt"), QByteArray("abc"));
    }

    // The list is written into a deep folder, also through a link there.
    void savesTheListInADeepFolder() {
        ToolsFixture f;
        const TreeGuard guard{f.dir.path()};
        const Deep deep = MakeDeep(f);
        const QString folder = DecodeFileName(deep.folder + '/');
        FillGrid(f.grid, {{folder + "a.txt"}, {folder + "b.txt"}});
        const QByteArray expected =
            EncodeFileName(folder) + "a.txt\r\n" + EncodeFileName(folder) + "b.txt\r\n";
        const ListWriteResult written =
            EnregistrerListe(f.grid, folder + "liste.txt", false, {}, {});
        QCOMPARE(written.error, 0);
        QCOMPARE(ReadDeepFile(deep.folder, "liste.txt"), expected);
        QVERIFY(DeepSymlink(deep.folder, "liste.txt", "lien.txt"));
        FillGrid(f.grid, {{folder + "c.txt"}});
        // Saving through lien.txt replaces the content of liste.txt, and lien.txt is still a
        // symbolic link afterwards, as checked below.
        QCOMPARE(EnregistrerListe(f.grid, folder + "lien.txt", false, {}, {}).error, 0);
        QCOMPARE(ReadDeepFile(deep.folder, "liste.txt"), EncodeFileName(folder) + "c.txt\r\n");
        struct stat st;
        const int fd = OpenFolderByParts(deep.folder);
        QVERIFY(::fstatat(fd, "lien.txt", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode));
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestToolsDeep)
#include "test_toolsdeep.moc"
