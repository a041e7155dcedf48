// What the sweep of a folder's hidden leftovers removes: only the program's
// own items, told by the mark they carry for the very name they stand at,
// never another program's or a user's file of that name's form, nor a fifo,
// socket, device or folder; where the file system holds no user attributes,
// the name alone tells.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "common/FileHandles.h"
#include "common/HiddenLeftovers.h"
#include "support/FileChecks.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// A hidden file of ours that a killed run left: made as the program makes
// them, then neither published nor removed.
QString OurLeftover(const QString& folder) {
    NewFile file;
    if (file.CreateHidden(QFile::encodeName(folder), 0600) != 0 || file.Write("ours") != 0) {
        return {};
    }
    const QString path = QFile::decodeName(file.Path());
    file.Keep();
    return path;
}

// Whether the file system of `folder` holds user attributes.
bool HoldsUserAttributes(const QString& folder) {
    const QString probe = folder + QStringLiteral("/probe");
    if (!WriteBytes(probe, "")) {
        return false;
    }
    const bool holds =
        ::setxattr(QFile::encodeName(probe).constData(), "user.probe", "1", 1, 0) == 0;
    QFile::remove(probe);
    return holds;
}

}  // namespace

class TestHiddenLeftovers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { HiddenLeftovers::ResetForTests(); }

    // Of all the items of the name's form, only the program's own file (and
    // a link, which holds no attribute and no data) go; another program's
    // file at such a name, a file that carries a mark naming another name,
    // a fifo, a socket and a folder stay.
    void onlyTheProgramsOwnItemsGo() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!HoldsUserAttributes(dir.path())) {
            QSKIP("no user attributes on this file system");
        }
        const QString ours = OurLeftover(dir.path());
        QVERIFY(!ours.isEmpty());
        QVERIFY(WriteBytes(dir.filePath(".tandemo-tmp-users0wn"), "a user's own file"));
        // Marked for a name it no longer stands at (a file of ours that
        // another program renamed here): not ours at this name.
        const QString moved = dir.filePath(".tandemo-tmp-m0ved");
        QVERIFY(WriteBytes(moved, "moved"));
        QCOMPARE(::setxattr(QFile::encodeName(moved).constData(), HiddenLeftovers::kMarkAttribute,
                            ".tandemo-tmp-other", 18, 0),
                 0);
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(".tandemo-tmp-fifo")).constData(), 0600),
                 0);
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(sock >= 0);
        struct sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(dir.filePath(".tandemo-tmp-sock"));
        if (socketPath.size() < qsizetype(sizeof address.sun_path)) {
            std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
            QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        }
        ::close(sock);
        QVERIFY(QDir(dir.path()).mkdir(".tandemo-tmp-folder"));
        QCOMPARE(
            ::symlink("nowhere", QFile::encodeName(dir.filePath(".tandemo-tmp-link")).constData()),
            0);
        QStringList kept = {".tandemo-tmp-fifo", ".tandemo-tmp-folder", ".tandemo-tmp-m0ved",
                            ".tandemo-tmp-users0wn"};
        if (socketPath.size() < qsizetype(sizeof address.sun_path)) {
            kept << ".tandemo-tmp-sock";
        }
        kept.sort();
        // Young: left alone, ours too.
        QCOMPARE(HiddenLeftovers::Sweep(QFile::encodeName(dir.path())), 0);
        QCOMPARE(HiddenTemporaryItems(dir.path()).size(), kept.size() + 2);
        HiddenLeftovers::ResetForTests(0);  // of age at once: the test cannot wait a minute
        QCOMPARE(HiddenLeftovers::Sweep(QFile::encodeName(dir.path())), 2);
        QCOMPARE(HiddenTemporaryItems(dir.path()), kept);
        QCOMPARE(ReadAll(dir.filePath(".tandemo-tmp-users0wn")), QByteArray("a user's own file"));
    }

    // The mark names the name the file is given: a new content of ours that
    // took a file's place keeps no mark there, and a hidden file published
    // under its name loses it.
    void aPublishedFileLosesItsMark_data() {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed, over a file") << true;
        QTest::newRow("hidden, over a file") << false;
    }
    void aPublishedFileLosesItsMark() {
        QFETCH(bool, unnamed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!HoldsUserAttributes(dir.path())) {
            QSKIP("no user attributes on this file system");
        }
        const QByteArray folder = QFile::encodeName(dir.path());
        const QString target = dir.filePath("liste.txt");
        QVERIFY(WriteBytes(target, "old"));
        NewFile file;
        QCOMPARE(unnamed ? file.CreateTemporary(folder, 0600) : file.CreateHidden(folder, 0600), 0);
        QCOMPARE(file.Write("new"), 0);
        QCOMPARE(file.Publish(QFile::encodeName(target), true), 0);
        QCOMPARE(ReadAll(target), QByteArray("new"));
        char value[64];
        QCOMPARE(::getxattr(QFile::encodeName(target).constData(), HiddenLeftovers::kMarkAttribute,
                            value, sizeof value),
                 ssize_t(-1));
        QCOMPARE(HiddenTemporaryItems(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHiddenLeftovers)
#include "test_hiddenleftovers.moc"
