#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/FileHandles.h"
#include "support/FileChecks.h"

using namespace tandemo;
using namespace tandemo::test;

class TestFileHandles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileRefusesWhatStandsThere_data();
    void newFileRefusesWhatStandsThere();
    void newFileNotKeptIsRemoved();
    void keptNewFileStays();
    void temporaryFileRenamedOverTarget();
};

void TestFileHandles::newFileRefusesWhatStandsThere_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << "file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a file") << "link";
}

void TestFileHandles::newFileRefusesWhatStandsThere() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("x");
    const QString other = dir.filePath("other");
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    if (kind == "file") {
        QVERIFY(QFile::copy(other, path));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("x"));
    } else {
        const QString to = kind == "link" ? other : dir.filePath("nowhere");
        QCOMPARE(::symlink(to.toUtf8().constData(), path.toUtf8().constData()), 0);
    }
    {
        NewFile file;
        QCOMPARE(file.Create(path.toUtf8(), 0600), EEXIST);
        QVERIFY(!file.IsOpen());
    }
    // What stood there is still there, and what a link leads to is untouched.
    struct stat st;
    QCOMPARE(::lstat(path.toUtf8().constData(), &st), 0);
    QCOMPARE(ReadAll(other), QByteArray("keep"));
    QVERIFY(!QFile::exists(dir.filePath("nowhere")));
}

void TestFileHandles::newFileNotKeptIsRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath("new");
    {
        NewFile file;
        QCOMPARE(file.Create(path.toUtf8(), 0600), 0);
        QCOMPARE(file.Write("half"), 0);
        QVERIFY(QFile::exists(path));
    }
    QVERIFY(Entries(dir.path()).isEmpty());
}

void TestFileHandles::keptNewFileStays() {
    QTemporaryDir dir;
    const QString path = dir.filePath("new");
    {
        NewFile file;
        QCOMPARE(file.Create(path.toUtf8(), 0600), 0);
        QCOMPARE(file.Write(QByteArray(100000, 'a')), 0);
        QCOMPARE(file.Close(), 0);
        file.Keep();
    }
    QCOMPARE(ReadAll(path), QByteArray(100000, 'a'));
}

void TestFileHandles::temporaryFileRenamedOverTarget() {
    QTemporaryDir dir;
    const QString target = dir.filePath("target");
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    {
        NewFile temp;
        QCOMPARE(temp.CreateTemporary(dir.path().toUtf8(), 0600), 0);
        QVERIFY(temp.Path().startsWith(dir.path().toUtf8() + "/.tandemo-tmp-"));
        QCOMPARE(temp.Write("new"), 0);
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(temp.RenameOver(target.toUtf8()), 0);
    }
    QCOMPARE(ReadAll(target), QByteArray("new"));
    QCOMPARE(Entries(dir.path()), QStringList{"target"});
}

QTEST_GUILESS_MAIN(TestFileHandles)
#include "test_filehandles.moc"
