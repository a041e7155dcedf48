/*
 * Tests the path helpers against slash-separated Unix paths: adding a final slash, taking off and
 * splitting off an extension, splitting a path into folder and name, finding a parent, picking a
 * free name in a folder, and finding the mount point a path lies on. Each pure helper is fed by a
 * _data table whose rows QFETCH hands to the matching slot. uniqueName first builds each row's
 * entries in a fresh temporary folder and then asks for a name. driveRootOf checks its answers
 * against QStorageInfo on the shared m_dir. Backslashes are plain name characters in every row.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include "common/FileNames.h"

#include "common/Paths.h"

using namespace tandemo;

class TestPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addTrailingBackslash_data();
    void addTrailingBackslash();
    void extension_data();
    void extension();
    void splitPath_data();
    void splitPath();
    void parentFolder_data();
    void parentFolder();
    void uniqueName_data();
    void uniqueName();
    void driveRootOf();

private:
    // Used only by driveRootOf; QTemporaryDir makes the folder when the test object is built and
    // removes it when the object is destroyed.
    QTemporaryDir m_dir;
};

void TestPaths::addTrailingBackslash_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // An empty path gives the root, "/", not an empty string.
    QTest::newRow("empty gives the root") << QString() << QStringLiteral("/");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("no slash") << QStringLiteral("/a/b") << QStringLiteral("/a/b/");
    QTest::newRow("has slash") << QStringLiteral("/a/b/") << QStringLiteral("/a/b/");
    // The backslash stays part of the name, so "/a\\" still gets a slash after it instead of
    // counting as already ended.
    QTest::newRow("backslash is a name character")
        << QStringLiteral("/a\\") << QStringLiteral("/a\\/");
}

void TestPaths::addTrailingBackslash() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(AddTrailingBackslash(path), expected);
}

void TestPaths::extension_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("withoutExtension");
    // GetExtension takes everything from the last dot to the end, and RemoveExtension takes
    // everything before it; in every row here the two results join back into the input, as ".gz"
    // after "archive.tar" does.
    QTest::newRow("double extension") << QStringLiteral("archive.tar.gz") << QStringLiteral(".gz")
                                      << QStringLiteral("archive.tar");
    QTest::newRow("no dot") << QStringLiteral("README") << QString() << QStringLiteral("README");
    // The last dot is looked for in the whole text, not only in the last name, so "/a.b/c" splits
    // into "/a" and ".b/c".
    QTest::newRow("dot in a folder name counts")
        << QStringLiteral("/a.b/c") << QStringLiteral(".b/c") << QStringLiteral("/a");
    // A leading dot is not special: all of ".bashrc" is extension, and nothing is left without it.
    QTest::newRow("dot name") << QStringLiteral(".bashrc") << QStringLiteral(".bashrc")
                              << QString();
    QTest::newRow("final dot") << QStringLiteral("x.") << QStringLiteral(".")
                               << QStringLiteral("x");
    QTest::newRow("accented") << QStringLiteral("/d/Été.TXT") << QStringLiteral(".TXT")
                              << QStringLiteral("/d/Été");
}

void TestPaths::extension() {
    QFETCH(QString, text);
    QFETCH(QString, extension);
    QFETCH(QString, withoutExtension);
    QCOMPARE(GetExtension(text), extension);
    QCOMPARE(RemoveExtension(text), withoutExtension);
}

void TestPaths::splitPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // The folder part keeps its final slash and the name is whatever follows the last "/", so
    // folder plus name gives the path back; with no slash the folder is empty, and a path ending
    // in "/" has an empty name.
    QTest::newRow("file") << QStringLiteral("/a/b.txt") << QStringLiteral("/a/")
                          << QStringLiteral("b.txt");
    QTest::newRow("bare name") << QStringLiteral("name") << QString() << QStringLiteral("name");
    QTest::newRow("trailing slash")
        << QStringLiteral("/a/b/") << QStringLiteral("/a/b/") << QString();
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/") << QString();
    QTest::newRow("backslash is not a separator")
        << QStringLiteral("/d/a\\b") << QStringLiteral("/d/") << QStringLiteral("a\\b");
}

void TestPaths::splitPath() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    const PathParts parts = SplitPath(path);
    QCOMPARE(parts.folder, folder);
    QCOMPARE(parts.name, name);
}

void TestPaths::parentFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("two levels") << QStringLiteral("/a/b") << QStringLiteral("/a");
    // Cutting the last name from "/a" would leave nothing, so the root "/" is returned, and the
    // root itself stays "/".
    QTest::newRow("one level") << QStringLiteral("/a") << QStringLiteral("/");
    QTest::newRow("root stays") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("trailing slash dropped first")
        << QStringLiteral("/a/b/") << QStringLiteral("/a");
    QTest::newRow("one level, trailing slash") << QStringLiteral("/a/") << QStringLiteral("/");
    // The trailing slashes go first, then the last name, then the slashes before it: "/a//b//"
    // loses "//", then "b", then "//", and gives "/a".
    QTest::newRow("doubled slashes") << QStringLiteral("/a//b//") << QStringLiteral("/a");
    QTest::newRow("backslash is a name character")
        << QStringLiteral("/x/a\\b") << QStringLiteral("/x");
    // With no slash there is no folder to climb to, so the text comes back as it was given.
    QTest::newRow("bare name comes back unchanged")
        << QStringLiteral("name") << QStringLiteral("name");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestPaths::parentFolder() {
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(ParentFolder(path), parent);
}

void TestPaths::uniqueName_data() {
    QTest::addColumn<QStringList>("existing");  // "d:" prefix makes a folder, "l:" a dangling link
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    // UniqueName returns the name itself when it is free; otherwise it tries "(2)", "(3)" and so
    // on, placed before the extension, and a file, a folder or a dangling link all count as taken.
    QTest::newRow("free") << QStringList() << QStringLiteral("NouveauDossier") << QString()
                          << QStringLiteral("NouveauDossier");
    QTest::newRow("taken by a folder")
        << QStringList{QStringLiteral("d:NouveauDossier")} << QStringLiteral("NouveauDossier")
        << QString() << QStringLiteral("NouveauDossier(2)");
    QTest::newRow("two taken") << QStringList{QStringLiteral("d:NouveauDossier"),
                                              QStringLiteral("d:NouveauDossier(2)")}
                               << QStringLiteral("NouveauDossier") << QString()
                               << QStringLiteral("NouveauDossier(3)");
    QTest::newRow("with extension")
        << QStringList{QStringLiteral("NouveauDocumentTexte.txt")}
        << QStringLiteral("NouveauDocumentTexte") << QStringLiteral(".txt")
        << QStringLiteral("NouveauDocumentTexte(2).txt");
    QTest::newRow("a folder blocks a file name")
        << QStringList{QStringLiteral("d:Rapport.txt")} << QStringLiteral("Rapport")
        << QStringLiteral(".txt") << QStringLiteral("Rapport(2).txt");
    // Names are compared without letter case, so NOUVEAUDOSSIER takes the plain name and
    // nouveaudossier(2) takes "(2)", leaving "(3)".
    QTest::newRow("other letter case is taken too")
        << QStringList{QStringLiteral("NOUVEAUDOSSIER"), QStringLiteral("nouveaudossier(2)")}
        << QStringLiteral("NouveauDossier") << QString() << QStringLiteral("NouveauDossier(3)");
    // Case folding covers accented letters too: ÉTÉ.txt blocks été.txt.
    QTest::newRow("accented, other case")
        << QStringList{QStringLiteral("ÉTÉ.txt")} << QStringLiteral("été") << QStringLiteral(".txt")
        << QStringLiteral("été(2).txt");
    QTest::newRow("a dangling link takes its name")
        << QStringList{QStringLiteral("l:Lien")} << QStringLiteral("Lien") << QString()
        << QStringLiteral("Lien(2)");
    // Numbering starts only once the plain name is taken, so an existing x(2) does not matter
    // while x is free.
    QTest::newRow("a gap is not filled before the name itself")
        << QStringList{QStringLiteral("x(2)")} << QStringLiteral("x") << QString()
        << QStringLiteral("x");
}

void TestPaths::uniqueName() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    // A fresh folder for each row keeps one row's entries from taking another row's names.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder ends in "/", so both the argument and the expected result are plain joins of
    // folder and name.
    const QString folder = dir.path() + QLatin1Char('/');
    for (const QString& entry : existing) {
        if (entry.startsWith(QLatin1String("d:"))) {
            QVERIFY(QDir().mkdir(folder + entry.mid(2)));
        } else if (entry.startsWith(QLatin1String("l:"))) {
            // The target does not exist, so this row passes only if the link counts as taken by
            // its own entry, not by what it points to.
            QVERIFY(::symlink("/nonexistent-target", EncodeFileName(folder + entry.mid(2))) == 0);
        } else {
            QFile file(folder + entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    QCOMPARE(UniqueName(folder + name, extension), folder + expected);
}

void TestPaths::driveRootOf() {
    QVERIFY(m_dir.isValid());
    QCOMPARE(DriveRootOf(QStringLiteral("/")), QStringLiteral("/"));
    const QString root = QStorageInfo(m_dir.path()).rootPath();
    QVERIFY(!root.isEmpty());
    QCOMPARE(DriveRootOf(m_dir.path()), root);
    // A path that does not exist yet belongs to the volume of its nearest folder.
    QCOMPARE(DriveRootOf(m_dir.path() + QStringLiteral("/new/deeper/file.txt")), root);
    // An empty path gives an empty root.
    QCOMPARE(DriveRootOf(QString()), QString());
    // A folder whose name is not UTF-8 is on its parent's volume.
    const QByteArray odd = EncodeFileName(m_dir.path()) + "/caf\xe9";
    // A folder of that name that already exists is accepted as well.
    QVERIFY(::mkdir(odd.constData(), 0755) == 0 || errno == EEXIST);
    QCOMPARE(DriveRootOf(DecodeFileName(odd) + QStringLiteral("/x.txt")), root);
    QCOMPARE(DriveRootOf(DecodeFileName(odd)), root);
    ::rmdir(odd.constData());
    // Another mounted volume gives its own mount point.
    if (QStorageInfo(QStringLiteral("/proc")).rootPath() == QLatin1String("/proc")) {
        QCOMPARE(DriveRootOf(QStringLiteral("/proc/self/status")), QStringLiteral("/proc"));
    }
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
