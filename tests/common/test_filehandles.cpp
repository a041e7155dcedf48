#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "common/DirReader.h"
#include "common/FileHandles.h"
#include "common/HiddenLeftovers.h"
#include "support/DeepTree.h"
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
    void publishedFile_data();
    void publishedFile();
    void killedBeforePublishLeavesNothing();
    void deepFolder();
    void leftoversSweptOncePerFolder();
    void leftoverTooYoungGoesOnceOfAge();
    void cleanup() { HiddenLeftovers::ResetForTests(); }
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

void TestFileHandles::publishedFile_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("result");
    QTest::newRow("unnamed, new name") << false << false << false << 0;
    QTest::newRow("unnamed, over the old file") << false << true << true << 0;
    QTest::newRow("unnamed, in place of nothing") << false << true << false << 0;
    QTest::newRow("unnamed, never over a file") << false << false << true << int(EEXIST);
    QTest::newRow("hidden, new name") << true << false << false << 0;
    QTest::newRow("hidden, over the old file") << true << true << true << 0;
    QTest::newRow("hidden, never over a file") << true << false << true << int(EEXIST);
}

// The content gets its name only once whole; until then nothing shows in the
// folder (an unnamed file) or only a hidden name, and a refused name leaves
// the old file and no other.
void TestFileHandles::publishedFile() {
    QFETCH(bool, hidden);
    QFETCH(bool, replace);
    QFETCH(bool, targetExists);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString target = dir.filePath("target");
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    {
        NewFile temp;
        const QByteArray folder = dir.path().toUtf8();
        QCOMPARE(hidden ? temp.CreateHidden(folder, 0600) : temp.CreateTemporary(folder, 0600), 0);
        QCOMPARE(temp.Write("new"), 0);
        const QStringList during = Entries(dir.path());
        if (hidden) {
            QVERIFY(temp.Path().startsWith(folder + "/.tandemo-tmp-"));
            QCOMPARE(during.size(), targetExists ? 2 : 1);
        } else {
            QVERIFY(temp.Path().isEmpty());
            QCOMPARE(during, targetExists ? QStringList{"target"} : QStringList{});
        }
        QCOMPARE(temp.Publish(target.toUtf8(), replace), result);
        QVERIFY(!temp.IsOpen());
    }
    const QByteArray expected = result == 0 ? "new" : targetExists ? "old" : "<unreadable>";
    QCOMPARE(ReadAll(target), expected);
    QCOMPARE(Entries(dir.path()),
             (result == 0 || targetExists) ? QStringList{"target"} : QStringList{});
}

// A killed program leaves nothing of an unnamed file that it had not
// published: the child writes half of it and is killed.
void TestFileHandles::killedBeforePublishLeavesNothing() {
    QTemporaryDir dir;
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        NewFile temp;
        if (temp.CreateTemporary(dir.path().toUtf8(), 0600) == 0 &&
            temp.Write(QByteArray(1 << 20, 'x')) == 0) {
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "r", 1);
        }
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    QCOMPARE(Entries(dir.path()), QStringList{});
}

// Every step of a file reaches a folder deeper than PATH_MAX.
void TestFileHandles::deepFolder() {
    QTemporaryDir dir;
    const QByteArray deep = MakeDeepFolder(dir.path());
    QVERIFY(deep.size() > PATH_MAX);
    {
        NewFile file;
        QCOMPARE(file.Create(deep + "/made", 0600), 0);
        QCOMPARE(file.Write("made"), 0);
        QCOMPARE(file.Close(), 0);
        file.Keep();
    }
    for (const bool hidden : {false, true}) {
        NewFile temp;
        QCOMPARE(hidden ? temp.CreateHidden(deep, 0600) : temp.CreateTemporary(deep, 0600), 0);
        QCOMPARE(temp.Write(hidden ? "hidden" : "unnamed"), 0);
        QCOMPARE(temp.Publish(deep + "/made", true), 0);
    }
    QCOMPARE(ReadDeepFile(deep, "made"), QByteArray("hidden"));
    {
        NewFile discarded;
        QCOMPARE(discarded.CreateHidden(deep, 0600), 0);
    }
    DirReader reader(deep);
    QVERIFY(reader.Next());
    QCOMPARE(QByteArray(reader.Name()), QByteArray("made"));
    QVERIFY(!reader.Next());
    QVERIFY(RemoveTree(dir.path()));
}

// A hidden item of ours that a killed run left (kept here instead of being
// renamed) goes with the next new file of the folder, past the minimum age;
// a folder is swept once, not at every new file.
void TestFileHandles::leftoversSweptOncePerFolder() {
    QTemporaryDir dir;
    const QByteArray folder = dir.path().toUtf8();
    auto leftover = [&] {
        NewFile file;
        QCOMPARE(file.CreateHidden(folder, 0600), 0);
        file.Keep();
    };
    auto newFile = [&] {
        NewFile file;
        QCOMPARE(file.CreateTemporary(folder, 0600), 0);
    };
    leftover();
    QCOMPARE(Entries(dir.path()).size(), 1);
    HiddenLeftovers::ResetForTests(0);
    newFile();
    QCOMPARE(Entries(dir.path()), QStringList{});
    leftover();
    newFile();  // swept a moment ago: not again
    QCOMPARE(Entries(dir.path()).size(), 1);
    HiddenLeftovers::ResetForTests(0);
    newFile();
    QCOMPARE(Entries(dir.path()), QStringList{});
}

// A leftover too young to go at a sweep (another run may be about to rename
// it) goes with the first new file of the folder once it is of age, even
// when the folder was swept less than a minute before: the next sweep comes
// when the youngest leftover left there comes of age.
void TestFileHandles::leftoverTooYoungGoesOnceOfAge() {
    QTemporaryDir dir;
    const QByteArray folder = dir.path().toUtf8();
    {
        // Left by another run, killed.
        NewFile file;
        QCOMPARE(file.CreateHidden(folder, 0600), 0);
        file.Keep();
    }
    // This process has not swept here yet; of age past one second, not a
    // minute.
    HiddenLeftovers::ResetForTests(1);
    auto newFile = [&] {
        NewFile file;
        QCOMPARE(file.CreateTemporary(folder, 0600), 0);
    };
    newFile();
    QCOMPARE(Entries(dir.path()).size(), 1);  // young: left alone
    QTRY_COMPARE_WITH_TIMEOUT((newFile(), Entries(dir.path())), QStringList{}, 4000);
}

QTEST_GUILESS_MAIN(TestFileHandles)
#include "test_filehandles.moc"
