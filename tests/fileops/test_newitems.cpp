// The items that "Nouveau" creates: their free names, the text file that is
// never truncated, the shortcut beside its target, and the row appended.
#include <QTemporaryDir>
#include <QtTest>

#include "EditsFixture.h"
#include "fileops/NewItems.h"
#include "fileops/ShellLinkFile.h"

using namespace tandemo;
using namespace tandemo::test;

// Calls the creation functions directly on temporary folders, without panes. Each returns a
// NewItem whose path names what was made and whose error is 0 on success or an errno value such as
// ENOENT.
class TestNewItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The folder may be given with or without a trailing slash and the result is the same. Free
    // names go base, then (2), (3) and so on.
    void folderNames() {
        QTemporaryDir tmp;
        const QString d = tmp.path();  // without its trailing "/"
        QCOMPARE(CreateNewFolder(d).path, d + "/NouveauDossier");
        QCOMPARE(CreateNewFolder(d + "/").path, d + "/NouveauDossier(2)");
        // A plain file named nouveaudossier(3) blocks the folder name NouveauDossier(3), so the
        // check ignores case and the kind of entry, and the third call skips to (4).
        MakeFile(d + "/nouveaudossier(3)");  // taken, ignoring letter case
        const NewItem third = CreateNewFolder(d);
        QCOMPARE(third.error, 0);
        QCOMPARE(third.path, d + "/NouveauDossier(4)");
        QVERIFY(QFileInfo(third.path).isDir());
    }

    // The text file is made empty. A folder bearing a candidate name counts as taken just as a
    // file would.
    void textFileNames() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        QCOMPARE(CreateNewTextFile(d).path, d + "NouveauDocumentTexte.txt");
        QVERIFY(QDir().mkdir(d + "NouveauDocumentTexte(2).txt"));  // a folder takes the name
        const NewItem next = CreateNewTextFile(d);
        QCOMPARE(next.path, d + "NouveauDocumentTexte(3).txt");
        QVERIFY(QFileInfo(next.path).isFile());
        QCOMPARE(QFileInfo(next.path).size(), 0);
    }

    // The only way a name can be taken after it was found free is a race;
    // a dangling link in its place stands for it here: the file is not
    // created through it.
    void textFileNeverThroughALinkOrOverAFile() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "keep.txt", "data");
        // The dangling link has the first candidate's name, so that name is taken even though the
        // link's target does not exist.
        QCOMPARE(
            ::symlink("elsewhere.txt", EncodeFileName(d + "NouveauDocumentTexte.txt").constData()),
            0);
        const NewItem item = CreateNewTextFile(d);
        QCOMPARE(item.path, d + "NouveauDocumentTexte(2).txt");
        // elsewhere.txt is still absent, so nothing was created through the link.
        QVERIFY(!Exists(d + "elsewhere.txt"));
        // keep.txt keeps its bytes, so no existing file was opened or truncated.
        QCOMPARE(Contents(d + "keep.txt"), QByteArray("data"));
    }

    // A missing folder gives ENOENT for both kinds. So do a relative path and an empty path, and
    // nothing is made in the current directory.
    void failures() {
        QTemporaryDir tmp;
        const QString gone = tmp.path() + "/gone";
        QCOMPARE(CreateNewFolder(gone).error, ENOENT);
        QCOMPARE(CreateNewTextFile(gone).error, ENOENT);
        // A path that is not absolute is never taken from the current folder.
        QCOMPARE(CreateNewFolder("relative").error, ENOENT);
        QCOMPARE(CreateNewTextFile("").error, ENOENT);
        QVERIFY(!Exists(QDir::currentPath() + "/relative"));
        // The failure message is built from the kind and the path alone, whether or not that path
        // exists.
        QCOMPARE(NewItemFailureText(NewItemKind::Folder, "/x/NouveauDossier"),
                 QStringLiteral("Oups...\n\nImpossible de créer le dossier :\n/x/NouveauDossier\n\n"
                                "Il est possible que le dossier n'existe plus\n"
                                "ou qu'il soit protégé en écriture"));
    }

    // Each row makes target inside folder, with the existing names beside it, then names the
    // expected link and the working directory the shortcut records.
    void shortcutNames_data() {
        QTest::addColumn<QString>("folder");  // below the temporary folder
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("workingDirectory");
        // A file target loses its extension: prog.exe gives prog.lnk, and the working directory is
        // the folder plus prog.
        QTest::newRow("file") << "d"
                              << "prog.exe" << false << QStringList() << "prog.lnk"
                              << "prog";
        QTest::newRow("file, taken")
            << "d"
            << "prog.exe" << false << QStringList{"prog.lnk"} << "prog(2).lnk"
            << "prog";
        // A folder target keeps its whole name, dots included, so v1.2 gives v1.2.lnk.
        QTest::newRow("folder") << "d"
                                << "Docs" << true << QStringList() << "Docs.lnk"
                                << "Docs";
        QTest::newRow("folder with a dot") << "d"
                                           << "v1.2" << true << QStringList() << "v1.2.lnk"
                                           << "v1.2";
        // The target x.lnk already takes the name x.lnk, so its shortcut becomes x(2).lnk.
        QTest::newRow("shortcut") << "d"
                                  << "x.lnk" << false << QStringList() << "x(2).lnk"
                                  << "x";
        // Dots in the containing folder's name are not read as an extension of README.
        QTest::newRow("dotted folder, no dot in the name")
            << "a.b"
            << "README" << false << QStringList() << "README.lnk"
            << "README";
        QTest::newRow("accents and spaces") << "Mes é"
                                            << "Été à.txt" << false << QStringList() << "Été à.lnk"
                                            << "Été à";
    }
    void shortcutNames() {
        QFETCH(QString, folder);
        QFETCH(QString, target);
        QFETCH(bool, isFolder);
        QFETCH(QStringList, existing);
        QFETCH(QString, link);
        QFETCH(QString, workingDirectory);
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/" + folder + "/";
        QVERIFY(QDir().mkpath(d));
        if (isFolder)
            QVERIFY(QDir().mkpath(d + target));
        else
            MakeFile(d + target, "t");
        for (const QString& e : existing)
            MakeFile(d + e, "other");
        const NewItem item = CreateShortcut(d + target, isFolder);
        QCOMPARE(item.error, 0);
        QCOMPARE(item.path, d + link);
        // Reading the link back gives the full target path as both target and icon location, show
        // command 1, no hot key and no description.
        const std::optional<ShellLink> read = ReadLinkFile(item.path);
        QVERIFY(read);
        QCOMPARE(read->target, d + target);
        QCOMPARE(read->iconLocation, d + target);
        QCOMPARE(read->workingDirectory, d + workingDirectory);
        QCOMPARE(read->showCommand, 1u);
        QCOMPARE(read->hotKey, quint16(0));
        QCOMPARE(read->description, QString());
        // Files already holding the taken names keep their contents, so the shortcut was never
        // written over one.
        for (const QString& e : existing)
            QCOMPARE(Contents(d + e), QByteArray("other"));
    }

    // Runs on an empty listing and on one of three files, since the row numbers depend on how many
    // item rows came first.
    void appendItemRow_data() {
        QTest::addColumn<int>("files");  // listed before
        QTest::newRow("empty listing") << 0;
        QTest::newRow("three rows") << 3;
    }
    void appendItemRow() {
        QFETCH(int, files);
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        for (int i = 0; i < files; ++i)
            MakeFile(d + QString("f%1.txt").arg(i), "12");
        GridModel grid;
        ListFolder(grid, d);
        // Row 0's RowData holds the item count. The grid has count plus two rows: row 0 and a
        // trailing empty row.
        QCOMPARE(grid.RowData(0), files);
        const NewItem folder = CreateNewFolder(d);
        // The item takes the old trailing row, count plus one, and a new empty row follows it.
        // With three files the folder goes to row 4, the count becomes 4 and Rows becomes 6.
        const int r = AppendItemRow(grid, folder.path, true);
        QCOMPARE(r, files + 1);
        QCOMPARE(grid.RowData(0), files + 1);
        QCOMPARE(grid.Rows(), files + 3);
        QCOMPARE(grid.TextMatrix(r, colName), QStringLiteral("NouveauDossier"));
        QCOMPARE(grid.TextMatrix(r, colFolder), d);
        QCOMPARE(grid.TextMatrix(r, colSize), QStringLiteral("0"));
        // A folder shows size 0, attributes D___ and rdDirectory as row data. The plain file below
        // shows ____ and row data 0.
        QCOMPARE(grid.TextMatrix(r, colAttr), QStringLiteral("D___"));
        QCOMPARE(grid.RowData(r), qint32(rdDirectory));
        QVERIFY(!grid.TextMatrix(r, colDate).isEmpty());
        QCOMPARE(grid.TextMatrix(r + 1, colName), QString());  // the new trailing row

        MakeFile(d + "data.bin", "12345");
        // A second append takes the next row, files plus 2, and shows the real size of 5 bytes.
        const int f = AppendItemRow(grid, d + "data.bin", false);
        QCOMPARE(f, files + 2);
        QCOMPARE(grid.TextMatrix(f, colSize), QStringLiteral("5"));
        QCOMPARE(grid.TextMatrix(f, colAttr), QStringLiteral("____"));
        QCOMPARE(grid.RowData(f), 0);
        QCOMPARE(grid.RowData(0), files + 2);
    }
};

QTEST_GUILESS_MAIN(TestNewItems)
#include "test_newitems.moc"
