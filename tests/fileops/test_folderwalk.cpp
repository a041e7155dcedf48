/*
 * Tests the folder walk (Quick_recursive_search), the removal of emptied folders (supprimerDir)
 * and the folder creation helpers (CreateSubDir, CreateParentDir) against real folders on disk. Qt
 * Test calls init before each slot, which gives every test a new temporary directory with a "src/"
 * folder and new fakes. Tests build a tree under that folder, run the code, and then check the
 * returned list, the byte total, the recorded questions and the yield count. Hooks on the fakes
 * fire during a walk, which is how the tests trigger stop, pause and cancel.
 */
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <climits>
#include <memory>

#include "FakeTransferHost.h"
#include "FileTree.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "fileops/CreateDirs.h"
#include "fileops/FolderWalk.h"
#include "fileops/TransferProgress.h"
#include "support/DeepTree.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

// The folder walk that expands a listed folder, the removal of emptied
// folders and the folder creation of the transfer.
class TestFolderWalk : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    // The trailing "/" lets P join a relative path with no separator, and its length is the prefix
    // the walk cuts from every listed path.
    QString m_base;  // the source folder, with its "/"
    FakeQuestions m_questions;
    FakeYield m_yield;
    TransferProgress m_progress;
    FakeTransferHost m_host;

    QString P(const QString& relative) const { return m_base + relative; }
    // Builds the walk's context from the fixture's fakes, so questions, yields, byte totals and
    // stop checks during a walk land where the test can inspect them.
    WalkContext Context() { return WalkContext{m_questions, m_yield, m_progress, m_host}; }
    bool Walk(const QString& root, int& count, QStringList& list) {
        // Passing the base length makes entries relative: with m_base "/tmp/x/src/" (11
        // characters), "/tmp/x/src/root/top.txt" is listed as "root/top.txt".
        return Quick_recursive_search(P(root), count, list, int(m_base.size()), Context());
    }

