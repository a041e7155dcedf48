#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

#include "FileTree.h"
#include "TransferFixture.h"
#include "common/FileHandles.h"
#include "common/HiddenLeftovers.h"
#include "fileops/FileCopy.h"
#include "fileops/Trash.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

// What a run of the transfer engine killed at any moment leaves behind: a
// link is made under its own name at once, so a link paste never leaves a
// hidden item; where a hidden name cannot be avoided (an item taking
// another's place), the next write into the folder removes what a killed run
// left there, once it is older than a minute, never an item of a run that
// may still be going on.
class TestKilledRuns : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    FakeClock m_clock;
    QString m_src;
    QString m_dst;

    static QStringList Hidden(const QString& folder) {
        QStringList hidden;
        for (const QString& name : ListNames(folder)) {
            if (name.startsWith(QLatin1String(kHiddenTemporaryPrefix))) {
                hidden << name;
            }
        }
        return hidden;
    }

    // The probe pasting the source folder's items into the destination,
    // under `strace` with a kill injected at the first rename; false when
    // strace cannot run or inject here.
    bool KilledAtTheRename(const char* operation) {
        QProcess process;
        process.start(QStringLiteral("strace"),
                      {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("-e"),
                       QStringLiteral("inject=rename,renameat,renameat2:signal=KILL:when=1"),
                       QStringLiteral(PASTE_PROBE), QLatin1String(operation), m_src, m_dst});
        return process.waitForFinished(30000) &&
               (process.exitStatus() == QProcess::CrashExit || process.exitCode() != 0);
    }

    // The probe started on the paste and killed after `ms` milliseconds.
    void KilledAfter(const char* operation, int ms) {
        QProcess process;
        process.start(QStringLiteral(PASTE_PROBE), {QLatin1String(operation), m_src, m_dst});
        QVERIFY(process.waitForStarted(30000));
        QThread::msleep(ms);
        process.kill();
        QVERIFY(process.waitForFinished(30000));
    }

    // A write into the destination folder by this program, as the next run
    // makes it.
    void NextWrite() {
        QVERIFY(WriteBytes(m_temp->path() + QStringLiteral("/next.txt"), "next"));
        QVERIFY(CopyFileWithProgress(m_temp->path() + QStringLiteral("/next.txt"),
                                     m_dst + QStringLiteral("next.txt"), {}, nullptr)
                    .ok());
    }

