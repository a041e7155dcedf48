#include <cerrno>

#include <QDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

#include "TransferFixture.h"
#include "common/SystemErrors.h"
#include "fileops/Trash.h"

using namespace tandemo;
using namespace tandemo::test;

// The transfer engine moving and deleting: renames within one file system,
// copy then delete across them, the trash, the removal of emptied folders,
// the same file under two names, and the errors of the run.
class TestTransferMove : public QObject {
    Q_OBJECT
    TransferFixture f;

    void MakeTree() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "aaaa"));
        QVERIFY(MakeDir(f.Src("folder")));
        QVERIFY(MakeDir(f.Src("folder/sub")));
        QVERIFY(MakeDir(f.Src("folder/empty")));
        QVERIFY(WriteBytes(f.Src("folder/c.txt"), "ccc"));
        QVERIFY(WriteBytes(f.Src("folder/sub/d.txt"), "ddddd"));
        QVERIFY(MakeDir(f.Src("dotted")));
        QVERIFY(WriteBytes(f.Src("dotted/.keep"), "k"));
        QVERIFY(WriteBytes(f.Src("dotted/e.txt"), "e"));
    }

    static int InjectOn(FaultPoint wanted, int error, FaultPoint point) {
        return point == wanted ? error : 0;
    }

    // A folder on another file system than the source: a tmpfs mounted for
    // this test in a mount namespace of its own, else /dev/shm when it is
    // another file system; empty when neither can be had.
    QString OtherFileSystem() {
        const QString mount = f.temp->path() + QStringLiteral("/tmpfs");
        const QByteArray at = EncodeFileName(mount);
        if (!m_ownNamespace) {
            m_ownNamespace = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }
        if (m_ownNamespace && MakeDir(mount) &&
            ::mount("tandemo-test", at.constData(), "tmpfs", 0, "size=64m") == 0) {
            m_mounted = at;
            return mount;
        }
        struct stat shm, here;
        if (::stat("/dev/shm", &shm) == 0 &&
            ::stat(EncodeFileName(f.src).constData(), &here) == 0 && shm.st_dev != here.st_dev &&
            ::access("/dev/shm", W_OK) == 0) {
            m_shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tandemo-move-XXXXXX"));
            return m_shm->path();
        }
        return {};
    }
    bool m_ownNamespace = false;
    QByteArray m_mounted;
    std::unique_ptr<QTemporaryDir> m_shm;

    // `count` bytes that tell their place: no byte lost or doubled goes unseen.
    static QByteArray Numbered(int from, int count) {
        QByteArray bytes;
        bytes.reserve(count);
        for (int i = from; i < from + count; ++i) {
            bytes.append(char('a' + (i * 7 + i / 26) % 26));
        }
        return bytes;
    }
    static bool Append(const QString& path, const QByteArray& bytes) {
        const int fd = ::open(EncodeFileName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        return ::close(fd) == 0 && ok;
    }

private Q_SLOTS:
    void init() { f.Reset(); }
    void cleanup() {
        if (!m_mounted.isEmpty()) {
            ::umount2(m_mounted.constData(), MNT_DETACH);
            m_mounted.clear();
        }
        m_shm.reset();
    }

    // Within one file system each file is renamed (same inode); emptied
    // folders go, a dot-file keeps its folder; both panes concerned relist.
    void sameFileSystemMoveRenames() {
        MakeTree();
        const ino_t inode = f.Inode(f.Src("folder/sub/d.txt"));
        f.Fill(paCut, {"a.txt", "folder", "dotted"});
        f.host.paneFolders = {f.temp->path() + QStringLiteral("/src/"),
                              f.temp->path() + QStringLiteral("/dst")};
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Déplacés en ")), qPrintable(result));
        QCOMPARE(f.Inode(f.Dst("folder/sub/d.txt")), inode);
        QCOMPARE(ReadBytes(f.Dst("a.txt")), QByteArray("aaaa"));
        QCOMPARE(ReadBytes(f.Dst("dotted/e.txt")), QByteArray("e"));
        QVERIFY(!Exists(f.Src("a.txt")));
        QVERIFY(!Exists(f.Src("folder")));
        QCOMPARE(ReadBytes(f.Src("dotted/.keep")), QByteArray("k"));
        QVERIFY(!Exists(f.Src("dotted/e.txt")));
        QVERIFY(!Exists(f.Dst("folder/empty")));  // empty folders are not recreated
        QCOMPARE(f.progress.DoneBytes, 0.0);
        QCOMPARE(f.list.Count(), 0);
        QCOMPARE(f.host.pasteDisabled, 1);
        QCOMPARE(f.host.relisted, (std::vector<int>{0, 1}));
        QCOMPARE(f.progress.Caption, QStringLiteral("Déplacement des Fichiers en cours..."));
    }

    // A rename refused with EXDEV: this file and the rest are copied then
    // deleted.
    void crossDeviceFallsBackToCopyAndDelete() {
        MakeTree();
        const ino_t inode = f.Inode(f.Src("a.txt"));
        f.Fill(paCut, {"a.txt", "folder"}, 4);
        int renames = 0;
        SetFaultHook([&](FaultPoint point, const QString&) {
            renames += point == FaultPoint::MoveRename;
            return InjectOn(FaultPoint::MoveRename, EXDEV, point);
        });
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés en ")));
        QCOMPARE(renames, 1);
        QCOMPARE(ReadBytes(f.Dst("a.txt")), QByteArray("aaaa"));
        QVERIFY(f.Inode(f.Dst("a.txt")) != inode);
        QCOMPARE(ReadBytes(f.Dst("folder/sub/d.txt")), QByteArray("ddddd"));
        QVERIFY(!Exists(f.Src("a.txt")));
        QVERIFY(!Exists(f.Src("folder")));
        QCOMPARE(f.progress.DoneBytes, 12.0);
    }

    // The copy of a move between file systems is on disk, its folder entry
    // included, before the source goes: a folder flush that fails keeps the
    // source and ends the run.
    void failedFolderFlushKeepsTheSource() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "aaaa"));
        f.Fill(paCut, {"a.txt"}, 4);
        SetFaultHook([](FaultPoint point, const QString&) {
            return point == FaultPoint::MoveRename   ? EXDEV
                   : point == FaultPoint::FolderSync ? EIO
                                                     : 0;
        });
        QCOMPARE(f.Run(), QStringLiteral("Action Annulée"));
        QCOMPARE(ReadBytes(f.Src("a.txt")), QByteArray("aaaa"));
    }

    // A real move to another file system, when the machine has one.
    void realOtherFileSystem() {
        struct stat shm, here;
        if (::stat("/dev/shm", &shm) != 0 ||
            ::stat(EncodeFileName(f.src).constData(), &here) != 0 || shm.st_dev == here.st_dev ||
            ::access("/dev/shm", W_OK) != 0) {
            QSKIP("no second writable file system at /dev/shm");
        }
        QTemporaryDir other(QStringLiteral("/dev/shm/tandemo-move-XXXXXX"));
        QVERIFY(WriteBytes(f.Src("far.txt"), "far away"));
        f.Fill(paCut, {"far.txt"});
        QVERIFY(f.Run(other.path()).startsWith(QStringLiteral("Fichiers Déplacés")));
        QCOMPARE(ReadBytes(other.path() + QStringLiteral("/far.txt")), QByteArray("far away"));
        QVERIFY(!Exists(f.Src("far.txt")));
    }

    // A file that another program appends to while it is moved to another
    // file system: the copy reads it to its end, and the source, which is no
    // longer what the copy began with, stays with every byte; the user is
    // told, and the run goes on with the next file.
    void fileAppendedDuringTheMoveStays() {
        const QString other = OtherFileSystem();
        if (other.isEmpty()) {
            QSKIP("no other file system can be had here");
        }
        const int size = 20 << 20;  // several chunks, so that the copy reports between them
        QVERIFY(WriteBytes(f.Src("log.txt"), Numbered(0, size)));
        QVERIFY(WriteBytes(f.Src("next.txt"), "next"));
        QByteArray written = Numbered(0, size);
        int appends = 0;
        f.fakes.yield.onYield = [&] {
            // Time goes by, so that the copy reports its progress; the bytes
            // come only inside the copy of log.txt, between its chunks.
            f.fakes.clock.seconds += 0.2;
            if (f.progress.CurrentFileDone > 0 && appends < 3) {
                const QByteArray more = Numbered(written.size(), 4096 + appends);
                QVERIFY(Append(f.Src("log.txt"), more));
                written += more;
                ++appends;
            }
        };
        f.Fill(paCut, {"log.txt", "next.txt"});
        QVERIFY(f.Run(other).startsWith(QStringLiteral("Fichiers Déplacés en ")));
        QCOMPARE(appends, 3);
        QVERIFY(ReadBytes(f.Src("log.txt")) == written);
        QVERIFY(ReadBytes(other + QStringLiteral("/log.txt")) == written);
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].text,
                 QStringLiteral("Le fichier\n") + f.Src("log.txt") +
                     QStringLiteral("\na changé pendant son déplacement : il reste à sa place, et "
                                    "sa copie est gardée :\n") +
                     other + QStringLiteral("/log.txt"));
        QCOMPARE(f.fakes.questions.asked[0].icon, MsgIcon::Exclamation);
        QCOMPARE(ReadBytes(other + QStringLiteral("/next.txt")), QByteArray("next"));
        QVERIFY(!Exists(f.Src("next.txt")));
    }

    // Changes that land after the copy is whole, right before the source
    // would go: appended bytes, a rename-based save (as editors do), a new
    // modification time. The source stays as the other program left it.
    void sourceChangedAfterItsCopyStays_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("realOtherFs");
        for (const bool real : {false, true}) {
            const char* where = real ? "other file system" : "rename refused";
            QTest::addRow("appended, %s", where) << "append" << real;
            QTest::addRow("replaced by rename, %s", where) << "rename" << real;
            QTest::addRow("rewritten in place, %s", where) << "rewrite" << real;
        }
    }
    void sourceChangedAfterItsCopyStays() {
        QFETCH(QString, change);
        QFETCH(bool, realOtherFs);
        QString destination = f.dst;
        if (realOtherFs) {
            destination = OtherFileSystem();
            if (destination.isEmpty()) {
                QSKIP("no other file system can be had here");
            }
        }
        QVERIFY(WriteBytes(f.Src("doc.txt"), "version 1"));
        QVERIFY(WriteBytes(f.Src("same.txt"), "unchanged"));
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceUnlink && path == f.Src("doc.txt")) {
                if (change == "append") {
                    Append(path, " and more");
                } else if (change == "rename") {
                    WriteBytes(f.Src("doc.txt.new"), "version 2");
                    ::rename(EncodeFileName(f.Src("doc.txt.new")).constData(),
                             EncodeFileName(path).constData());
                } else {
                    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                    ::utimensat(AT_FDCWD, EncodeFileName(path).constData(), times, 0);
                }
            }
            return 0;
        });
        f.Fill(paCut, {"doc.txt", "same.txt"});
        QVERIFY(f.Run(destination).startsWith(QStringLiteral("Fichiers Déplacés en ")));
        const QByteArray expected = change == "append"   ? "version 1 and more"
                                    : change == "rename" ? "version 2"
                                                         : "version 1";
        QCOMPARE(ReadBytes(f.Src("doc.txt")), expected);
        QCOMPARE(ReadBytes(destination + QStringLiteral("/doc.txt")), QByteArray("version 1"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        // The unchanged file moved as always.
        QCOMPARE(ReadBytes(destination + QStringLiteral("/same.txt")), QByteArray("unchanged"));
        QVERIFY(!Exists(f.Src("same.txt")));
    }

    // The message about a changed source lets the held folders go: while it
    // waits, another program may put other folders at the same paths, and
    // the files after it are moved from and into those.
    void changedSourceMessageLooksAtTheFoldersAgain() {
        const QStringList names{"a.txt", "b.txt", "c.txt"};
        QStringList entries;
        QVERIFY(MakeDir(f.Src("dossier")));
        for (const QString& name : names) {
            QVERIFY(WriteBytes(f.Src("dossier/") + name, "ancien"));
            entries << QStringLiteral("dossier/") + name;
        }
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceUnlink && path == f.Src("dossier/a.txt")) {
                Append(path, " et plus");
            }
            return 0;
        });
        const auto rename = [](const QString& from, const QString& to) {
            return ::rename(EncodeFileName(from).constData(), EncodeFileName(to).constData()) == 0;
        };
        f.fakes.questions.onAsk = [&] {
            if (Exists(f.Src("ancien"))) {
                return;  // a message after the first: the folders stay
            }
            QVERIFY(rename(f.Src("dossier"), f.Src("ancien")));
            QVERIFY(MakeDir(f.Src("dossier")));
            for (const char* name : {"b.txt", "c.txt"}) {
                QVERIFY(WriteBytes(f.Src("dossier/") + name, "nouveau"));
            }
            QVERIFY(rename(f.Dst("dossier"), f.Dst("ailleurs")));
            QVERIFY(MakeDir(f.Dst("dossier")));
        };
        f.Fill(paCut, entries);
        const QString result = f.Run();
        QVERIFY2(result.endsWith(QStringLiteral(", sauf 1 fichier modifié entre-temps")),
                 qPrintable(result));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(ListNames(f.Dst("dossier")), (QStringList{"b.txt", "c.txt"}));
        for (const char* name : {"b.txt", "c.txt"}) {
            QCOMPARE(ReadBytes(f.Dst("dossier/") + name), QByteArray("nouveau"));
        }
        QVERIFY(ListNames(f.Src("dossier")).isEmpty());
        // The folders moved away hold what they held at the message.
        QCOMPARE(ListNames(f.Src("ancien")), names);
        QCOMPARE(ReadBytes(f.Src("ancien/a.txt")), QByteArray("ancien et plus"));
        QCOMPARE(ReadBytes(f.Src("ancien/b.txt")), QByteArray("ancien"));
        QCOMPARE(ListNames(f.Dst("ailleurs")), QStringList{"a.txt"});
        QCOMPARE(ReadBytes(f.Dst("ailleurs/a.txt")), QByteArray("ancien"));
    }

    // A folder moved to another file system while another program works in
    // it: the file it appends to stays with its new bytes, the file it adds
    // keeps its folder, and everything else moves.
    void folderChangedDuringItsMoveKeepsWhatChanged() {
        QVERIFY(MakeDir(f.Src("projet")));
        QVERIFY(MakeDir(f.Src("projet/sous")));
        QVERIFY(WriteBytes(f.Src("projet/journal.txt"), "ligne 1\n"));
        QVERIFY(WriteBytes(f.Src("projet/été.txt"), "été"));
        QVERIFY(WriteBytes(f.Src("projet/sous/b.txt"), "b"));
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceUnlink && path == f.Src("projet/journal.txt")) {
                Append(path, "ligne 2\n");
                WriteBytes(f.Src("projet/nouveau.txt"), "nouveau");
            }
            return 0;
        });
        f.Fill(paCut, {"projet"});
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés en ")));
        QCOMPARE(ReadBytes(f.Src("projet/journal.txt")), QByteArray("ligne 1\nligne 2\n"));
        QCOMPARE(ReadBytes(f.Src("projet/nouveau.txt")), QByteArray("nouveau"));
        QVERIFY(!Exists(f.Src("projet/été.txt")));
        QVERIFY(!Exists(f.Src("projet/sous/b.txt")));
        QCOMPARE(ReadBytes(f.Dst("projet/journal.txt")), QByteArray("ligne 1\n"));
        QCOMPARE(ReadBytes(f.Dst("projet/été.txt")), QByteArray("été"));
        QCOMPARE(ReadBytes(f.Dst("projet/sous/b.txt")), QByteArray("b"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
    }

    // A save by rename that lands between the last look at the source and
    // its removal: the saved file is never the one removed, and nothing of
    // the move is left in the source folder.
    void saveByRenameRightBeforeTheSourceGoesStays() {
        QVERIFY(WriteBytes(f.Src("doc.txt"), "version 1"));
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceLooked) {
                WriteBytes(f.Src("doc.txt.new"), "version 2");
                ::rename(EncodeFileName(f.Src("doc.txt.new")).constData(),
                         EncodeFileName(path).constData());
            }
            return 0;
        });
        f.Fill(paCut, {"doc.txt"});
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Déplacés en ")) &&
                     result.endsWith(QStringLiteral(", sauf 1 fichier modifié entre-temps")),
                 qPrintable(result));
        QCOMPARE(ReadBytes(f.Src("doc.txt")), QByteArray("version 2"));
        QCOMPARE(ReadBytes(f.Dst("doc.txt")), QByteArray("version 1"));
        QCOMPARE(ListNames(f.src), QStringList{"doc.txt"});
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
    }

    // Two saves by rename of another program: one right before the source
    // goes, which the move renames aside, then a newer one while it stands
    // aside, which takes its name. The newer save keeps the name, the one
    // before it gets the first free visible name beside it, the copy of the
    // original stays, the message says where each one is, and the status
    // claims no move of that file.
    void twoSavesWhileTheSourceStandsAsideKeepEveryVersion_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("kept");
        QTest::newRow("first free name") << QStringList{} << "doc(2).txt";
        QTest::newRow("(2) taken") << QStringList{"doc(2).txt"} << "doc(3).txt";
        QTest::newRow("(2) taken in another case") << QStringList{"DOC(2).TXT"} << "doc(3).txt";
    }
    void twoSavesWhileTheSourceStandsAsideKeepEveryVersion() {
        QFETCH(QStringList, present);
        QFETCH(QString, kept);
        QVERIFY(WriteBytes(f.Src("doc.txt"), "version 1"));
        QVERIFY(WriteBytes(f.Src("next.txt"), "next"));
        for (const QString& name : present) {
            QVERIFY(WriteBytes(f.Src(name), "already there"));
        }
        const auto saveByRename = [&](const QByteArray& content) {
            QVERIFY(WriteBytes(f.Src("doc.txt.new"), content));
            QCOMPARE(::rename(EncodeFileName(f.Src("doc.txt.new")).constData(),
                              EncodeFileName(f.Src("doc.txt")).constData()),
                     0);
        };
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (path == f.Src("doc.txt") && point == FaultPoint::SourceLooked) {
                saveByRename("version 2");
            }
            if (path == f.Src("doc.txt") && point == FaultPoint::SourceAside) {
                saveByRename("version 3");
            }
            return 0;
        });
        f.Fill(paCut, {"doc.txt", "next.txt"});
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Déplacés en ")) &&
                     result.endsWith(QStringLiteral(", sauf 1 fichier modifié entre-temps")),
                 qPrintable(result));
        QCOMPARE(ReadBytes(f.Src("doc.txt")), QByteArray("version 3"));
        QCOMPARE(ReadBytes(f.Src(kept)), QByteArray("version 2"));
        QCOMPARE(ReadBytes(f.Dst("doc.txt")), QByteArray("version 1"));
        for (const QString& name : present) {
            QCOMPARE(ReadBytes(f.Src(name)), QByteArray("already there"));
        }
        // Nothing is left under a hidden name; the next file moved.
        QStringList names = present;
        names << "doc.txt" << kept;
        names.sort();
        QCOMPARE(ListNames(f.src), names);
        QCOMPARE(ReadBytes(f.Dst("next.txt")), QByteArray("next"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].text,
                 QStringLiteral("Le fichier\n") + f.Src("doc.txt") +
                     QStringLiteral("\na changé pendant son déplacement : sa dernière version "
                                    "reste à sa place, la version d'avant est gardée sous le "
                                    "nom :\n") +
                     f.Src(kept) +
                     QStringLiteral("\net la copie de sa version d'origine est gardée :\n") +
                     f.Dst("doc.txt"));
    }

    // A save by rename right before the source would go: the file the copy
    // read stays open until then, so its inode is never given to a file made
    // meanwhile, which could otherwise show the same inode, size and times
    // as the copied file (saves within one tick of the clock) and be taken
    // for it.
    void copiedInodeNotReusedBeforeTheSourceGoes() {
        QVERIFY(WriteBytes(f.Src("doc.txt"), "version 1"));
        ino_t copied = 0;
        QList<ino_t> made;
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceUnlink) {
                copied = f.Inode(path);
                WriteBytes(f.Src("doc.txt.new"), "version 2");
                ::rename(EncodeFileName(f.Src("doc.txt.new")).constData(),
                         EncodeFileName(path).constData());
                // The next saves of the editor, as new files.
                for (int i = 0; i < 20; ++i) {
                    const QString next = f.Src("save") + QString::number(i);
                    WriteBytes(next, "version 2");
                    made << f.Inode(next);
                }
            }
            return 0;
        });
        f.Fill(paCut, {"doc.txt"});
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés en ")));
        QVERIFY(copied != 0);
        QVERIFY2(!made.contains(copied), "a new file took the inode of the file being moved");
        QCOMPARE(ReadBytes(f.Src("doc.txt")), QByteArray("version 2"));
        QCOMPARE(ReadBytes(f.Dst("doc.txt")), QByteArray("version 1"));
    }

    // The entry question of a move: a read-only file is asked about; "Non"
    // leaves it and its folder in place.
    void entryQuestionOfAMove() {
        QVERIFY(MakeDir(f.Src("folder")));
        QVERIFY(WriteBytes(f.Src("folder/ro.txt"), "ro"));
        QVERIFY(WriteBytes(f.Src("folder/rw.txt"), "rw"));
        QVERIFY(::chmod(EncodeFileName(f.Src("folder/ro.txt")).constData(), 0444) == 0);
        f.Fill(paCut, {"folder"});
        f.fakes.myMsgBox.script = {answerNo};
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés")));
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
        QCOMPARE(f.fakes.myMsgBox.asked[0].title, QStringLiteral("Déplacer des Fichiers"));
        QCOMPARE(ReadBytes(f.Src("folder/ro.txt")), QByteArray("ro"));
        QCOMPARE(ReadBytes(f.Dst("folder/rw.txt")), QByteArray("rw"));
        QVERIFY(!Exists(f.Dst("folder/ro.txt")));
    }

    // The entry question and the question after the overwrite question keep
    // their own memories: "Oui pour Tout" at one does not answer the other.
    void twoQuestionSitesRememberApart() {
        for (const char* name : {"1", "2"}) {
            QVERIFY(WriteBytes(f.Src(name), QByteArray("new") + name));
            QVERIFY(::chmod(EncodeFileName(f.Src(name)).constData(), 0444) == 0);
            QVERIFY(WriteBytes(f.Dst(name), "old"));
        }
        f.Fill(paCut, {"1", "2"});
        // 1: entry (read-only) yes to all, overwrite yes, after-overwrite yes;
        // 2: overwrite yes, after-overwrite no.
        f.fakes.myMsgBox.script = {answerYesToAll, answerYes, answerYes, answerYes, answerNo};
        f.fakes.myMsgBox.defaultAnswer = answerCancel;
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés")));
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(5));
        QCOMPARE(f.fakes.myMsgBox.asked[2].title, QStringLiteral("Déplacer des Fichiers"));
        QCOMPARE(f.fakes.myMsgBox.asked[3].title,
                 QStringLiteral("Confirmer l'écrasement d'un fichier"));
        QCOMPARE(ReadBytes(f.Dst("1")), QByteArray("new1"));
        QVERIFY(!Exists(f.Src("1")));
        QCOMPARE(ReadBytes(f.Dst("2")), QByteArray("old"));
        QCOMPARE(ReadBytes(f.Src("2")), QByteArray("new2"));
    }

    // The same file under another name (a linked folder, a hard link) is
    // never truncated nor deleted, whatever the answers, by copy or by move.
    void sameFileNeverHarmed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("crossDevice");
        for (const char* kind : {"folder link", "hard link"}) {
            QTest::addRow("%s copy", kind) << kind << int(paCopy) << false;
            QTest::addRow("%s move", kind) << kind << int(paCut) << false;
            QTest::addRow("%s move by copy", kind) << kind << int(paCut) << true;
        }
    }
    void sameFileNeverHarmed() {
        QFETCH(QString, kind);
        QFETCH(int, action);
        QFETCH(bool, crossDevice);
        QVERIFY(WriteBytes(f.Src("data.txt"), "precious"));
        QString destination = f.dst;
        if (kind == "folder link") {
            destination = f.temp->path() + QStringLiteral("/alias");
            QVERIFY(MakeLink(f.src, destination));
        } else {
            QVERIFY(::link(EncodeFileName(f.Src("data.txt")).constData(),
                           EncodeFileName(f.Dst("data.txt")).constData()) == 0);
        }
        if (crossDevice) {
            SetFaultHook([](FaultPoint point, const QString&) {
                return InjectOn(FaultPoint::MoveRename, EXDEV, point);
            });
        }
        f.Fill(PasteAction(action), {"data.txt"});
        f.fakes.myMsgBox.defaultAnswer = answerYesToAll;
        QCOMPARE(f.Run(destination), QStringLiteral("Action Annulée"));
        QCOMPARE(ReadBytes(f.Src("data.txt")), QByteArray("precious"));
        QCOMPARE(ReadBytes(destination + QStringLiteral("/data.txt")), QByteArray("precious"));
        QCOMPARE(ListNames(f.src), QStringList{"data.txt"});
    }

    // A folder moved into the folder it already lies in, reached through a
    // linked folder, is its own destination: it stays with its empty
    // sub-folders, whatever its files' answers.
    void folderMovedOntoItselfStays() {
        QVERIFY(MakeDir(f.Src("keep")));
        QVERIFY(MakeDir(f.Src("keep/empty")));
        QVERIFY(MakeDir(f.Src("full")));
        QVERIFY(WriteBytes(f.Src("full/data.txt"), "precious"));
        const QString alias = f.temp->path() + QStringLiteral("/alias");
        QVERIFY(MakeLink(f.src, alias));
        f.Fill(paCut, {"keep", "full"});
        f.fakes.myMsgBox.defaultAnswer = answerNoToAll;
        QVERIFY(f.Run(alias).startsWith(QStringLiteral("Fichiers Déplacés en ")));
        QVERIFY(Exists(f.Src("keep/empty")));
        QCOMPARE(ReadBytes(f.Src("full/data.txt")), QByteArray("precious"));
    }

    void deleteSendsToTheTrash() {
        MakeTree();
        f.Fill(paDelete, {"a.txt", "folder", "dotted"});
        f.host.paneFolders = {f.src, f.temp->path() + QStringLiteral("/elsewhere")};
        const QString result = f.Run(f.src);
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Supprimés en ")), qPrintable(result));
        QCOMPARE(int(f.progress.AnimSet), 0);
        QVERIFY(!Exists(f.Src("a.txt")));
        QVERIFY(!Exists(f.Src("folder")));
        QCOMPARE(ReadBytes(f.Src("dotted/.keep")), QByteArray("k"));
        const QString files = f.temp->path() + QStringLiteral("/data/Trash/files/");
        QCOMPARE(ReadBytes(files + "a.txt"), QByteArray("aaaa"));
        QCOMPARE(ReadBytes(files + "d.txt"), QByteArray("ddddd"));
        QCOMPARE(ReadBytes(files + "e.txt"), QByteArray("e"));
        QCOMPARE(f.list.Count(), 0);
        QCOMPARE(f.host.relisted, std::vector<int>{0});
    }

    // A file that cannot be trashed stays, and the run says so instead of
    // reporting it deleted.
    void trashFailureIsReported() {
        QVERIFY(WriteBytes(f.Src("locked.txt"), "stays"));
        QVERIFY(WriteBytes(f.Src("other.txt"), "other"));
        SetFaultHook([](FaultPoint point, const QString&) {
            return InjectOn(FaultPoint::TrashRename, EACCES, point);
        });
        f.Fill(paDelete, {"locked.txt", "other.txt"});
        f.Run(f.src);
        QCOMPARE(ReadBytes(f.Src("locked.txt")), QByteArray("stays"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QVERIFY(f.fakes.questions.asked[0].text.startsWith(
            QStringLiteral("Oups...\nErreur dans CollerLesFichiers \n\n"
                           "Refaites une tentative, désolé...\n\n")));
        // The cause in French whatever the machine's locale, then its number.
        QVERIFY(
            f.fakes.questions.asked[0].text.endsWith(QStringLiteral("\n\nPermission refusée 13")));
        QCOMPARE(f.fakes.questions.asked[0].icon, MsgIcon::Exclamation);
    }

    // The trash says the cause that happened: a trash whose files/ is a plain
    // file gives ENOTDIR, reported once (no missing folder to make and try
    // again), the file staying where it is.
    void trashCauseReported() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "a"));
        const QString trash = f.temp->path() + QStringLiteral("/data/Trash");
        QVERIFY(QDir().mkpath(trash));
        QVERIFY(WriteBytes(trash + QStringLiteral("/files"), "not a folder"));
        f.Fill(paDelete, {"a.txt"});
        f.Run(f.src);
        QCOMPARE(ReadBytes(f.Src("a.txt")), QByteArray("a"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QVERIFY2(f.fakes.questions.asked[0].text.endsWith(
                     QStringLiteral("\n\n") + SystemErrorText(ENOTDIR) + QStringLiteral(" 20")),
                 qPrintable(f.fakes.questions.asked[0].text));
    }

    // A tree holding one name many times goes to the trash at a few attempts
    // a file, each under a name of its own.
    void manySameNamesDeleted() {
        const int count = 200;
        QVERIFY(MakeDir(f.Src("tree")));
        for (int i = 0; i < count; ++i) {
            QVERIFY(MakeDir(f.Src(QStringLiteral("tree/d%1").arg(i))));
            QVERIFY(WriteBytes(f.Src(QStringLiteral("tree/d%1/README.md").arg(i)), "r"));
        }
        f.Fill(paDelete, {"tree"});
        const quint64 before = TrashNameAttempts();
        QVERIFY(f.Run(f.src).startsWith(QStringLiteral("Fichiers Supprimés en ")));
        const quint64 attempts = TrashNameAttempts() - before;
        QVERIFY2(attempts <= quint64(count + 2), QByteArray::number(attempts).constData());
        QVERIFY(!Exists(f.Src("tree")));
        const QString trash = f.temp->path() + QStringLiteral("/data/Trash");
        QCOMPARE(ListNames(trash + QStringLiteral("/files")).size(), count);
        QCOMPARE(ListNames(trash + QStringLiteral("/info")).size(), count);
    }

    // An error after more than 2 seconds on one entry asks whether to go on.
    void longErrorAsksToContinue_data() {
        QTest::addColumn<bool>("slow");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("boxes");
        QTest::newRow("fast: the error only") << false << int(MsgAnswer::Yes) << "Fichiers" << 1;
        QTest::newRow("slow, yes") << true << int(MsgAnswer::Yes) << "Fichiers" << 2;
        QTest::newRow("slow, no") << true << int(MsgAnswer::No) << "Action Annulée" << 1;
    }
    void longErrorAsksToContinue() {
        QFETCH(bool, slow);
        QFETCH(int, answer);
        QFETCH(QString, result);
        QFETCH(int, boxes);
        QVERIFY(WriteBytes(f.Src("one"), "1"));
        QVERIFY(WriteBytes(f.Src("two"), "2"));
        SetFaultHook([](FaultPoint point, const QString&) {
            return point == FaultPoint::MoveRename     ? EXDEV
                   : point == FaultPoint::SourceUnlink ? EIO
                                                       : 0;
        });
        if (slow) {
            f.fakes.yield.onYield = [&] { f.fakes.clock.seconds += 1.5; };
        }
        f.fakes.questions.script = {MsgAnswer(answer)};
        f.Fill(paCut, {"one", "two"});
        QVERIFY(f.Run().startsWith(result));
        QCOMPARE(int(f.fakes.questions.asked.size()), boxes);
        if (slow) {
            QCOMPARE(f.fakes.questions.asked[0].text,
                     QStringLiteral("Oups...\n\nLes calculs semblent longs\n"
                                    "Voulez-vous quand même continuer ?"));
            QCOMPARE(f.fakes.questions.asked[0].buttons, MsgButtons::YesNo);
        }
        // The run ended at the first file: its copy is whole, its source kept.
        QCOMPARE(ReadBytes(f.Src("one")), QByteArray("1"));
        QCOMPARE(ReadBytes(f.Dst("one")), QByteArray("1"));
        QVERIFY(!Exists(f.Dst("two")));
    }

    // A missing folder on the path is created and the step tried again; a
    // step that keeps failing asks the 2-second question.
    void pathNotFoundRetries() {
        QVERIFY(WriteBytes(f.Src("one"), "1"));
        int unlinks = 0;
        SetFaultHook([&](FaultPoint point, const QString&) {
            if (point == FaultPoint::MoveRename) {
                return EXDEV;
            }
            if (point == FaultPoint::SourceUnlink) {
                f.fakes.clock.seconds += 0.5;
                return ++unlinks < 12 ? ENOTDIR : 0;
            }
            return 0;
        });
        f.fakes.questions.defaultAnswer = MsgAnswer::Yes;
        f.Fill(paCut, {"one"});
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Déplacés")));
        QCOMPARE(unlinks, 12);
        QCOMPARE(f.fakes.questions.asked.size(), size_t(2));  // after 2 s, then 2 s more
        QVERIFY(!Exists(f.Src("one")));
        QCOMPARE(ReadBytes(f.Dst("one")), QByteArray("1"));
    }
};

QTEST_GUILESS_MAIN(TestTransferMove)
#include "test_transfer_move.moc"
