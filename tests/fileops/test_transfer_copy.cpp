#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TransferFixture.h"
#include "common/FileHandles.h"

using namespace tandemo;
using namespace tandemo::test;

// The transfer engine copying: the list, the walk, the questions, the
// progress counters, cancel and pause, the end of the run.
class TestTransferCopy : public QObject {
    Q_OBJECT
    TransferFixture f;

    // Two files and a folder with two files of its own (one in a sub-folder).
    void MakeTree() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "aaaa"));
        QVERIFY(WriteBytes(f.Src("b.txt"), "bb"));
        QVERIFY(MakeDir(f.Src("folder")));
        QVERIFY(MakeDir(f.Src("folder/sub")));
        QVERIFY(WriteBytes(f.Src("folder/c.txt"), "ccc"));
        QVERIFY(WriteBytes(f.Src("folder/sub/d.txt"), "ddddd"));
    }

private Q_SLOTS:
    void init() { f.Reset(); }

    void noEntryDoesNothing() {
        f.list.Start(paCopy, f.src);
        QCOMPARE(f.Run(), QString());
        QCOMPARE(f.host.shown, 0);
        QCOMPARE(f.list.Count(), 4);
        QCOMPARE(f.host.pasteDisabled, 0);
    }

    void emptyOrRelativeDestinationRefused() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "a"));
        f.Fill(paCopy, {"a.txt"});
        QCOMPARE(f.Run(QString()), QString());
        QCOMPARE(f.Run(QStringLiteral("relative/folder")), QString());
        QCOMPARE(f.host.shown, 0);
        QCOMPARE(f.list.Count(), 5);
    }

    void copiesFilesAndExpandsFolders() {
        MakeTree();
        f.Fill(paCopy, {"a.txt", "b.txt", "folder"}, 6);
        f.host.paneFolders = {f.temp->path() + QStringLiteral("/dst"),
                              f.temp->path() + QStringLiteral("/DST")};
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Copiés en ")), qPrintable(result));
        QCOMPARE(ReadBytes(f.Dst("a.txt")), QByteArray("aaaa"));
        QCOMPARE(ReadBytes(f.Dst("folder/c.txt")), QByteArray("ccc"));
        QCOMPARE(ReadBytes(f.Dst("folder/sub/d.txt")), QByteArray("ddddd"));
        QCOMPARE(ReadBytes(f.Src("folder/sub/d.txt")), QByteArray("ddddd"));
        // The list is kept, expanded, with the grown total.
        QCOMPARE(f.list.Item(plExpanded), QStringLiteral("True"));
        QCOMPARE(f.list.Items().mid(plFirstEntry),
                 (QStringList{"a.txt", "b.txt", "folder", "folder/c.txt", "folder/sub/d.txt"}));
        QCOMPARE(f.list.Item(plTotalBytes), QStringLiteral("14"));
        QCOMPARE(f.host.pasteDisabled, 0);
        // Counters and window.
        QCOMPARE(f.progress.DoneBytes, 14.0);
        QCOMPARE(f.progress.TotalBytes, 14.0);
        QCOMPARE(f.progress.ItemCount, 9);
        QCOMPARE(f.progress.Caption, QStringLiteral("Copie des Fichiers en cours..."));
        QCOMPARE(int(f.progress.AnimSet), 1);
        QCOMPARE(f.host.shown, 1);
        QCOMPARE(f.host.hidden, 1);
        QVERIFY(f.host.labels.contains(
            QStringLiteral("Recherche des fichiers dans le dossier :\nfolder")));
        // Only the pane showing the destination exactly is listed again.
        QCOMPARE(f.host.relisted, std::vector<int>{0});
        QVERIFY(f.fakes.myMsgBox.asked.empty());
    }

    // A file of /proc pasted as the user pastes it: its size says 0, the copy
    // holds all that `cat` reads, the run says so, and the counters grow by
    // what was copied (the per-file bar never divides by the size of 0).
    void procFilePastedWhole() {
        const QString path = QStringLiteral("/proc/cpuinfo");
        struct stat st;
        if (::lstat(EncodeFileName(path).constData(), &st) != 0 || st.st_size != 0) {
            QSKIP("no /proc/cpuinfo whose size says 0");
        }
        const QByteArray expected = WithoutChangingLines(CatOutput(path));
        QVERIFY(expected.size() > 8192);
        f.list.Start(paCopy, QStringLiteral("/proc/"));
        f.list.Append({QStringLiteral("cpuinfo")});
        f.fakes.yield.onYield = [&] { f.fakes.clock.seconds += 0.2; };
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Copiés en ")), qPrintable(result));
        const QByteArray copied = ReadBytes(f.Dst("cpuinfo"));
        QCOMPARE(WithoutChangingLines(copied), expected);
        QCOMPARE(f.progress.DoneBytes, double(copied.size()));
        QCOMPARE(f.progress.TotalBytes, double(copied.size()));
        for (const FakeTransferHost::Bar& bar : f.host.fileBar) {
            QVERIFY(bar.percent >= 0 && bar.percent <= 100);
        }
    }

    // A second paste of a kept list does not walk the folders again, and the
    // byte counters add up to the total.
    void keptListNotWalkedAgain() {
        MakeTree();
        f.Fill(paCopy, {"a.txt", "folder"}, 4);
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        const QStringList kept = f.list.Items();
        QVERIFY(MakeDir(f.temp->path() + QStringLiteral("/again")));
        f.host.labels.clear();
        QVERIFY(f.Run(f.temp->path() + QStringLiteral("/again")).startsWith("Fichiers Copiés"));
        QCOMPARE(f.list.Items(), kept);
        QCOMPARE(f.host.labels.filter(QStringLiteral("Recherche")).size(), 0);
        QCOMPARE(ReadBytes(f.temp->path() + QStringLiteral("/again/folder/sub/d.txt")),
                 QByteArray("ddddd"));
        QCOMPARE(f.progress.DoneBytes, f.progress.TotalBytes);
        QCOMPARE(f.progress.DoneBytes, 12.0);
    }

    // A copy onto the file itself fails twice, harmlessly: the run is cancelled.
    void copyIntoItsOwnFolder() {
        QVERIFY(WriteBytes(f.Src("a.txt"), "precious"));
        f.Fill(paCopy, {"a.txt"});
        QCOMPARE(f.Run(f.src), QStringLiteral("Action Annulée"));
        QCOMPARE(ReadBytes(f.Src("a.txt")), QByteArray("precious"));
        QCOMPARE(f.list.Count(), 0);
        QCOMPARE(f.host.pasteDisabled, 1);
        QVERIFY(f.fakes.myMsgBox.asked.empty());
        QVERIFY(!f.progress.CancelRequested);
        QVERIFY(!f.host.visible);
    }

    void overwriteQuestionText() {
        QVERIFY(WriteBytes(f.Src("n.txt"), "new!"));
        QVERIFY(WriteBytes(f.Dst("n.txt"), "old"));
        f.Fill(paCopy, {"n.txt"});
        f.fakes.myMsgBox.script = {answerNo};
        f.Run();
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
        QCOMPARE(f.fakes.myMsgBox.asked[0].title,
                 QStringLiteral("Confirmer l'écrasement d'un fichier"));
        const QString message = f.fakes.myMsgBox.asked[0].message;
        QVERIFY2(
            message.startsWith(QStringLiteral("Voulez-vous remplacer le fichier\nn.txt\n3 octets"
                                              " Modifié le ")),
            qPrintable(message));
        QVERIFY(
            message.contains(QStringLiteral("\n\npar celui ci-dessous ?\n4 octets Modifié le ")));
        QCOMPARE(ReadBytes(f.Dst("n.txt")), QByteArray("old"));
    }

    // Each row: the answers, then what the two existing destinations hold
    // and how many questions were asked.
    void overwriteAnswers_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("yes, no") << QList<int>{answerYes, answerNo} << QByteArray("new1")
                                 << QByteArray("old2") << 2 << false;
        QTest::newRow("yes to all")
            << QList<int>{answerYesToAll} << QByteArray("new1") << QByteArray("new2") << 1 << false;
        QTest::newRow("no to all")
            << QList<int>{answerNoToAll} << QByteArray("old1") << QByteArray("old2") << 1 << false;
        QTest::newRow("cancel") << QList<int>{answerCancel} << QByteArray("old1")
                                << QByteArray("old2") << 1 << true;
    }
    void overwriteAnswers() {
        QFETCH(QList<int>, answers);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(int, questions);
        QFETCH(bool, cancelled);
        QVERIFY(WriteBytes(f.Src("1"), "new1"));
        QVERIFY(WriteBytes(f.Src("2"), "new2"));
        QVERIFY(WriteBytes(f.Dst("1"), "old1"));
        QVERIFY(WriteBytes(f.Dst("2"), "old2"));
        f.Fill(paCopy, {"1", "2"});
        f.fakes.myMsgBox.script.assign(answers.begin(), answers.end());
        f.fakes.myMsgBox.defaultAnswer = answerCancel;
        const QString result = f.Run();
        QCOMPARE(result == QStringLiteral("Action Annulée"), cancelled);
        QCOMPARE(ReadBytes(f.Dst("1")), first);
        QCOMPARE(ReadBytes(f.Dst("2")), second);
        QCOMPARE(int(f.fakes.myMsgBox.asked.size()), questions);
        QCOMPARE(f.list.Count() == 0, cancelled);
    }

    // In a folder the run has made, the destination is not looked at before
    // each file; a file another program puts there after that decision makes
    // the copy (or the rename) fail without replacing it, and the overwrite
    // question is then asked as for a file that was there from the start.
    void fileAppearingInAMadeFolder_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("landed");
        QTest::addColumn<bool>("sourceKept");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("copy, no") << int(paCopy) << int(answerNo) << QByteArray("intruder") << true
                                  << false;
        QTest::newRow("copy, yes")
            << int(paCopy) << int(answerYes) << QByteArray("new") << true << false;
        QTest::newRow("copy, cancel")
            << int(paCopy) << int(answerCancel) << QByteArray("intruder") << true << true;
        QTest::newRow("move, no") << int(paCut) << int(answerNo) << QByteArray("intruder") << true
                                  << false;
        QTest::newRow("move, yes")
            << int(paCut) << int(answerYes) << QByteArray("new") << false << false;
    }
    void fileAppearingInAMadeFolder() {
        QFETCH(int, action);
        QFETCH(int, answer);
        QFETCH(QByteArray, landed);
        QFETCH(bool, sourceKept);
        QFETCH(bool, cancelled);
        QVERIFY(MakeDir(f.Src("top")));
        QVERIFY(WriteBytes(f.Src("top/x.txt"), "new"));
        QVERIFY(WriteBytes(f.Src("top/y.txt"), "yyy"));
        f.Fill(PasteAction(action), {"top"});
        int injected = 0;
        // Puts the other program's file in place once the engine has decided
        // to copy x.txt: during its copy, or at the start of its rename.
        const auto inject = [&] {
            if (injected == 0 && Exists(f.Dst("top")) && !Exists(f.Dst("top/x.txt"))) {
                ++injected;
                QVERIFY(WriteBytes(f.Dst("top/x.txt"), "intruder"));
            }
        };
        f.fakes.yield.onYield = [&] {
            if (f.progress.CurrentFile == f.Src("top/x.txt") && f.progress.CurrentFileSize > 0) {
                inject();
            }
        };
        SetFaultHook([&](FaultPoint point, const QString& path) {
            if (point == FaultPoint::MoveRename && path == f.Src("top/x.txt")) {
                inject();
            }
            return 0;
        });
        f.fakes.myMsgBox.script = {answer};
        const QString result = f.Run();
        SetFaultHook({});
        QCOMPARE(injected, 1);
        QCOMPARE(result == QStringLiteral("Action Annulée"), cancelled);
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
        QCOMPARE(f.fakes.myMsgBox.asked[0].title,
                 QStringLiteral("Confirmer l'écrasement d'un fichier"));
        QVERIFY(f.fakes.myMsgBox.asked[0].message.startsWith(
            QStringLiteral("Voulez-vous remplacer le fichier\nx.txt\n8 octets Modifié le ")));
        QCOMPARE(ReadBytes(f.Dst("top/x.txt")), landed);
        QCOMPARE(Exists(f.Src("top/x.txt")), sourceKept);
        if (!cancelled) {
            QCOMPARE(ReadBytes(f.Dst("top/y.txt")), QByteArray("yyy"));
            QCOMPARE(Exists(f.Src("top/y.txt")), action == paCopy);
        }
        QCOMPARE(ListNames(f.Dst("top")).filter(QStringLiteral(".tandemo-")), QStringList());
    }

    // "Oui pour Tout" at the overwrite question still lets the attribute
    // question after it be asked, with its own memory.
    void attributeQuestionAfterOverwrite() {
        QVERIFY(WriteBytes(f.Src("1"), "new1"));
        QVERIFY(WriteBytes(f.Src("2"), "new2"));
        QVERIFY(::chmod(EncodeFileName(f.Src("1")).constData(), 0444) == 0);
        QVERIFY(::chmod(EncodeFileName(f.Src("2")).constData(), 0444) == 0);
        QVERIFY(WriteBytes(f.Dst("1"), "old1"));
        QVERIFY(WriteBytes(f.Dst("2"), "old2"));
        f.Fill(paCopy, {"1", "2"});
        f.fakes.myMsgBox.script = {answerYesToAll, answerYes, answerNo};
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(3));
        QCOMPARE(f.fakes.myMsgBox.asked[1].title, QStringLiteral("Copier des Fichiers"));
        QCOMPARE(f.fakes.myMsgBox.asked[2].title, QStringLiteral("Copier des Fichiers"));
        QCOMPARE(ReadBytes(f.Dst("1")), QByteArray("new1"));
        QCOMPARE(ReadBytes(f.Dst("2")), QByteArray("old2"));
    }

    void copyFullPathBothWays_data() {
        QTest::addColumn<bool>("fullPath");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }
    void copyFullPathBothWays() {
        QFETCH(bool, fullPath);
        QVERIFY(MakeDir(f.Src("top")));
        QVERIFY(MakeDir(f.Src("top/x")));
        QVERIFY(MakeDir(f.Src("top/y")));
        QVERIFY(WriteBytes(f.Src("top/x/same.txt"), "from x"));
        QVERIFY(WriteBytes(f.Src("top/y/same.txt"), "from y"));
        f.Fill(paCopy, {"top"});
        f.host.copyFullPath = fullPath;
        f.fakes.myMsgBox.defaultAnswer = answerYes;
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QVERIFY(Exists(f.Dst("top")));
        if (fullPath) {
            QCOMPARE(ReadBytes(f.Dst("top/x/same.txt")), QByteArray("from x"));
            QCOMPARE(ReadBytes(f.Dst("top/y/same.txt")), QByteArray("from y"));
            QVERIFY(f.fakes.myMsgBox.asked.empty());
        } else {
            // Every file lands in the destination itself; the second meets the first.
            QCOMPARE(ListNames(f.Dst("top")), QStringList());
            QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
            const QByteArray kept = ReadBytes(f.Dst("same.txt"));
            QVERIFY(kept == "from x" || kept == "from y");
        }
    }

    void namesOfEveryKind() {
        const QStringList names{"a|b",        "ligne\nsuivante",
                                "été à Noël", "avec espaces",
                                "-leading",   DecodeFileName(QByteArray("caf\xe9"))};
        QVERIFY(MakeDir(f.Src("dir|x")));
        QStringList entries;
        for (const QString& name : names) {
            QVERIFY(WriteBytes(f.Src(name), name.toUtf8()));
            QVERIFY(WriteBytes(f.Src("dir|x/" + name), "in " + name.toUtf8()));
            entries << name;
        }
        entries << QStringLiteral("dir|x");
        f.Fill(paCopy, entries);
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        for (const QString& name : names) {
            QCOMPARE(ReadBytes(f.Dst(name)), name.toUtf8());
            QCOMPARE(ReadBytes(f.Dst("dir|x/" + name)), "in " + name.toUtf8());
        }
        QCOMPARE(f.list.EntryCount(), 2 * names.size() + 1);
    }

    // A file whose destination is a folder of that name: no question, both
    // copies fail, the run is cancelled and the folder stays as it was.
    void destinationIsAFolder() {
        QVERIFY(WriteBytes(f.Src("same"), "file"));
        QVERIFY(MakeDir(f.Dst("same")));
        QVERIFY(WriteBytes(f.Dst("same/inside"), "kept"));
        f.Fill(paCopy, {"same"});
        QCOMPARE(f.Run(), QStringLiteral("Action Annulée"));
        QVERIFY(f.fakes.myMsgBox.asked.empty());
        QCOMPARE(ReadBytes(f.Dst("same/inside")), QByteArray("kept"));
    }

    // "Annuler" during a long copy stops it at once, without a retry: no
    // partial file, the old destination whole.
    void cancelStopsTheCopyAtOnce() {
        QVERIFY(WriteBytes(f.Src("big"), QByteArray(40 * 1024 * 1024, 'b')));
        QVERIFY(WriteBytes(f.Src("after"), "after"));
        QVERIFY(WriteBytes(f.Dst("big"), "old"));
        f.Fill(paCopy, {"big", "after"});
        f.fakes.myMsgBox.defaultAnswer = answerYes;
        int attempts = 0;
        f.fakes.yield.onYield = [&] {
            if (f.progress.CurrentFile.endsWith(QStringLiteral("big")) && f.fakes.yield.count > 1 &&
                !f.progress.CancelRequested) {
                ++attempts;
                f.progress.CancelRequested = true;  // what "Annuler" does
                f.progress.CopyCancel = 1;
            }
        };
        QCOMPARE(f.Run(), QStringLiteral("Action Annulée"));
        QCOMPARE(attempts, 1);
        QCOMPARE(ReadBytes(f.Dst("big")), QByteArray("old"));
        QVERIFY(!Exists(f.Dst("after")));
        QCOMPARE(ListNames(f.dst), QStringList{"big"});
        QVERIFY(!f.progress.CancelRequested);
    }

    // Closing the window lets the current copy finish and stops before the next.
    void closeStopsAfterTheCurrentFile() {
        QVERIFY(WriteBytes(f.Src("big"), QByteArray(20 * 1024 * 1024, 'b')));
        QVERIFY(WriteBytes(f.Src("after"), "after"));
        f.Fill(paCopy, {"big", "after"});
        f.fakes.yield.onYield = [&] {
            if (f.progress.CurrentFile.endsWith(QStringLiteral("big"))) {
                f.progress.CancelRequested = true;  // the window's close
            }
        };
        QCOMPARE(f.Run(), QStringLiteral("Action Annulée"));
        QCOMPARE(FileLengthOf(f.Dst("big")), qint64(20 * 1024 * 1024));
        QVERIFY(!Exists(f.Dst("after")));
    }

    // Pause holds the run between entries until resumed.
    void pauseHoldsTheRun() {
        QVERIFY(WriteBytes(f.Src("a"), "a"));
        f.Fill(paCopy, {"a"});
        f.progress.Paused = true;
        int pausedYields = 0;
        f.fakes.yield.onYield = [&] {
            if (f.progress.Paused) {
                QVERIFY(!Exists(f.Dst("a")));
                if (++pausedYields == 5) {
                    f.progress.Paused = false;
                }
            }
        };
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QCOMPARE(pausedYields, 5);
        QVERIFY(Exists(f.Dst("a")));
    }

    static bool Rename(const QString& from, const QString& to) {
        return ::rename(EncodeFileName(from).constData(), EncodeFileName(to).constData()) == 0;
    }

    // The folders of the files are held open from one file to the next; a
    // pause lets them go: folders that another program put at the same
    // paths meanwhile are the ones the next files are copied from and into.
    void pauseLooksAtTheFoldersAgain() {
        const QStringList names{"a.txt", "b.txt", "c.txt"};
        QVERIFY(MakeDir(f.Src("dossier")));
        for (const QString& name : names) {
            QVERIFY(WriteBytes(f.Src("dossier/") + name, "ancien"));
        }
        QStringList after;  // the files still to copy at the pause
        f.fakes.yield.onYield = [&] {
            if (f.progress.Paused) {
                f.progress.Paused = false;
                return;
            }
            const QStringList copied = ListNames(f.Dst("dossier"));
            if (!after.isEmpty() || copied.size() != 1) {
                return;  // not right after the first file
            }
            after = names;
            after.removeOne(copied[0]);
            f.progress.Paused = true;
            QVERIFY(Rename(f.Src("dossier"), f.Src("ancien")));
            QVERIFY(MakeDir(f.Src("dossier")));
            for (const QString& name : after) {
                QVERIFY(WriteBytes(f.Src("dossier/") + name, "nouveau"));
            }
            QVERIFY(Rename(f.Dst("dossier"), f.Dst("ailleurs")));
            QVERIFY(MakeDir(f.Dst("dossier")));
        };
        f.Fill(paCopy, {"dossier"});
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QCOMPARE(after.size(), 2);
        QCOMPARE(ListNames(f.Dst("dossier")), after);
        for (const QString& name : after) {
            QCOMPARE(ReadBytes(f.Dst("dossier/") + name), QByteArray("nouveau"));
        }
        QCOMPARE(ListNames(f.Dst("ailleurs")).size(), 1);
    }

    // The overwrite question lets the held folders go as a pause does: while
    // it waits, another program may put other folders at the same paths, and
    // the files after it are copied from and into those.
    void overwriteQuestionLooksAtTheFoldersAgain_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("replaced");  // the questioned file copied
        QTest::newRow("remplacer") << int(answerYes) << QStringList{"b.txt"};
        QTest::newRow("passer") << int(answerNo) << QStringList{};
    }
    void overwriteQuestionLooksAtTheFoldersAgain() {
        QFETCH(int, answer);
        QFETCH(QStringList, replaced);
        const QStringList names{"a.txt", "b.txt", "c.txt", "d.txt"};
        QStringList entries;
        QVERIFY(MakeDir(f.Src("dossier")));
        for (const QString& name : names) {
            QVERIFY(WriteBytes(f.Src("dossier/") + name, "ancien"));
            entries << QStringLiteral("dossier/") + name;
        }
        QVERIFY(MakeDir(f.Dst("dossier")));
        QVERIFY(WriteBytes(f.Dst("dossier/b.txt"), "vieux"));
        f.fakes.myMsgBox.script = {answer};
        f.fakes.myMsgBox.onAsk = [&] {
            QCOMPARE(ListNames(f.Dst("dossier")), (QStringList{"a.txt", "b.txt"}));
            QVERIFY(Rename(f.Src("dossier"), f.Src("ancien")));
            QVERIFY(MakeDir(f.Src("dossier")));
            for (const QString& name : names) {
                QVERIFY(WriteBytes(f.Src("dossier/") + name, "nouveau"));
            }
            QVERIFY(Rename(f.Dst("dossier"), f.Dst("ailleurs")));
            QVERIFY(MakeDir(f.Dst("dossier")));
        };
        f.Fill(paCopy, entries);
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
        const QStringList expected = replaced + QStringList{"c.txt", "d.txt"};
        QCOMPARE(ListNames(f.Dst("dossier")), expected);
        for (const QString& name : expected) {
            QCOMPARE(ReadBytes(f.Dst("dossier/") + name), QByteArray("nouveau"));
        }
        // What was there before the question stayed in the folder moved away.
        QCOMPARE(ListNames(f.Dst("ailleurs")), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(ReadBytes(f.Dst("ailleurs/b.txt")), QByteArray("vieux"));
    }

    // A fifo picked among the files is refused without being opened: an
    // open would let go a writer waiting for a reader, which the close
    // right after then breaks.
    // A fifo picked among the files, or inside a pasted folder.
    void fifoNeverOpened_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("picked") << QString();
        QTest::newRow("in a folder") << QStringLiteral("dossier/");
    }
    void fifoNeverOpened() {
        QFETCH(QString, folder);
        QVERIFY(folder.isEmpty() || MakeDir(f.Src(folder)));
        QVERIFY(::mkfifo(EncodeFileName(f.Src(folder + "tube")).constData(), 0644) == 0);
        QVERIFY(WriteBytes(f.Src(folder + "a.txt"), "a"));
        FdCloser watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        QVERIFY(watch.Get() >= 0);
        QVERIFY(::inotify_add_watch(watch.Get(), EncodeFileName(f.Src(folder + "tube")).constData(),
                                    IN_OPEN) >= 0);
        if (folder.isEmpty()) {
            f.Fill(paCopy, {"a.txt", "tube"});
        } else {
            f.Fill(paCopy, {"dossier"});
        }
        f.Run();
        QCOMPARE(ReadBytes(f.Dst(folder + "a.txt")), QByteArray("a"));
        QVERIFY(!Exists(f.Dst(folder + "tube")));
        char events[4096];
        QCOMPARE(::read(watch.Get(), events, sizeof events), ssize_t(-1));
        QCOMPARE(errno, EAGAIN);
    }

    // The destination folder removed by another program while a file is
    // copied into it: the copy made again by the paths reads the file from
    // its start, never an empty or cut file under its name.
    void destinationFolderRemovedDuringTheCopy() {
        QVERIFY(MakeDir(f.Src("dossier")));
        QVERIFY(WriteBytes(f.Src("dossier/a.txt"), "contenu"));
        bool removed = false;
        f.fakes.yield.onYield = [&] {
            // Past the look at a.txt, once its copy has begun in the folder.
            if (!removed && f.progress.CurrentFile == f.Src("dossier/a.txt") &&
                Exists(f.Dst("dossier"))) {
                removed = QDir(f.Dst("dossier")).removeRecursively();
            }
        };
        f.Fill(paCopy, {"dossier/a.txt"});
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        QVERIFY(removed);
        QCOMPARE(ReadBytes(f.Dst("dossier/a.txt")), QByteArray("contenu"));
    }

    // The per-file bar moves at most every 120 ms of the clock, and an empty
    // file or a copy within the first millisecond never divides by zero.
    void perFileBarThrottled() {
        QVERIFY(WriteBytes(f.Src("big"), QByteArray(64 * 1024 * 1024, 'x')));
        QVERIFY(WriteBytes(f.Src("empty"), ""));
        f.Fill(paCopy, {"big", "empty"});
        f.fakes.yield.onYield = [&] { f.fakes.clock.seconds += 0.07; };
        QVERIFY(f.Run().startsWith(QStringLiteral("Fichiers Copiés")));
        int shown = 0;
        for (const FakeTransferHost::Bar& bar : f.host.fileBar) {
            QVERIFY(bar.percent >= 0 && bar.percent <= 100);
            shown += bar.visible && bar.percent > 0 && bar.percent < 100;
        }
        // 8 chunks, 70 ms apart: the bar moves on every second one only.
        QVERIFY2(shown >= 2 && shown <= 4, qPrintable(QString::number(shown)));
        QCOMPARE(f.host.fileBar.back().percent, 100);
        QCOMPARE(f.progress.CurrentFileDone, 0.0);
    }

    static qint64 FileLengthOf(const QString& path) {
        struct stat st;
        return ::lstat(EncodeFileName(path).constData(), &st) == 0 ? st.st_size : -1;
    }
};

QTEST_GUILESS_MAIN(TestTransferCopy)
#include "test_transfer_copy.moc"
