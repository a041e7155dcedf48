/*
 * Checks EnregistrerListe, which writes the rows of a GridModel to a text file, one path per line,
 * and returns a ListWriteResult holding the number written or an errno value. Each test fills a
 * grid with FillGrid and may pass a ListConversion and a ListWriteContext, whose callbacks report
 * progress, start corrections and event yields. It then reads back the file's bytes and the
 * folder's entries. Together the tests pin down the line format, the checked-only choice and how
 * often progress is reported. They also check that a failed write leaves the folder as it was, and
 * what ListWriteFailureText says.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "CompareFixture.h"
#include "common/FileNames.h"
#include "support/FileChecks.h"
#include "tools/ListFileWriter.h"

using namespace tandemo;
using namespace tandemo::test;

class TestListFileWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bytes of the names, CR LF after every line, the last one too.
    void writtenBytes() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        GridModel grid;
        // A name decoded from a byte that is not UTF-8 must come back as that same raw byte in the
        // file.
        const QString odd = DecodeFileName(QByteArray("caf\xE9.txt"));  // not UTF-8
        FillGrid(grid, {{"a b.txt", "/home/moi/"},
                        {"Forêt d'été.doc", "/home/moi/"},
                        {odd, "/x/"},
                        {"sub", "/home/", rdDirectory}});
        const QString path = dir.filePath("liste.txt");
        // Arguments: grid, target path, checked-only flag, conversion options and context; the
        // empty braces mean default options and no callbacks.
        const ListWriteResult result = EnregistrerListe(grid, path, false, {}, {});
        QVERIFY(result.ok());
        // written counts the lines, the directory row included.
        QCOMPARE(result.written, 4);
        QCOMPARE(ReadAll(path), QByteArray("/home/moi/a b.txt\r\n"
                                           "/home/moi/For\xC3\xAAt d'\xC3\xA9t\xC3\xA9.doc\r\n"
                                           "/x/caf\xE9.txt\r\n"
                                           "/home/sub\r\n"));
        // Only the target is left in the folder; no temporary file remains beside it.
        QCOMPARE(Entries(dir.path()), QStringList{"liste.txt"});
    }

    void withConversions() {
        QTemporaryDir dir;
        GridModel grid;
        FillGrid(grid, {{"été.txt", "/srv/www/"}, {"b c", "/srv/www/d/"}});
        ListConversion options;
        options.form = ListPathForm::FromStart;
        // An unusable start is reported once for the whole file, not once per row: corrections
        // ends at 1 after two rows.
        options.start = "abc";
        options.addPrefix = true;
        options.prefix = "http://site/";
        options.special = true;
        int corrections = 0;
        ListWriteContext ctx;
        ctx.startCorrected = [&corrections] { ++corrections; };
        const QString path = dir.filePath("l.txt");
        QVERIFY(EnregistrerListe(grid, path, false, options, ctx).ok());
        // The prefix ends in / and every path starts with /, hence the double slash.
        QCOMPARE(ReadAll(path), QByteArray("http://site//srv/www/%C3%A9t%C3%A9.txt\r\n"
                                           "http://site//srv/www/d/b%20c\r\n"));
        QCOMPARE(corrections, 1);
    }

    // Only the checked rows; none checked gives an empty file.
    void checkedOnly() {
        QTemporaryDir dir;
        GridModel grid;
        // A row counts as checked when it carries rdChecked, whatever other flags it has.
        FillGrid(grid, {{"a", "/d/", rdChecked | rdFound}, {"b", "/d/"}, {"c", "/d/", rdChecked}});
        const QString path = dir.filePath("l.txt");
        QVERIFY(EnregistrerListe(grid, path, true, {}, {}).ok());
        QCOMPARE(ReadAll(path), QByteArray("/d/a\r\n/d/c\r\n"));
        // The same grid is refilled with no checked row, and writing again leaves the file empty.
        FillGrid(grid, {{"a", "/d/"}, {"b", "/d/"}});
        const ListWriteResult none = EnregistrerListe(grid, path, true, {}, {});
        QVERIFY(none.ok());
        QCOMPARE(none.written, 0);
        QCOMPARE(ReadAll(path), QByteArray());
    }

    // The bar moves and events run every 50 rows; its maximum is RowCount + 1.
    void progressEvery50Rows() {
        QTemporaryDir dir;
        GridModel grid;
        // With 120 rows the bar is set only at 50 and 100, and its maximum is 120 + 1.
        std::vector<Listed> rows(120, Listed{"n"});
        FillGrid(grid, rows);
        FakeYield yield;
        std::vector<int> values;
        int maximum = 0;
        ListWriteContext ctx;
        ctx.yield = &yield;
        ctx.setProgress = [&maximum](int, int max) { maximum = max; };
        ctx.setProgressValue = [&values](int v) { values.push_back(v); };
        QVERIFY(EnregistrerListe(grid, dir.filePath("l.txt"), false, {}, ctx).ok());
        QCOMPARE(maximum, 121);
        QCOMPARE(values, (std::vector<int>{50, 100}));
        // The yields happen at the same two points as the progress updates.
        QCOMPARE(yield.count, 2);
    }

    // A failure leaves the old file as it was and no temporary file.
    void failureKeepsTheOldFile() {
        QTemporaryDir dir;
        GridModel grid;
        // 2000 rows of 200 characters, about 400 KB, exceed the 64 KiB limit set below, so the
        // write fails partway through.
        std::vector<Listed> rows(2000, Listed{QString(200, QLatin1Char('n'))});
        FillGrid(grid, rows);
        const QString path = dir.filePath("l.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        old.close();
        ListWriteResult result;
        {
            // The size limit is held only inside this block, so later writes are not limited;
            // where it cannot be set, the test is skipped.
            FileSizeLimit limit(64 * 1024);
            if (!limit.ok()) {
                QSKIP("cannot limit the file size here");
            }
            result = EnregistrerListe(grid, path, false, {}, {});
        }
        // EFBIG is the error a write past the file size limit gives.
        QCOMPARE(result.error, EFBIG);
        QCOMPARE(ReadAll(path), QByteArray("old\r\n"));
        QCOMPARE(Entries(dir.path()), QStringList{"l.txt"});
        // The failure text names the target path.
        QVERIFY(ListWriteFailureText(path, result).contains(path));
    }

    void refusedTargets() {
        QTemporaryDir dir;
        GridModel grid;
        FillGrid(grid, {{"a"}});
        // A folder named like a text file stands at the target, and the write is refused with
        // EISDIR.
        QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
        const ListWriteResult onFolder =
            EnregistrerListe(grid, dir.filePath("folder.txt"), false, {}, {});
        QCOMPARE(onFolder.error, EISDIR);
        const ListWriteResult noFolder =
            EnregistrerListe(grid, dir.filePath("missing/l.txt"), false, {}, {});
        QCOMPARE(noFolder.error, ENOENT);
        // After a blank line, the text ends with the French message for ENOENT.
        QVERIFY(ListWriteFailureText("/p", noFolder)
                    .endsWith(QStringLiteral("\n\nFichier ou dossier introuvable")));
    }

    // Nothing stood at the path when the writing began (so nothing was asked
    // about): a file that another program puts there meanwhile is never
    // replaced. The writing fails and that file stays as it is, with nothing
    // hidden beside it.
    void fileMadeMeanwhileByAnotherProgramStays() {
        QTemporaryDir dir;
        GridModel grid;
        std::vector<Listed> rows(200, Listed{"n"});
        FillGrid(grid, rows);
        const QString path = dir.filePath("l.txt");
        FakeYield yield;
        // At the first yield, a file is created at the path, which was empty when the writing
        // began.
        yield.onYield = [&path] {
            QFile other(path);
            if (!other.exists() && other.open(QIODevice::WriteOnly)) {
                other.write("theirs");
            }
        };
        ListWriteContext ctx;
        ctx.yield = &yield;
        const ListWriteResult result = EnregistrerListe(grid, path, false, {}, ctx);
        // EEXIST shows that the finished list is not moved over a file that appeared after the
        // start.
        QCOMPARE(result.error, EEXIST);
        QCOMPARE(ReadAll(path), QByteArray("theirs"));
        QCOMPARE(Entries(dir.path()), QStringList{"l.txt"});
    }

    // Rows replaced while events ran: the writing fails, the old file stays.
    void gridChangedMeanwhile() {
        QTemporaryDir dir;
        GridModel grid;
        std::vector<Listed> rows(200, Listed{"n"});
        FillGrid(grid, rows);
        const QString path = dir.filePath("l.txt");
        FakeYield yield;
        // The grid's rows are replaced during a yield; the writer must detect this instead of
        // writing rows from both lists.
        yield.onYield = [&grid] { FillGrid(grid, {{"other"}}); };
        ListWriteContext ctx;
        ctx.yield = &yield;
        const ListWriteResult result = EnregistrerListe(grid, path, false, {}, ctx);
        QVERIFY(result.listChanged);
        QVERIFY(!result.ok());
        // No file stood there before, and none is left, either temporary or final.
        QVERIFY(!QFile::exists(path));
        QVERIFY(Entries(dir.path()).isEmpty());
        QVERIFY(ListWriteFailureText(path, result)
                    .endsWith("La liste a changé pendant l'enregistrement."));
    }
};

// The GUI-less main is enough, since no widget is shown.
QTEST_GUILESS_MAIN(TestListFileWriter)
#include "test_listfilewriter.moc"
