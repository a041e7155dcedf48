// The rename of one item: the free name sought in the name part, the names
// refused, the extension question, and no rename ever replacing an item.
#include <QTemporaryDir>
#include <QtTest>

#include "EditsFixture.h"
#include "common/FileSystem.h"
#include "common/FreeNames.h"
#include "common/Paths.h"
#include "fileops/ItemRename.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

// Every question a rename would put on screen goes to a FakeQuestions. It records each one in
// asked and replies with defaultAnswer.
class TestItemRename : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts() {
        // The message ends with each refused character followed by a blank.
        QCOMPARE(RefusedCharsMessage(),
                 QStringLiteral("Vous ne pouvez pas utiliser les caractères suivants :\n\n"
                                "\\ / : * ? \" < > | "));
        // The old extension comes first, then the new one, each with its leading dot.
        QCOMPARE(ExtensionQuestionText(".txt", ".doc"),
                 QStringLiteral("Vous avez modifié l'extension du fichier :\n\n.txt en .doc\n\n"
                                "Il se peut que le fichier devienne inutilisable.\n\n\n"
                                "Voulez-vous vraiment modifier l'extension ?"));
        // The full path goes into the text. commit() expects exactly this text as the last
        // question of every failed rename.
        QCOMPARE(RenameFailureText("/d/a.txt"),
                 QStringLiteral("Oups...\n\nImpossible de renommer le fichier :\n/d/a.txt\n\n"
                                "Il est possible que le fichier n'existe plus\n"
                                "ou que ce nom existe déjà"));
    }

    void refusedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("invalid");  // refused everywhere
        QTest::addColumn<bool>("refused");  // refused by the rename box
        QTest::newRow("plain") << "a b.txt" << false << false;
        QTest::newRow("accents") << "Été.txt" << false << false;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("dot") << "." << true << true;
        QTest::newRow("dot dot") << ".." << true << true;
        // Three dots is an ordinary name. Among names made only of dots, just "." and ".." are
        // refused.
        QTest::newRow("three dots") << "..." << false << false;
        QTest::newRow("slash") << "a/b" << true << true;
        QTest::newRow("parent path") << "../x" << true << true;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << true
                             << true;
        // Each character here makes a name that the rename box refuses but that is not invalid
        // everywhere. The slash is refused everywhere, as the slash row shows.
        const QString nine = QStringLiteral("\\:*?\"<>|");
        for (const QChar c : nine) {
            QTest::newRow(qPrintable(QStringLiteral("char ") + c))
                << QStringLiteral("a") + c + QStringLiteral(".txt") << false << true;
        }
    }
    // In every row, a name invalid everywhere is also refused by the box. No row has invalid true
    // and refused false.
    void refusedNames() {
        QFETCH(QString, name);
        QFETCH(bool, invalid);
        QFETCH(bool, refused);
        QCOMPARE(NameInvalid(name), invalid);
        QCOMPARE(NameRefused(name), refused);
    }

    // The commit of the rename box over a real folder: what is asked, what
    // lies on disk afterwards.
    void commit_data() {
        QTest::addColumn<QString>("folder");  // below the temporary folder
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");  // to the extension question: 1 Yes, 0 No
        // Holds a RenameResult outcome as an int, so the rows can carry it.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("newName");
        // Counts every question shown, whether it is the extension question or the failure
        // message.
        QTest::addColumn<int>("questions");
        const QStringList none;
        QTest::newRow("unchanged") << "d" << none << "a.txt"
                                   << "a.txt" << 1 << int(RenameResult::Unchanged) << "a.txt" << 0;
        QTest::newRow("new name") << "d" << none << "a.txt"
                                  << "b.txt" << 1 << int(RenameResult::Renamed) << "b.txt" << 0;
        // The free name is sought ignoring letter case. The item's own notes.txt therefore blocks
        // Notes.txt, and 2 goes before the extension.
        QTest::newRow("case only")
            << "d" << none << "notes.txt"
            << "Notes.txt" << 1 << int(RenameResult::Renamed) << "Notes(2).txt" << 0;
        // b.txt and b(2).txt are both taken, so the search moves on to 3. The extension is
        // unchanged, so nothing is asked.
        QTest::newRow("taken") << "d" << QStringList{"b.txt", "b(2).txt"} << "a.txt"
                               << "b.txt" << 1 << int(RenameResult::Renamed) << "b(3).txt" << 0;
        // A folder takes a name too, and B blocks b because case is ignored.
        QTest::newRow("taken by a folder") << "d" << QStringList{"B/"} << "a"
                                           << "b" << 1 << int(RenameResult::Renamed) << "b(2)" << 0;
        QTest::newRow("extension yes")
            << "d" << none << "a.txt"
            << "a.doc" << 1 << int(RenameResult::Renamed) << "a.doc" << 1;
        // Answering No declines the rename and leaves the folder as it was.
        QTest::newRow("extension no")
            << "d" << none << "a.txt"
            << "a.doc" << 0 << int(RenameResult::Declined) << "a.txt" << 1;
        // The dot in the folder's name is never read as an extension. README2 has no extension, so
        // the number goes at the end.
        QTest::newRow("dotted folder, no dot in the name")
            << "v1.2" << QStringList{"README2"} << "README"
            << "README2" << 1 << int(RenameResult::Renamed) << "README2(2)" << 0;
        // The typed name is not trimmed. One question is asked and answered Yes, and the blank
        // stays in the new name.
        QTest::newRow("trailing blanks kept")
            << "d" << none << "a.txt"
            << "a.txt " << 1 << int(RenameResult::Renamed) << "a.txt " << 1;
        // A typed path fails with the failure message as its only question. Nothing on disk moves,
        // and nothing is written beside the folder.
        QTest::newRow("slash") << "d" << none << "a.txt"
                               << "../a.txt" << 1 << int(RenameResult::Failed) << "a.txt" << 1;
        QTest::newRow("dot dot") << "d" << none << "a"
                                 << ".." << 1 << int(RenameResult::Failed) << "a" << 1;
        QTest::newRow("pasted colon")
            << "d" << none << "a.txt"
            << "a:b.txt" << 1 << int(RenameResult::Failed) << "a.txt" << 1;
        // gone.txt is never created, so the rename meets a missing item and fails.
        QTest::newRow("vanished") << "d" << none << "gone.txt"
                                  << "b.txt" << 1 << int(RenameResult::Failed) << "" << 1;
    }
    void commit() {
        QFETCH(QString, folder);
        QFETCH(QStringList, existing);
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(QString, newName);
        QFETCH(int, questions);
        QTemporaryDir tmp;
        // The folder path ends with a slash because names are joined directly onto it.
        const QString dir = tmp.path() + "/" + folder + "/";
        QVERIFY(QDir().mkpath(dir));
        if (oldName != QLatin1String("gone.txt"))
            MakeFile(dir + oldName, "old");
        for (const QString& e : existing) {
            if (e.endsWith('/'))
                QVERIFY(QDir().mkpath(dir + e));
            else
                MakeFile(dir + e, "other");
        }
        // This listing is compared later when the rename did not happen.
        const QStringList before = Entries(dir);
        FakeQuestions q;
        q.defaultAnswer = answer ? MsgAnswer::Yes : MsgAnswer::No;
        const RenameResult r = CommitRename(dir, oldName, typed, &q);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(int(q.asked.size()), questions);
        if (outcome == RenameResult::Renamed) {
            QCOMPARE(r.newName, newName);
            QCOMPARE(Contents(dir + newName), QByteArray("old"));
            // The old name must be gone unless it equals the new one.
            QVERIFY(!Exists(dir + oldName) || newName == oldName);
        } else {
            QCOMPARE(Entries(dir), before);  // nothing moved, nothing replaced
        }
        // Items already present keep their own contents, because no rename ever replaces an item.
        for (const QString& e : existing) {
            if (!e.endsWith('/'))
                QCOMPARE(Contents(dir + e), QByteArray("other"));
        }
        if (outcome == RenameResult::Failed) {
            QCOMPARE(q.asked.back().text, RenameFailureText(dir + oldName));
            QCOMPARE(q.asked.back().title, kAppTitle);
        }
        // For a typed ../ path, the temporary folder must still hold only the test folder.
        if (typed.startsWith(QLatin1String("../")))
            QCOMPARE(Entries(tmp.path()), QStringList{folder});
    }

    void extensionQuestionShowsNamePartExtensions() {
        QTemporaryDir tmp;
        // The folder's name has a dot and the file's name has two. Only the last dot of the file's
        // name part counts, so the question reads .gz to .zip.
        const QString dir = tmp.path() + "/a.b/";
        QVERIFY(QDir().mkpath(dir));
        MakeFile(dir + "x.tar.gz");
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::Yes;
        QCOMPARE(CommitRename(dir, "x.tar.gz", "x.zip", &q).newName, QStringLiteral("x.zip"));
        QCOMPARE(q.asked.size(), size_t(1));
        QCOMPARE(q.asked[0].text, ExtensionQuestionText(".gz", ".zip"));
        QCOMPARE(q.asked[0].title, QStringLiteral("Renommer un fichier"));
        QCOMPARE(q.asked[0].buttons, MsgButtons::YesNo);
        QCOMPARE(q.asked[0].icon, MsgIcon::None);
    }

    // An item that appears under the free name after it was chosen is never
    // replaced: the rename fails instead.
    void noReplaceInARace() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/";
        MakeFile(dir + "a.txt", "a");
        // UniqueName finds b.txt free. The file made there next plays an item that appears after
        // the free name was chosen.
        const QString target = UniqueName(dir + "b", ".txt");
        MakeFile(target, "appeared");
        QString newPath;
        // RenameToFreeName returns 0 on success and fills newPath. It seeks the free name afresh
        // at rename time, so it lands on b(2).txt and leaves the newcomer alone.
        QCOMPARE(RenameToFreeName(dir, "a.txt", "b.txt", newPath), 0);
        QCOMPARE(newPath, dir + "b(2).txt");
        QCOMPARE(Contents(dir + "b.txt"), QByteArray("appeared"));
        // The lower layer refuses an existing target outright.
        MakeFile(dir + "c.txt", "c");
        // The lower layer returns an errno value instead of replacing the target.
        QCOMPARE(RenameNoReplace(dir + "c.txt", dir + "b.txt"), EEXIST);
        QCOMPARE(Contents(dir + "b.txt"), QByteArray("appeared"));
    }

    // A run of renames keeps each folder's names from one rename to the next:
    // every name it picks is the one a fresh read of the folder gives.
    void runOfRenamesMatchesAFreshRead_data() {
        QTest::addColumn<QStringList>("existing");  // "d:" makes a folder
        QTest::addColumn<QStringList>("renames");   // "old>wanted", in order
        QTest::addColumn<QStringList>("expected");  // the names given
        // All three names become Noel.txt. Each later rename takes the next number, just as a
        // fresh read of the folder would give.
        QTest::newRow("accent-free names collide")
            << QStringList{"Noël.txt", "Noèl.txt", "Nöel.txt"}
            << QStringList{"Noël.txt>Noel.txt", "Noèl.txt>Noel.txt", "Nöel.txt>Noel.txt"}
            << QStringList{"Noel.txt", "Noel(2).txt", "Noel(3).txt"};
        // NOEL.TXT and noel(2).txt block numbers 1 and 2 without regard to case, so the rename
        // gets 3.
        QTest::newRow("an entry of other letter case is not taken")
            << QStringList{"NOEL.TXT", "noel(2).txt", "Noël.txt"}
            << QStringList{"Noël.txt>Noel.txt"} << QStringList{"Noel(3).txt"};
        // The E.txt given by the first rename blocks e.txt in the second.
        QTest::newRow("a name given in the run blocks its other case")
            << QStringList{"é1.txt", "é2.txt"} << QStringList{"é1.txt>E.txt", "é2.txt>e.txt"}
            << QStringList{"E.txt", "e(2).txt"};
        // The a.txt left by the first rename makes A.txt free for the second.
        QTest::newRow("a name left in the run is free again")
            << QStringList{"a.txt", "c.txt"} << QStringList{"a.txt>b.txt", "c.txt>A.txt"}
            << QStringList{"b.txt", "A.txt"};
        // Été.txt leaves, but ÉTÉ.txt stays and still blocks été.txt, so 2 is added.
        QTest::newRow("a name left while its other case stays")
            << QStringList{"Été.txt", "ÉTÉ.txt", "x.txt"}
            << QStringList{"Été.txt>y.txt", "x.txt>été.txt"} << QStringList{"y.txt", "été(2).txt"};
        // The folder Rapport and the file Rapport(2) are both taken. With no extension, the number
        // goes at the end: Rapport(3).
        QTest::newRow("a name taken by a folder")
            << QStringList{"d:Rapport", "d:Éte", "Rapport(2)"} << QStringList{"Éte>Rapport"}
            << QStringList{"Rapport(3)"};
        // Only the last extension is split off, so the number lands between tar and gz.
        QTest::newRow("the number goes before the extension of the name")
            << QStringList{"x.tar.gz", "é.tar.gz"} << QStringList{"é.tar.gz>x.tar.gz"}
            << QStringList{"x.tar(2).gz"};
        // x itself is free, so it is given as it is, even though x(2) is taken.
        QTest::newRow("a gap is not filled before the name itself")
            << QStringList{"x(2)", "é"} << QStringList{"é>x"} << QStringList{"x"};
        QTest::newRow("renamed to its own name of other case")
            << QStringList{"notes.txt"} << QStringList{"notes.txt>Notes.txt"}
            << QStringList{"Notes(2).txt"};
    }
    // One FreeNames is carried through every rename of the row. Each name it gives must equal what
    // UniqueName reads from the folder just before that rename.
    void runOfRenamesMatchesAFreshRead() {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, renames);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/";
        for (const QString& entry : existing) {
            if (entry.startsWith("d:"))
                QVERIFY(QDir().mkdir(dir + entry.mid(2)));
            else
                MakeFile(dir + entry);
        }
        FreeNames run;
        QStringList given;
        for (const QString& rename : renames) {
            const QString oldName = rename.section('>', 0, 0);
            const QString wanted = rename.section('>', 1);
            // This is read while the old item still lies in the folder, as a fresh read would find
            // it.
            const QString fresh = UniqueName(dir + RemoveExtension(wanted), GetExtension(wanted));
            QString newPath;
            QCOMPARE(RenameToFreeName(dir, oldName, wanted, newPath, run), 0);
            QCOMPARE(newPath, fresh);
            QVERIFY(!Exists(dir + oldName));
            given << SplitPath(newPath).name;
        }
        QCOMPARE(given, expected);
    }

    // The folder must be absolute and end with a slash. "/tmp" has no slash, so it gets EINVAL
    // like the empty and relative folders, and newPath stays empty.
    void folderMustBeAbsolute() {
        QString newPath;
        QCOMPARE(RenameToFreeName(QString(), "a.txt", "b.txt", newPath), EINVAL);
        QCOMPARE(RenameToFreeName("relative/", "a.txt", "b.txt", newPath), EINVAL);
        QCOMPARE(RenameToFreeName("/tmp", "a.txt", "b.txt", newPath), EINVAL);
        QVERIFY(newPath.isEmpty());
    }

    void bytesThatAreNotUtf8() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/";
        // The name's bytes are not valid UTF-8. DecodeFileName turns them into a QString that the
        // rename can still act on.
        const QString odd = DecodeFileName(QByteArray("caf\xE9.txt"));
        MakeFile(dir + odd, "x");
        FakeQuestions q;
        const RenameResult r = CommitRename(dir, odd, "cafe.txt", &q);
        QCOMPARE(r.outcome, RenameResult::Renamed);
        QCOMPARE(Contents(dir + "cafe.txt"), QByteArray("x"));
        // The extension stays .txt, so nothing is asked.
        QVERIFY(q.asked.empty());
    }
};

// Runs without a GUI application, since the commit talks only to FakeQuestions.
QTEST_GUILESS_MAIN(TestItemRename)
#include "test_itemrename.moc"