private Q_SLOTS:
    void init() {
        // A new temporary directory per test keeps files from one test out of the next; replacing
        // the old one removes its tree.
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_base = m_temp->path() + QStringLiteral("/src/");
        QVERIFY(MakeDir(m_base));
        // Reassigning the fakes drops recorded questions, yield counts and hooks a previous test
        // installed.
        m_questions = FakeQuestions();
        m_yield = FakeYield();
        m_progress = TransferProgress();
        m_host = FakeTransferHost();
    }

    // Breadth first: the root's files, then each level's; dot-files left out,
    // hidden folders walked, links (dangling ones too) listed as items but
    // never descended; a fifo left out.
    void breadthFirstLevels() {
        // "outside" lies beside root and is reachable only through a link, so any entry from it
        // would show a link was followed.
        for (const char* folder :
             {"root", "root/a", "root/b", "root/a/deep", "root/.git", "root/empty", "outside"}) {
            QVERIFY(MakeDir(P(folder)));
        }
        QVERIFY(WriteBytes(P("root/top.txt"), "12345"));
        QVERIFY(WriteBytes(P("root/.gitignore"), "x"));
        QVERIFY(WriteBytes(P("root/a/one"), "1"));
        // A "|" and a newline in names check that such characters reach the list unchanged.
        QVERIFY(WriteBytes(P("root/b/two|2"), "22"));
        QVERIFY(WriteBytes(P("root/b/new\nline"), "333"));
        QVERIFY(WriteBytes(P("root/a/deep/three"), "4444"));
        QVERIFY(WriteBytes(P("root/.git/config"), "55555"));
        QVERIFY(WriteBytes(P("root/.git/.hidden"), "x"));
        QVERIFY(WriteBytes(P("outside/secret"), "s"));
        QVERIFY(MakeLink(P("outside"), P("root/b/linked folder")));
        // A link back to root would make the walk endless if links were descended.
        QVERIFY(MakeLink(P("root"), P("root/a/loop")));
        QVERIFY(MakeLink(QStringLiteral("nowhere"), P("root/dangling")));
        QVERIFY(::mkfifo(EncodeFileName(P("root/pipe")).constData(), 0644) == 0);
        // A starting total of 100 shows the walk adds file sizes to it rather than overwriting it.
        m_progress.TotalBytes = 100;

        // A count of -1 and a stale entry show the walk resets both outputs before filling them.
        int count = -1;
        QStringList list{QStringLiteral("stale")};
        QVERIFY(Walk(QStringLiteral("root"), count, list));
        QCOMPARE(count, int(list.size()));
        // Level by level, as sets (within a folder the file system's order holds).
        auto level = [&](int from, int n) {
            QStringList part = list.mid(from, n);
            part.sort();
            return part;
        };
        // Depth one holds the dangling link and the plain file; ".gitignore" and the fifo are
        // absent.
        QCOMPARE(level(0, 2), (QStringList{"root/dangling", "root/top.txt"}));
        // Depth two holds six entries, including the file in the hidden ".git" and both links as
        // plain items.
        QCOMPARE(level(2, 6),
                 (QStringList{"root/.git/config", "root/a/loop", "root/a/one",
                              "root/b/linked folder", "root/b/new\nline", "root/b/two|2"}));
        // Only one entry at depth three; nothing came through "loop" or "linked folder".
        QCOMPARE(level(8, 1), QStringList{"root/a/deep/three"});
        QCOMPARE(list.size(), 9);
        // Sizes of the plain files only (links copy no data).
        QCOMPARE(m_progress.TotalBytes, 100.0 + 5 + 1 + 2 + 3 + 4 + 5);
        QVERIFY(m_yield.count > 0);
        QVERIFY(m_questions.asked.empty());
    }

    void onlyDotFilesFindsNothing() {
        QVERIFY(MakeDir(P("dots")));
        QVERIFY(MakeDir(P("dots/sub")));
        QVERIFY(WriteBytes(P("dots/.profile"), "x"));
        int count = -1;
        QStringList list;
        // The walk returns false when it lists no item, even though the folder exists; an empty
        // sub-folder adds nothing.
        QVERIFY(!Walk(QStringLiteral("dots"), count, list));
        QCOMPARE(count, 0);
        QVERIFY(list.isEmpty());
    }

    void missingRootSaysSo() {
        int count = -1;
        QStringList list;
        // A missing root is reported once, as an exclamation message holding the full path.
        QVERIFY(!Walk(QStringLiteral("missing"), count, list));
        QCOMPARE(m_questions.asked.size(), size_t(1));
        QCOMPARE(m_questions.asked[0].text, QStringLiteral("Le dossier : \n") + P("missing") +
                                                QStringLiteral("\n\n n'existe pas ou n'est pas "
                                                               "disponible"));
        QCOMPARE(m_questions.asked[0].icon, MsgIcon::Exclamation);
    }

    // Stop: what was found so far comes back, and the request is cleared.
    void stopReturnsWhatWasFound() {
        QVERIFY(MakeDir(P("root")));
        QVERIFY(MakeDir(P("root/sub")));
        QVERIFY(WriteBytes(P("root/first"), "1"));
        QVERIFY(WriteBytes(P("root/sub/second"), "2"));
        int checks = 0;
        // The hook runs on every stop check; setting stop on the third lets the root's file
        // through but not the sub-folder's.
        m_host.onStopCheck = [&] {
            if (++checks == 3) {
                m_host.stop = true;  // after the root's file, before the sub-folder
            }
        };
        int count = -1;
        QStringList list;
        // The walk still succeeds because one item was found before the stop.
        QVERIFY(Walk(QStringLiteral("root"), count, list));
        QCOMPARE(list, QStringList{"root/first"});
        // The walk clears the stop request it honoured, so the next run is not stopped at once.
        QVERIFY(!m_host.stop);
    }

    // Pause holds the walk until resumed; a cancel does not end the wait.
    void pauseWaitsForResume() {
        QVERIFY(MakeDir(P("root")));
        QVERIFY(WriteBytes(P("root/file"), "1"));
        m_progress.Paused = true;
        int yields = 0;
        // The cancel on the second yield must not release the pause; only clearing Paused on the
        // fourth does.
        m_yield.onYield = [&] {
            ++yields;
            if (yields == 2) {
                m_progress.CancelRequested = true;
            }
            if (yields == 4) {
                m_progress.Paused = false;
            }
        };
        int count = -1;
        QStringList list;
        QVERIFY(Walk(QStringLiteral("root"), count, list));
        QVERIFY(yields >= 4);
        QCOMPARE(list, QStringList{"root/file"});
    }

    void removalKeepsFoldersThatHoldAFile() {
        for (const char* folder :
             {"moved", "moved/empty", "moved/empty/deeper", "dotted", "dotted/sub", "linked"}) {
            QVERIFY(MakeDir(P(folder)));
        }
        QVERIFY(WriteBytes(P("dotted/sub/.hidden"), "x"));
        QVERIFY(MakeLink(P("moved"), P("linked/to moved")));
        QStringList list{"moved", "dotted", "linked"};
        // "moved" holds only empty folders and goes whole; "dotted" holds a dot-file and "linked"
        // a link, so both stay, and every entry leaves the list.
        supprimerDir(list, m_base);
        QVERIFY(list.isEmpty());
        QVERIFY(!Exists(P("moved")));
        QVERIFY(Exists(P("dotted/sub/.hidden")));
        QVERIFY(Exists(P("linked/to moved")));
        // A folder that no longer exists ends the removal quietly.
        QVERIFY(MakeDir(P("later")));
        list = QStringList{"vanished", "later"};
        // "vanished" comes first, so the removal ends there with the list untouched and the empty
        // "later" kept.
        supprimerDir(list, m_base);
        QCOMPARE(list, (QStringList{"vanished", "later"}));
        QVERIFY(Exists(P("later")));
    }

    // Every existing folder counts as present, hidden ones too; the missing
    // levels are made one by one.
    void createSubDirThroughHiddenFolders() {
        QVERIFY(MakeDir(P(".config")));
        // The trailing "/" and the existing hidden ".config" still let the two missing levels be
        // made without any message.
        QVERIFY(CreateSubDir(P(".config/tandemo/deep/"), &m_questions));
        QVERIFY(Exists(P(".config/tandemo/deep")));
        QVERIFY(m_questions.asked.empty());
        // With false only the folders above the file name are made; with true the whole path is
        // made as a folder.
        CreateParentDir(P("x/y/file.txt"), false, &m_questions);
        QVERIFY(Exists(P("x/y")));
        QVERIFY(!Exists(P("x/y/file.txt")));
        CreateParentDir(P("folder/itself"), true, &m_questions);
        QVERIFY(Exists(P("folder/itself")));
        // A path with no separator has no parent to make and asks nothing.
        CreateParentDir(QStringLiteral("no-separator"), false, &m_questions);
        QVERIFY(m_questions.asked.empty());
    }

    // Folders deeper than PATH_MAX are made as the shallow ones.
    void createSubDirBelowADeepFolder() {
        QTemporaryDir dir;
        const QByteArray deep = MakeDeepFolder(dir.path(), 20);
        // The deep folder is within 200 characters of PATH_MAX, and the appended "/a/", 200 "e"s
        // and "/c" add 205 more, so the full path passes the limit.
        QVERIFY(deep.size() > PATH_MAX - 200);
        const QString path =
            DecodeFileName(deep) + QStringLiteral("/a/") + QString(200, 'e') + QStringLiteral("/c");
        QVERIFY(CreateSubDir(path, &m_questions));
        QVERIFY(m_questions.asked.empty());
        QVERIFY(FolderExists(path));
        QVERIFY(RemoveTree(dir.path()));
    }

    void createSubDirFailureSaysSo() {
        QVERIFY(WriteBytes(P("plain"), "x"));
        // "plain" is a file, so no folder can be made below it and the single message names that
        // cause.
        QVERIFY(!CreateSubDir(P("plain/sub/deeper"), &m_questions));
        QCOMPARE(m_questions.asked.size(), size_t(1));
        QCOMPARE(
            m_questions.asked[0].text,
            QStringLiteral("Erreur dans CreateSubDir\nUn élément du chemin n'est pas un dossier"));
    }
};

QTEST_GUILESS_MAIN(TestFolderWalk)
#include "test_folderwalk.moc"