private Q_SLOTS:
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_src = m_temp->path() + QStringLiteral("/src/");
        m_dst = m_temp->path() + QStringLiteral("/dst/");
        QVERIFY(MakeDir(m_src));
        QVERIFY(MakeDir(m_dst));
        HiddenLeftovers::ResetForTests();
    }
    void cleanup() { HiddenLeftovers::ResetForTests(); }

    // A kill between the link of the new item under a hidden name and the
    // rename that puts it in the old one's place: the old item stays, and
    // the hidden one goes with the next write once it is a minute old.
    void killAtTheRenameOverAnItem_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("file over a file") << false;
        QTest::newRow("link over a link") << true;
    }
    void killAtTheRenameOverAnItem() {
        QFETCH(bool, link);
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) {
            QSKIP("strace is not installed");
        }
        if (link) {
            QVERIFY(MakeLink(QStringLiteral("new target"), m_src + QStringLiteral("item")));
            QVERIFY(MakeLink(QStringLiteral("old target"), m_dst + QStringLiteral("item")));
        } else {
            QVERIFY(WriteBytes(m_src + QStringLiteral("item"), "new"));
            QVERIFY(WriteBytes(m_dst + QStringLiteral("item"), "old"));
        }
        if (!KilledAtTheRename("copy") || Hidden(m_dst).isEmpty()) {
            QSKIP("strace cannot inject a kill here");
        }
        QCOMPARE(Hidden(m_dst).size(), 1);
        if (link) {
            QCOMPARE(QFileInfo(m_dst + QStringLiteral("item")).symLinkTarget(),
                     m_dst + QStringLiteral("old target"));
        } else {
            QCOMPARE(ReadBytes(m_dst + QStringLiteral("item")), QByteArray("old"));
        }
        // Not of our form, or a folder: never touched.
        QVERIFY(WriteBytes(m_dst + QStringLiteral(".tandemo-tmp-ABC"), "theirs"));
        QVERIFY(WriteBytes(m_dst + QStringLiteral(".tandemo-tmp-"), "theirs"));
        QVERIFY(MakeDir(m_dst + QStringLiteral(".tandemo-tmp-folder")));
        // Young: another run may be about to rename it.
        NextWrite();
        QCOMPARE(Hidden(m_dst).size(), 4);
        // A minute later (the age is lowered, since the test cannot wait).
        HiddenLeftovers::ResetForTests(0);
        NextWrite();
        QCOMPARE(Hidden(m_dst),
                 (QStringList{".tandemo-tmp-", ".tandemo-tmp-ABC", ".tandemo-tmp-folder"}));
        QCOMPARE(ListNames(m_dst).size(), 5);
    }

    // A paste into a folder is a write there, whatever it puts there: a file
    // moved by a rename, a folder, a file copied. The leftovers of a killed
    // run in that folder go with it once of age (never a folder of that
    // form, nor a name of another form).
    void pasteIntoAFolderSweepsIt_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("entry");
        QTest::newRow("file moved by a rename") << int(paCut) << "file";
        QTest::newRow("folder moved by renames") << int(paCut) << "folder";
        QTest::newRow("folder copied") << int(paCopy) << "folder";
        QTest::newRow("file copied") << int(paCopy) << "file";
    }
    void pasteIntoAFolderSweepsIt() {
        QFETCH(int, action);
        QFETCH(QString, entry);
        TransferFixture t;
        t.Reset();
        QVERIFY(WriteBytes(t.Src("file"), "file"));
        QVERIFY(MakeDir(t.Src("folder")));
        QVERIFY(WriteBytes(t.Src("folder/inner"), "inner"));
        {
            // Left by a killed run: a hidden file of ours, never published.
            NewFile left;
            QCOMPARE(left.CreateHidden(EncodeFileName(t.dst), 0600), 0);
            left.Keep();
        }
        QVERIFY(WriteBytes(t.Dst(".tandemo-tmp-ABC"), "theirs"));
        QVERIFY(MakeDir(t.Dst(".tandemo-tmp-folder")));
        HiddenLeftovers::ResetForTests(0);  // of age at once: the test cannot wait a minute
        t.Fill(PasteAction(action), {entry});
        const QString result = t.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers ")), qPrintable(result));
        QVERIFY(entry == QLatin1String("file") ? ReadBytes(t.Dst("file")) == "file"
                                               : ReadBytes(t.Dst("folder/inner")) == "inner");
        QCOMPARE(Hidden(t.dst), (QStringList{".tandemo-tmp-ABC", ".tandemo-tmp-folder"}));
    }

    // A paste of links killed at random moments: each link is made under its
    // own name at once, so no hidden item is ever left, and each link made
    // is whole.
    void linkPasteKilledAtRandomLeavesNothingHidden() {
        const int count = 3000;
        for (int i = 0; i < count; ++i) {
            QVERIFY(
                MakeLink(QStringLiteral("target %1").arg(i), m_src + QStringLiteral("l%1").arg(i)));
        }
        QRandomGenerator random(19);
        for (int round = 0; round < 6; ++round) {
            QVERIFY(QDir(m_dst).removeRecursively());
            QVERIFY(MakeDir(m_dst));
            KilledAfter("copy", 5 + int(random.bounded(60)));
            QCOMPARE(Hidden(m_dst), QStringList());
            for (const QString& name : ListNames(m_dst)) {
                QCOMPARE(QFileInfo(m_dst + name).symLinkTarget(),
                         m_dst + QStringLiteral("target ") + name.mid(1));
            }
        }
    }

    // A copy over files killed at random moments: whatever it left hidden
    // goes with the next write, and every file is old or new, never cut.
    void copyOverFilesKilledAtRandom() {
        const int count = 1500;
        for (int i = 0; i < count; ++i) {
            QVERIFY(WriteBytes(m_src + QStringLiteral("f%1").arg(i), "new content"));
            QVERIFY(WriteBytes(m_dst + QStringLiteral("f%1").arg(i), "old"));
        }
        QRandomGenerator random(91);
        for (int round = 0; round < 6; ++round) {
            KilledAfter("copy", 5 + int(random.bounded(60)));
            HiddenLeftovers::ResetForTests(0);
            NextWrite();
            QCOMPARE(Hidden(m_dst), QStringList());
            for (int i = 0; i < count; i += 97) {
                const QByteArray bytes = ReadBytes(m_dst + QStringLiteral("f%1").arg(i));
                QVERIFY2(bytes == "old" || bytes == "new content", bytes.constData());
            }
            HiddenLeftovers::ResetForTests();
        }
    }

    // A delete killed at its first rename, then at random moments: every
    // item in the trash has its info file, each kill leaves at most one info
    // file without its item, and no file is lost; the hidden info files of
    // the batch a kill cut short go with the next trash into that trash.
    void deleteKilledLeavesNoItemWithoutItsInfo() {
        // A few files first, for the kill under strace (which slows every
        // system call), then many for the kills at random moments.
        const int count = 800;
        const int few = 40;
        auto make = [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                QVERIFY(WriteBytes(m_src + QStringLiteral("f%1").arg(i), QByteArray::number(i)));
            }
        };
        make(0, few);
        qputenv("XDG_DATA_HOME", (m_temp->path() + QStringLiteral("/data")).toUtf8());
        const QString trash = m_temp->path() + QStringLiteral("/data/Trash");
        int orphans = 0;
        int made = few;
        auto check = [&] {
            const QStringList files = ListNames(trash + QStringLiteral("/files"));
            int infos = 0;
            int lone = 0;
            for (const QString& name : ListNames(trash + QStringLiteral("/info"))) {
                if (name.endsWith(QLatin1String(".trashinfo"))) {
                    ++infos;
                    lone += files.contains(name.chopped(10)) ? 0 : 1;
                }
            }
            QVERIFY2(lone <= orphans + 1, qPrintable(QString::number(lone)));
            orphans = lone;
            QCOMPARE(infos - lone, files.size());
            QCOMPARE(ListNames(m_src).size() + files.size(), made);
        };
        if (!QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty() &&
            KilledAtTheRename("delete")) {
            check();
            QCOMPARE(ListNames(m_src).size(), few);
            QCOMPARE(Hidden(trash + QStringLiteral("/info")).size(), few);
        }
        make(few, count);
        made = count;
        QRandomGenerator random(7);
        for (int round = 0; round < 6; ++round) {
            KilledAfter("delete", 5 + int(random.bounded(150)));
            check();
        }
        HiddenLeftovers::ResetForTests(0);
        QVERIFY(WriteBytes(m_temp->path() + QStringLiteral("/last"), "last"));
        QCOMPARE(TrashItem(m_temp->path() + QStringLiteral("/last"), m_clock), 0);
        QCOMPARE(Hidden(trash + QStringLiteral("/info")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestKilledRuns)
#include "test_killed_runs.moc"
