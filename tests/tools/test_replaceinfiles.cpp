/*
 * Tests ReplaceInFiles and its helpers CreateSavePath and RelativeToBase against real files in the
 * fixture's temporary folder. Each grid row carries flags, and only rows that are both checked and
 * found are replaced; each of them is first backed up under a numbered "Sauvegarde" folder at its
 * path relative to the base. Scripted fakes answer the questions: myMsgBox answers per file, and
 * questions takes the path errors. Failures of single files are gathered in f.errors as "path\r\n
 * -> erreur : text" lines. FailingFiles and the yield hook stand in for failing disks and for
 * other programs writing meanwhile.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QtTest>

#include "ToolsFixture.h"
#include "common/HiddenLeftovers.h"
#include "common/Questions.h"
#include "tools/Backups.h"
#include "tools/ReplaceInFiles.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// The flags every row needs before it is replaced.
constexpr qint32 kCheckedFound = rdChecked | rdFound;

// lstat does not follow a link; if the call fails, the zeroed struct gives a mode of 0.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    ::lstat(EncodeFileName(path).constData(), &st);
    return st.st_mode;
}

// Whether `path` carries the program's mark of a hidden file.
bool Marked(const QString& path) {
    // Only whether the call succeeds matters; the value read into the buffer is never looked at.
    char value[256];
    return ::lgetxattr(EncodeFileName(path).constData(), HiddenLeftovers::kMarkAttribute, value,
                       sizeof value) >= 0;
}

// Uses the fixture's own file operations unless a failing set is passed in.
ReplaceResult Run(ToolsFixture& f, const QStringList& searches, const QStringList& replacements,
                  ToolFiles* files = nullptr) {
    return ReplaceInFiles(f.grid, searches, replacements, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                          &f.fakes.questions, f.errors, files ? *files : f.files);
}

}  // namespace

class TestReplaceInFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each call takes the lowest number that has no entry of that name. Here 0 and 1 become
    // folders, 2 is a plain file and 3 a link to nothing, so the third call skips both and makes
    // 4. A trailing slash on the base changes nothing.
    void createSavePathTakesTheFirstFreeNumber() {
        ToolsFixture f;
        QCOMPARE(CreateSavePath(f.dir.path(), f.files, &f.fakes.questions), f.Path("Sauvegarde0"));
        QCOMPARE(CreateSavePath(f.dir.path() + "/", f.files, &f.fakes.questions),
                 f.Path("Sauvegarde1"));
        f.Make("Sauvegarde2", "a file of that name");
        QVERIFY(::symlink("nowhere", EncodeFileName(f.Path("Sauvegarde3")).constData()) == 0);
        QCOMPARE(CreateSavePath(f.dir.path(), f.files, &f.fakes.questions), f.Path("Sauvegarde4"));
        QVERIFY(QFileInfo(f.Path("Sauvegarde4")).isDir());
        QVERIFY(f.fakes.questions.asked.empty());
    }

    void aFileNamedSauvegarde0() {
        ToolsFixture f;
        f.Make("Sauvegarde0", "x");
        // An existing file of that name is skipped, not overwritten.
        QCOMPARE(CreateSavePath(f.dir.path(), f.files, &f.fakes.questions), f.Path("Sauvegarde1"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0")), QByteArray("x"));
    }

    void createSavePathMakesTheMissingBase() {
        ToolsFixture f;
        // The missing folders of the base, including a hidden one, are made before the numbered
        // folder.
        QCOMPARE(CreateSavePath(f.Path("x/.cache/y"), f.files, &f.fakes.questions),
                 f.Path("x/.cache/y/Sauvegarde0"));
        QVERIFY(QFileInfo(f.Path("x/.cache/y/Sauvegarde0")).isDir());
    }

    void createSavePathRefusesARelativeBase() {
        ToolsFixture f;
        // A relative base gives an empty result and one question with the error text, and no
        // folder is made.
        QCOMPARE(CreateSavePath("Collez le chemin", f.files, &f.fakes.questions), QString());
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].text,
                 QStringLiteral("Erreur dans CreateSavePath\nChemin non valide"));
    }

    void relativeToBase_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("relative");
        QTest::newRow("sub-folder") << "/data/sub/a.txt"
                                    << "/data"
                                    << "sub/a.txt";
        QTest::newRow("base with /") << "/data/a.txt"
                                     << "/data/"
                                     << "a.txt";
        QTest::newRow("root") << "/a.txt"
                              << "/"
                              << "a.txt";
        // The base must end at a separator in the file's path: "/database" begins with "/data" but
        // is not under it, so the result is empty.
        QTest::newRow("not at a separator") << "/database/a.txt"
                                            << "/data"
                                            << "";
        QTest::newRow("elsewhere") << "/other/a.txt"
                                   << "/data"
                                   << "";
        // A relative base, a path with "..", and the base itself all give an empty string, which
        // reads as outside the base.
        QTest::newRow("relative base") << "data/a.txt"
                                       << "data"
                                       << "";
        QTest::newRow("dot-dot") << "/data/../etc/a"
                                 << "/data"
                                 << "";
        QTest::newRow("the base itself") << "/data/"
                                         << "/data"
                                         << "";
    }
    void relativeToBase() {
        QFETCH(QString, file);
        QFETCH(QString, base);
        QFETCH(QString, relative);
        QCOMPARE(RelativeToBase(file, base), relative);
    }

    // Only rows both checked and found; each is backed up under its relative
    // path, then rewritten; untouched bytes stay as they were.
    void backsUpThenRewrites() {
        ToolsFixture f;
        // The content is not valid UTF-8 and mixes CR LF with LF, to show that the bytes around
        // the replacements are written back unchanged.
        const QByteArray latin1("Caf\xE9 abc\r\nabc\n\xFF");
        const QString a = f.Make("sub/a.txt", latin1);
        const QString b = f.Make("b.txt", "abc");
        const QString c = f.Make("c.txt", "abc");
        const QString d = f.Make("d.txt", "rien");
        // Grid rows are numbered from 1 in the order given: a, then b (checked only), c (found
        // only), and d, whose content has no "abc".
        FillGrid(
            f.grid,
            {{a, kCheckedFound}, {b, rdChecked}, {c, rdFound}, {d, kCheckedFound | rdPainted}});
        // The second pair has an empty search, which is skipped, so "never" is written nowhere.
        const ReplaceResult r = Run(f, {"abc", ""}, {"X", "never"});
        QCOMPARE(r.backupFolder, f.Path("Sauvegarde0"));
        // Two files count as rewritten: a, and also d, whose content does not change.
        QCOMPARE(r.rewritten, 2);
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(ReadBytes(a), QByteArray("Caf\xE9 X\r\nX\n\xFF"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/sub/a.txt")), latin1);
        QCOMPARE(ReadBytes(b), QByteArray("abc"));
        QCOMPARE(ReadBytes(c), QByteArray("abc"));
        QVERIFY(!QFile::exists(f.Path("Sauvegarde0/b.txt")));
        // An unchanged file is backed up and marked all the same.
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/d.txt")), QByteArray("rien"));
        // A replaced row gains rdReplaced, and row 4 no longer carries rdPainted; row 2, which was
        // not replaced, keeps its flags as they were.
        QCOMPARE(f.grid.RowData(1), kCheckedFound | rdReplaced);
        QCOMPARE(f.grid.RowData(2), rdChecked);
        QCOMPARE(f.grid.RowData(4), kCheckedFound | rdReplaced);
        // No temporary file is left at a hidden name in the base.
        QVERIFY(
            QDir(f.dir.path()).entryList({".tandemo-tmp-*"}, QDir::Hidden | QDir::Files).isEmpty());
        // Neither the new file nor the backup (the file as read) keeps the
        // mark it had while it stood at a hidden name.
        QVERIFY(!Marked(a));
        QVERIFY(!Marked(f.Path("Sauvegarde0/sub/a.txt")));
        // A second run makes the next folder; the first backup stays.
        Run(f, {"X"}, {"Y"});
        // The second backup holds the content the first run wrote.
        QCOMPARE(ReadBytes(f.Path("Sauvegarde1/sub/a.txt")), QByteArray("Caf\xE9 X\r\nX\n\xFF"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/sub/a.txt")), latin1);
    }

    void theBackupKeepsModeAndTime() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        ::chmod(EncodeFileName(a).constData(), 0640);
        const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
        QFile file(a);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(old, QFileDevice::FileModificationTime);
        file.close();
        FillGrid(f.grid, {{a, kCheckedFound}});
        Run(f, {"b"}, {"B"});
        // The backup keeps the mode and the modification time, and the rewritten file keeps its
        // mode too.
        QCOMPARE(ModeOf(f.Path("Sauvegarde0/a.txt")) & 07777, mode_t(0640));
        QCOMPARE(QFileInfo(f.Path("Sauvegarde0/a.txt")).lastModified(), old);
        QCOMPARE(ModeOf(a) & 07777, mode_t(0640));
    }

    // The rewrite goes through a link to its target; the link stays.
    void writesThroughALink() {
        ToolsFixture f;
        const QString target = f.Make("cible.txt", "abc");
        const QString link = f.Path("lien.txt");
        QVERIFY(::symlink("cible.txt", EncodeFileName(link).constData()) == 0);
        FillGrid(f.grid, {{link, kCheckedFound}});
        QCOMPARE(Run(f, {"b"}, {"B"}).rewritten, 1);
        // The name stays a link, and the backup is stored under the link's name with the target's
        // old content.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(target), QByteArray("aBc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/lien.txt")), QByteArray("abc"));
    }

    // Read-only and hidden files are asked about, rewritten, and keep their
    // attributes; "Non" leaves a file alone; "Annuler" ends the run.
    void attributes() {
        ToolsFixture f;
        const QString ro = f.Make(".cache.txt", "abc");
        ::chmod(EncodeFileName(ro).constData(), 0444);
        const QString no = f.Make("no.txt", "abc");
        ::chmod(EncodeFileName(no).constData(), 0444);
        const QString after = f.Make("zz.txt", "abc");
        ::chmod(EncodeFileName(after).constData(), 0444);
        // .cache.txt is both read-only and hidden; the files are asked about in the order they are
        // listed.
        FillGrid(f.grid, {{ro, kCheckedFound | rdReadOnly | rdHidden},
                          {no, kCheckedFound | rdReadOnly},
                          {after, kCheckedFound | rdReadOnly}});
        // There are four answers for three files. Only .cache.txt is rewritten, so both "Oui"
        // answers went to it; otherwise no.txt would have been rewritten too. no.txt then gets
        // "Non" and zz.txt "Annuler".
        f.fakes.myMsgBox.script = {answerYes, answerYes, answerNo, answerCancel};
        const ReplaceResult r = Run(f, {"b"}, {"B"});
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(4));
        QCOMPARE(f.fakes.myMsgBox.asked[0].title, QStringLiteral("Remplacer des Fichiers"));
        QCOMPARE(f.fakes.myMsgBox.asked[0].message,
                 QStringLiteral("Le Fichier suivant est en Lecture seule !\n.cache.txt\n\n"
                                "Voulez-vous Remplacer ce Fichier ?"));
        QCOMPARE(r.rewritten, 1);
        QCOMPARE(ReadBytes(ro), QByteArray("aBc"));
        // A read-only file is still read-only after its rewrite.
        QCOMPARE(ModeOf(ro) & 07777, mode_t(0444));
        QCOMPARE(ReadBytes(no), QByteArray("abc"));
        QCOMPARE(ReadBytes(after), QByteArray("abc"));
    }

    void aFailedRewriteKeepsTheOldContent() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}});
        FailingFiles failing;
        // failRewrite makes the write of the new content fail, and the error line carries the text
        // shown for that failure.
        failing.failRewrite = true;
        const ReplaceResult r = Run(f, {"b"}, {"B"}, &failing);
        QCOMPARE(r.rewritten, 0);
        QCOMPARE(ReadBytes(a), QByteArray("abc"));
        QCOMPARE(f.errors, QStringList(a + "\r\n     -> erreur : Espace disque insuffisant"));
        // The row does not gain rdReplaced.
        QCOMPARE(f.grid.RowData(1), kCheckedFound);
        // The backup is made only once the new content is on disk: none here.
        QVERIFY(!QFile::exists(f.Path("Sauvegarde0/a.txt")));
    }

    // Another program writes the file while its replacements are made (the
    // replace yields between them): its change is kept, not overwritten by
    // content made from what was read before, and no backup pretends that
    // the file was replaced. A change of the same size that puts the old
    // modification time back (as `touch -r` or a copy keeping times does)
    // shows only in the change time.
    void aFileChangedDuringTheReplaceKeepsTheChange_data() {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<bool>("oldTimeBack");
        QTest::newRow("another size") << QByteArray("written by another program") << false;
        QTest::newRow("same size, old time put back") << QByteArray("z z z") << true;
    }
    void aFileChangedDuringTheReplaceKeepsTheChange() {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, oldTimeBack);
        ToolsFixture f;
        const QString a = f.Make("a.txt", "a a a");
        const QString b = f.Make("b.txt", "a");
        FillGrid(f.grid, {{a, kCheckedFound}, {b, kCheckedFound}});
        // The status read before the run supplies the access and modification times to put back.
        const struct stat before = StatOf(a);
        bool written = false;
        // Only the first yield writes the file, and later yields do nothing. The other program's
        // change therefore happens once, between the replacements of a.txt's three occurrences.
        f.fakes.yield.onYield = [&] {
            if (written) {
                return;
            }
            written = true;
            if (oldTimeBack) {
                // Past the clock's tick, where the kernel stamps coarsely,
                // so that the change time differs from the one read.
                QThread::msleep(20);
            }
            QVERIFY(WriteBytes(a, theirs));
            if (oldTimeBack) {
                // utimensat with flags 0 sets the access and modification times back to those read
                // before. The change time cannot be set this way, so it alone shows the write.
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                QCOMPARE(::utimensat(AT_FDCWD, EncodeFileName(a).constData(), times, 0), 0);
                // "z z z" has the same five bytes as "a a a", so the size gives nothing away
                // either.
                QCOMPARE(StatOf(a).st_size, before.st_size);
            }
        };
        const ReplaceResult r = Run(f, {"[#ignore casse#]A"}, {"b"});
        QCOMPARE(ReadBytes(a), theirs);
        QVERIFY(!QFile::exists(f.Path("Sauvegarde0/a.txt")));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/b.txt")), QByteArray("a"));
        QCOMPARE(f.errors, QStringList(a + "\r\n     -> erreur : Le fichier a été modifié pendant "
                                           "le remplacement"));
        QCOMPARE(f.grid.RowData(1), kCheckedFound);
        // a.txt gets no backup and no rdReplaced, while b.txt in the same run is backed up and
        // replaced, hence a count of 1.
        QCOMPARE(r.rewritten, 1);
        QCOMPARE(ReadBytes(b), QByteArray("b"));
        // The listing takes files only, hidden ones included; Sauvegarde0 is a folder and is not
        // listed, so this shows that no temporary name is left.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.txt", "b.txt"}));
    }

    void aFailedBackupLeavesTheFile() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}});
        FailingFiles failing;
        failing.failBackup = true;
        // When the backup fails, the file is not replaced and the error line gives the failure's
        // text.
        QCOMPARE(Run(f, {"b"}, {"B"}, &failing).rewritten, 0);
        QCOMPARE(ReadBytes(a), QByteArray("abc"));
        QCOMPARE(f.errors, QStringList(a + "\r\n     -> erreur : Permission refusée"));
    }

    // A real failure of the rewrite: the file is gone by the time its new
    // content would take its place, or its folder has become a file. Nothing
    // is made at its name, and no hidden name is left.
    void aRewriteThatCannotStartLeavesNoTrace() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        QByteArray target;
        // A path below a plain file fails with ENOTDIR.
        QCOMPARE(f.files.RewriteTarget(f.Path("a.txt/x"), target), ENOTDIR);
        NewFile file;
        FileStamp stamp;
        // WriteUnnamed returns 0 and leaves the new content, with no name, in the folder.
        // PutInPlace then fails with ENOENT because absent.txt does not exist.
        QCOMPARE(f.files.WriteUnnamed(EncodeFileName(f.dir.path()), "new", stamp,
                                      NewContent::Replacement, file),
                 0);
        FileId made;
        QCOMPARE(
            f.files.PutInPlace(file, EncodeFileName(f.Path("absent.txt")), stamp, -1, {}, made),
            ENOENT);
        QVERIFY(!QFile::exists(f.Path("absent.txt")));
        QCOMPARE(ReadBytes(a), QByteArray("abc"));
        // Only a.txt remains: the unnamed content was not linked in at any name.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("a.txt"));
    }

    // The path box no longer names the listed folder: nothing is rewritten.
    void aFileOutsideTheBaseIsNotRewritten() {
        ToolsFixture f;
        QTemporaryDir other;
        const QString outside = other.path() + "/a.txt";
        WriteBytes(outside, "abc");
        // The row is flagged read-only, which for a file inside the base would bring a question.
        FillGrid(f.grid, {{outside, kCheckedFound | rdReadOnly}});
        QCOMPARE(Run(f, {"b"}, {"B"}).rewritten, 0);
        QCOMPARE(ReadBytes(outside), QByteArray("abc"));
        QVERIFY(f.fakes.myMsgBox.asked.empty());  // nothing asked about a file left alone
        // The file is refused before any question is asked, with its own error line.
        QCOMPARE(f.errors,
                 QStringList(outside +
                             "\r\n     -> erreur : Le fichier n'est pas dans le dossier de base"));
    }

    // A folder row that a compare marked, a fifo and a vanished file.
    void unreadableRows() {
        ToolsFixture f;
        QDir().mkpath(f.Path("dossier"));
        const QString fifo = f.Path("tube");
        QCOMPARE(::mkfifo(EncodeFileName(fifo).constData(), 0644), 0);
        // The folder row ends with a slash, the fifo is flagged rdSystem, and parti.txt was never
        // made.
        FillGrid(f.grid, {{f.Path("dossier/"), kCheckedFound},
                          {fifo, kCheckedFound | rdSystem},
                          {f.Path("parti.txt"), kCheckedFound}});
        // Every question is answered yes, so the three rows fail on their own checks and not
        // because of an answer.
        f.fakes.myMsgBox.defaultAnswer = answerYes;
        QCOMPARE(Run(f, {"b"}, {"B"}).rewritten, 0);
        QCOMPARE(f.errors.size(), 3);
        // The errors come in row order.
        QVERIFY(f.errors[0].endsWith("     -> erreur : C'est un dossier"));
        QVERIFY(f.errors[1].endsWith("     -> erreur : Ce n'est pas un fichier ordinaire"));
        QVERIFY(f.errors[2].endsWith("     -> erreur : Fichier ou dossier introuvable"));
        // The fifo is left in place.
        QVERIFY(QFileInfo(fifo).exists());
    }

    void stopIsSeenAtAMultipleOfFive() {
        ToolsFixture f;
        std::vector<ListedRow> rows;
        for (int i = 1; i <= 7; ++i) {
            rows.push_back({f.Make(QStringLiteral("f%1.txt").arg(i), "a"), kCheckedFound});
        }
        FillGrid(f.grid, rows);
        // The stop flag is set at the first yield, yet f1 to f4 are rewritten and f5 is not: the
        // stop takes effect at the fifth file, not at the yield.
        f.fakes.yield.onYield = [&] { f.stop = true; };
        const ReplaceResult r = Run(f, {"a"}, {"b"});
        QVERIFY(r.stopped);
        QCOMPARE(r.rewritten, 4);
        QCOMPARE(ReadBytes(f.Path("f5.txt")), QByteArray("a"));
    }

    void noBackupFolderNoRun() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}});
        // With an empty base path no backup folder can be made, so one question is asked and
        // nothing is rewritten.
        const ReplaceResult r = ReplaceInFiles(f.grid, {"b"}, {"B"}, "", f.hooks, f.fakes.myMsgBox,
                                               &f.fakes.questions, f.errors, f.files);
        QVERIFY(r.backupFolder.isEmpty());
        QCOMPARE(ReadBytes(a), QByteArray("abc"));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestReplaceInFiles)
#include "test_replaceinfiles.moc"
