/*
 * Qt Test cases drive the folder listing through the Listing fixture. Each test builds a temporary
 * tree of files, folders, links and special entries, then calls Run with a folder, a filter and
 * the sub-folder flag. It then checks the grid rows, the status texts, the stop flag, the queue
 * and the message box. The fixture's fakes supply the clock, the yield hook and the question box,
 * so a test can move time, ask for a stop or delete files from onYield while the walk runs.
 * CheckShape follows most runs to check the grid's structure against count.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "common/DateText.h"
#include "common/FileSystem.h"
#include "common/GridModel.h"
#include "panes/FolderListing.h"

#include "FolderListingFixture.h"

// The listing of one folder: its rows and their cells, the filter, the
// progress and end texts, the stop and the missing folder.

using namespace tandemo;
using namespace tandemo::test;

// Each private slot is one test case, and each slot ending in _data feeds rows to the slot of the
// same name, which reads them with QFETCH.
class TestFolderListing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every case, so every compared status and date text is in French form: a
    // comma in "0,39 sec " and the day first in date cells.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void folderModeListsFoldersFirstInNameOrder();
    void rowCellsAndAttributes();
    void replacesEarlierRows();
    void filter_data();
    void filter();
    void progressTexts_data();
    void progressTexts();
    void stopDuringFirstFolder_data();
    void stopDuringFirstFolder();
    void stopBeforeTheWalk();
    void processDescriptorsList();
    void largeFolderRowsMatchTheirFiles_data();
    void largeFolderRowsMatchTheirFiles();
    void missingFolder_data();
    void missingFolder();
    void trailingSlashListsTheSame();
    void namesKeepEveryCharacter_data();
    void namesKeepEveryCharacter();
    void vanishedEntriesAreNotCounted();
    void emptyFolder();
};

void TestFolderListing::folderModeListsFoldersFirstInNameOrder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    // The names are created out of order, so the expected sorted columns prove the listing sorts
    // rather than keeping the folder's own order.
    for (const char* name : {"b.txt", "a.txt", "c.dat", "zz", "m.md"}) {
        QVERIFY(MakeFile(root + QLatin1String(name)));
    }
    for (const char* name : {"d2", "d1", "photos"}) {
        QVERIFY(MakeDir(root + QLatin1String(name)));
    }
    // The link target is relative, so it resolves inside root to the folder d1 and is expected
    // among the folder rows.
    QVERIFY(MakeLink(QStringLiteral("d1"), root + QStringLiteral("link-to-d1")));

    // Each group in the folder's name order (the link to a folder is a folder row).
    const QStringList folders{"d1", "d2", "link-to-d1", "photos"};
    const QStringList files{"a.txt", "b.txt", "c.dat", "m.md", "zz"};
    Listing listing;
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), false));
    // Five files, three folders and one link give nine rows.
    QCOMPARE(listing.count, 9);
    QCOMPARE(listing.Column(colName), folders + files);
    QCOMPARE(listing.Column(colFolder), QStringList(9, root));
    listing.CheckShape();
    QVERIFY(listing.queue.isEmpty());
    // A walk that runs to its end hides the stop control exactly once.
    QCOMPARE(listing.hideStopCalls, 1);
}

void TestFolderListing::rowCellsAndAttributes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    const qint64 midnight = QDateTime(QDate(2024, 3, 15), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 afternoon = QDateTime(QDate(2023, 7, 1), QTime(14, 3, 2)).toSecsSinceEpoch();

    QVERIFY(MakeFile(root + QStringLiteral("notes.txt"), 1200));
    // Mode 0444 removes every write bit, which the table below expects as attribute "_R__" and row
    // data 0x01.
    QVERIFY(::chmod(Enc(root + QStringLiteral("notes.txt")).constData(), 0444) == 0);
    // Five GiB plus three bytes is 5368709123, beyond 32 bits, so the size cell must keep a 64-bit
    // value.
    QVERIFY(MakeFile(root + QStringLiteral("big.iso"), 5LL * 1024 * 1024 * 1024 + 3));
    QVERIFY(MakeDir(root + QStringLiteral("photos")));
    QVERIFY(MakeDir(root + QStringLiteral("locked")));
    QVERIFY(::chmod(Enc(root + QStringLiteral("locked")).constData(), 0555) == 0);
    // A FIFO is neither file nor folder; the table expects "___S" and row data 0x04 for it.
    QVERIFY(::mkfifo(Enc(root + QStringLiteral("pipe")).constData(), 0644) == 0);
    QVERIFY(MakeLink(QStringLiteral("photos"), root + QStringLiteral("to-photos")));
    // The link points nowhere, so its size is left unchecked (nullptr in the table) and it must
    // not be marked as a folder.
    QVERIFY(MakeLink(QStringLiteral("nowhere"), root + QStringLiteral("dangling")));

    // Both access and modification times are set to the same value; the listing's date cell is
    // compared against it below.
    struct timespec times[2] = {{midnight, 0}, {midnight, 0}};
    QVERIFY(::utimensat(AT_FDCWD, Enc(root + QStringLiteral("notes.txt")).constData(), times, 0) ==
            0);
    times[0].tv_sec = times[1].tv_sec = afternoon;
    QVERIFY(::utimensat(AT_FDCWD, Enc(root + QStringLiteral("big.iso")).constData(), times, 0) ==
            0);

    Listing listing;
    QVERIFY(listing.Run(root, QStringLiteral("*"), false));
    QCOMPARE(listing.count, 7);
    listing.CheckShape();

    struct Expect {
        const char* name;
        const char* attr;
        const char* size;
        qint32 rowData;
    };
    // Judging by the table, row data 0x10 marks a folder, 0x01 read-only and 0x04 the FIFO; the
    // locked folder combines folder and read-only into 0x11, and to-photos follows its link to a
    // folder.
    const Expect expected[] = {
        {"notes.txt", "_R__", "1200", 0x01}, {"big.iso", "____", "5368709123", 0x00},
        {"photos", "D___", "0", 0x10},       {"locked", "DR__", "0", 0x11},
        {"pipe", "___S", "0", 0x04},         {"to-photos", "D___", "0", 0x10},
        {"dangling", "____", nullptr, 0x00},
    };
    for (const Expect& e : expected) {
        const int row = listing.RowOf(QString::fromUtf8(e.name));
        // Row 0 is the header, so a name that was found has a row above 0.
        QVERIFY2(row > 0, e.name);
        QCOMPARE(listing.grid.TextMatrix(row, colAttr), QString::fromUtf8(e.attr));
        if (e.size) {
            QCOMPARE(listing.grid.TextMatrix(row, colSize), QString::fromUtf8(e.size));
        }
        QCOMPARE(listing.grid.RowData(row), e.rowData);
        QCOMPARE(listing.grid.TextMatrix(row, colFolder), root);
    }
    // The time at midnight shows the date alone, while the afternoon time adds hours, minutes and
    // seconds.
    QCOMPARE(listing.grid.TextMatrix(listing.RowOf(QStringLiteral("notes.txt")), colDate),
             QStringLiteral("15/03/2024"));
    QCOMPARE(listing.grid.TextMatrix(listing.RowOf(QStringLiteral("big.iso")), colDate),
             QStringLiteral("01/07/2023 14:03:02"));
    // No picture is drawn by the listing.
    for (int row = 1; row <= listing.count; ++row) {
        // Rows run from 1 to count; the state column must keep kNoPicture in each one.
        QCOMPARE(listing.grid.CellPicture(row, colState), kNoPicture);
    }
}

void TestFolderListing::replacesEarlierRows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        QVERIFY(MakeFile(Folder(dir) + QLatin1String(name)));
    }
    Listing listing;
    // Twenty stale rows and a changed header are left in the grid, so the run must clear both.
    listing.FillWithOldRows(20);
    listing.grid.SetTextMatrix(0, colName, QStringLiteral("old header"));
    // The old rows are freed before the walk gathers the new ones.
    int rowsDuringWalk = -1;
    // hideStop runs after the walk but before the rows are written, since the final count is 3. A
    // value of 2 there (header plus the empty row) shows the 20 old rows were already gone.
    listing.ctx.hideStop = [&] { rowsDuringWalk = listing.grid.Rows(); };
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), false));
    QCOMPARE(rowsDuringWalk, 2);
    QCOMPARE(listing.count, 3);
    listing.CheckShape();
    for (int row = 1; row <= 3; ++row) {
        // Plain writable files carry row data 0, so no old row's data may survive into the new
        // rows.
        QCOMPARE(listing.grid.RowData(row), 0);
        QVERIFY(listing.grid.TextMatrix(row, colName) != QLatin1String("old"));
    }
    // The clear wipes the header too; the pane writes it again.
    QVERIFY(listing.grid.TextMatrix(0, colName).isEmpty());
}

void TestFolderListing::filter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // photos and sub.txt are folders and the other four are files, as the filter test below builds
    // them.
    const QStringList all{QStringLiteral("photos"),    QStringLiteral("sub.txt"),
                          QStringLiteral("notes.txt"), QStringLiteral("README"),
                          QStringLiteral("Image.JPG"), QStringLiteral("data.TXT")};
    // Matching ignores case and applies the extension to folders: the folder sub.txt and the file
    // data.TXT both match.
    QTest::newRow("extension applies to folders too")
        << QStringLiteral("*.txt")
        << QStringList{QStringLiteral("sub.txt"), QStringLiteral("notes.txt"),
                       QStringLiteral("data.TXT")};
    QTest::newRow("capitals in the filter")
        << QStringLiteral("*.JPG") << QStringList{QStringLiteral("Image.JPG")};
    // "*.*" behaves like "*" and keeps names with no dot, such as README and the folder photos.
    QTest::newRow("star-dot-star lists dotless names") << QStringLiteral("*.*") << all;
    QTest::newRow("star") << QStringLiteral("*") << all;
    QTest::newRow("exact name") << QStringLiteral("readme")
                                << QStringList{QStringLiteral("README")};
    // "?" stands for exactly one character, and case is ignored, so "?EADM?" matches README.
    QTest::newRow("question mark")
        << QStringLiteral("?EADM?") << QStringList{QStringLiteral("README")};
    QTest::newRow("folder by name")
        << QStringLiteral("pho*") << QStringList{QStringLiteral("photos")};
    // An empty filter matches nothing, and filters holding a slash match nothing, so a filter
    // never reaches outside the listed folder.
    QTest::newRow("empty filter lists nothing") << QString() << QStringList();
    QTest::newRow("parent folder") << QStringLiteral("../*") << QStringList();
    QTest::newRow("into a sub-folder") << QStringLiteral("photos/*") << QStringList();
    QTest::newRow("nothing matches") << QStringLiteral("*.zip") << QStringList();
}

void TestFolderListing::filter() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The listed folder lies one level down, beside a file that a "../*"
    // filter would reach.
    const QString root = Folder(dir) + QStringLiteral("root/");
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("sibling.txt")));
    QVERIFY(MakeDir(root + QStringLiteral("photos")));
    // The run is in folder mode, so inside.txt under photos never becomes a row.
    QVERIFY(MakeFile(root + QStringLiteral("photos/inside.txt")));
    QVERIFY(MakeDir(root + QStringLiteral("sub.txt")));
    for (const char* name : {"notes.txt", "README", "Image.JPG", "data.TXT"}) {
        QVERIFY(MakeFile(root + QLatin1String(name)));
    }
    Listing listing;
    QVERIFY(listing.Run(root, filter, false));
    QStringList names = listing.Column(colName);
    // The listing's order is checked elsewhere; here both lists are sorted so only the set of
    // names is compared.
    QCOMPARE(listing.count, int(expected.size()));
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    listing.CheckShape();
    // Twenty-two characters is the length of "Recherche terminée en ", so only the prefix is
    // checked, because the elapsed time varies.
    QCOMPARE(listing.statuses.last().left(22), QStringLiteral("Recherche terminée en "));
}

void TestFolderListing::progressTexts_data() {
    QTest::addColumn<int>("rootFiles");
    QTest::addColumn<int>("subFiles");          // files in a sub-folder, listed in sub-folder mode
    QTest::addColumn<QStringList>("progress");  // the texts between the first and the last
    const QString found = QStringLiteral("Objets trouvés : ");
    const QString writing = QStringLiteral("Mise en liste");
    // A found count appears at every 50 entries, then "Mise en liste", then a percentage after
    // each 50 rows written, cut down to a whole number: 50/120 gives 41 % and 100/120 gives 83 %.
    QTest::newRow("120 entries") << 120 << 0
                                 << QStringList{found + QStringLiteral("50"),
                                                found + QStringLiteral("100"), writing,
                                                QStringLiteral("41 %"), QStringLiteral("83 %")};
    // Below 50 entries no found count and no percentage are shown, only the writing text.
    QTest::newRow("49 entries") << 49 << 0 << QStringList{writing};
    QTest::newRow("exactly 50") << 50 << 0
                                << QStringList{found + QStringLiteral("50"), writing,
                                               QStringLiteral("100 %")};
    // With 100 entries the second batch of 50 ends exactly at 100 %, while 120 entries give no
    // final 100 % because 120 is not a multiple of 50.
    QTest::newRow("exactly 100") << 100 << 0
                                 << QStringList{found + QStringLiteral("50"),
                                                found + QStringLiteral("100"), writing,
                                                QStringLiteral("50 %"), QStringLiteral("100 %")};
    // The count runs on from one folder to the next.
    QTest::newRow("30 and 30 in two folders")
        << 30 << 30 << QStringList{found + QStringLiteral("50"), writing, QStringLiteral("83 %")};
}

void TestFolderListing::progressTexts() {
    QFETCH(int, rootFiles);
    QFETCH(int, subFiles);
    QFETCH(QStringList, progress);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    for (int i = 0; i < rootFiles; ++i) {
        QVERIFY(MakeFile(root + QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    }
    const bool withSubFolders = subFiles > 0;
    if (withSubFolders) {
        QVERIFY(MakeDir(root + QStringLiteral("sub")));
        for (int i = 0; i < subFiles; ++i) {
            QVERIFY(MakeFile(root + QStringLiteral("sub/s%1.txt").arg(i)));
        }
    }
    Listing listing;
    // The clock starts at 1000.0 and every yield sets it to 1000.39. The elapsed time is therefore
    // 0.39 seconds however many yields occur, which gives "0,39 sec " in the French locale.
    listing.fakes.clock.seconds = 1000.0;
    listing.fakes.yield.onYield = [&listing] { listing.fakes.clock.seconds = 1000.39; };
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), withSubFolders));
    QCOMPARE(listing.count, rootFiles + subFiles);
    // The first status, with its leading space, is written before the walk starts; the last is the
    // end text with the elapsed time.
    const QStringList expected = QStringList{QStringLiteral(" Objets trouvés -> ")} + progress +
                                 QStringList{QStringLiteral("Recherche terminée en 0,39 sec ")};
    QCOMPARE(listing.statuses, expected);
    listing.CheckShape();
}

void TestFolderListing::stopDuringFirstFolder_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("someRows");
    // With "*" the names read before the stop become rows; with "*.zip" none match, yet the stop
    // must still be seen.
    QTest::newRow("matching names") << QStringLiteral("*") << true;
    // The stop is read at every name, also where none matches.
    QTest::newRow("no name matches") << QStringLiteral("*.zip") << false;
}

void TestFolderListing::stopDuringFirstFolder() {
    QFETCH(QString, filter);
    QFETCH(bool, someRows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    // Names in sub contain "never"; the stop comes while the root is still being listed, so no row
    // may come from sub.
    QVERIFY(MakeDir(root + QStringLiteral("sub")));
    QVERIFY(MakeFile(root + QStringLiteral("sub/never.txt")));
    QVERIFY(MakeFile(root + QStringLiteral("sub/never.zip")));
    // Enough names to be stat'ed ahead on helper threads.
    for (int i = 0; i < 600; ++i) {
        QVERIFY(MakeFile(root + QStringLiteral("f%1.txt").arg(i)));
    }
    Listing listing;
    listing.fakes.yield.onYield = [&listing] {
        // The stop is requested at the 60th yield, far before the 600 names are done, so fewer
        // than 600 rows remain.
        if (listing.fakes.yield.count == 60) {
            listing.stop = true;
        }
    };
    QVERIFY(listing.Run(root, filter, true));
    QCOMPARE(listing.count > 0, someRows);
    QVERIFY(listing.count < 600);
    listing.CheckShape();
    QVERIFY(listing.statuses.last().startsWith(QStringLiteral("Recherche STOPPEE à ")));
    // Run clears the stop flag after acting on it, so the next run is not stopped at once.
    QVERIFY(!listing.stop);
    QCOMPARE(listing.hideStopCalls, 1);
    // The folder being listed stays first in the queue.
    QVERIFY(!listing.queue.isEmpty());
    QCOMPARE(listing.queue.first(), root);
    QSet<QString> seen;
    // Each written row must name a real file, listed once, even though the names were stat'ed
    // ahead on helper threads.
    for (const QString& path : listing.Paths()) {
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY(!seen.contains(path));
        seen.insert(path);
        QVERIFY(!path.contains(QLatin1String("never")));
    }
}

void TestFolderListing::largeFolderRowsMatchTheirFiles_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("withSubFolders");
    QTest::addColumn<int>("rows");
    // 900 f-files plus the folders a, b.txt and c give 903; the 600 names beginning with "." do
    // not count.
    QTest::newRow("folder mode, every name") << QStringLiteral("*.*") << false << 903;
    // The expected rows are the 450 even-numbered .txt files in root plus the 300 even-numbered
    // ones inside a.
    QTest::newRow("sub-folder mode, *.txt") << QStringLiteral("*.TXT") << true << 450 + 300;
}

// A folder of many names is stat'ed ahead on helper threads: every row still
// shows its own file's size and date, in name order, folders first, and the
// names that begin with "." are not listed.
void TestFolderListing::largeFolderRowsMatchTheirFiles() {
    QFETCH(QString, filter);
    QFETCH(bool, withSubFolders);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    // Builds stem, four-digit index, then .txt for even or .jpg for odd: name("f", 7) gives
    // "f0007.jpg".
    const auto name = [](const QString& stem, int i) {
        return stem + QStringLiteral("%1.%2")
                          .arg(i, 4, 10, QLatin1Char('0'))
                          .arg(i % 2 == 0 ? QStringLiteral("txt") : QStringLiteral("jpg"));
    };
    for (int i = 0; i < 900; ++i) {
        const QString path = root + name(QStringLiteral("f"), i);
        QVERIFY(MakeFile(path, i * 1000 + 7));
        // Each file's time is 86461 seconds (a day and 61 seconds) after the previous one, so a
        // row showing another file's date would fail.
        struct timespec times[2] = {{1'500'000'000 + i * 86'461, 0},
                                    {1'500'000'000 + i * 86'461, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, Enc(path).constData(), times, 0), 0);
        if (i < 600) {
            // Six hundred hidden names add to the names to be stat'ed but must never show as rows.
            QVERIFY(MakeFile(root + QStringLiteral(".") + name(QStringLiteral("h"), i)));
        }
    }
    QVERIFY(MakeDir(root + QStringLiteral("b.txt")));
    QVERIFY(MakeDir(root + QStringLiteral("c")));
    QVERIFY(MakeDir(root + QStringLiteral("a")));
    for (int i = 0; i < 600; ++i) {
        // Files in a have size 5 and are listed only in sub-folder mode.
        QVERIFY(MakeFile(root + QStringLiteral("a/") + name(QStringLiteral("g"), i), 5));
    }
    Listing listing;
    QVERIFY(listing.Run(root, filter, withSubFolders));
    QCOMPARE(listing.count, rows);
    listing.CheckShape();
    if (!withSubFolders) {
        // In folder mode the three folders come first, in name order, before any file.
        QCOMPARE(listing.Column(colName).mid(0, 3), (QStringList{"a", "b.txt", "c"}));
    }
    int files = 0;
    for (int row = 1; row <= listing.count; ++row) {
        const QString rowName = listing.grid.TextMatrix(row, colName);
        const QString path = listing.grid.TextMatrix(row, colFolder) + rowName;
        QVERIFY2(!rowName.startsWith(QLatin1Char('.')), qPrintable(path));
        if (!rowName.startsWith(QLatin1Char('f'))) {
            continue;
        }
        // The index is read back from the four digits after "f". For example f0012.txt gives 12,
        // so its expected size is 12007 and its date is the one set for file 12.
        const int i = rowName.mid(1, 4).toInt();
        QCOMPARE(rowName, name(QStringLiteral("f"), i));
        QCOMPARE(listing.grid.TextMatrix(row, colSize), QString::number(i * 1000 + 7));
        QCOMPARE(listing.grid.TextMatrix(row, colDate),
                 ModifiedDateText(qint64(1'500'000'000 + i * 86'461)));
        ++files;
    }
    // Only even indexes end in .txt, so sub-folder mode with "*.TXT" sees 450 of the 900 root
    // files.
    QCOMPARE(files, withSubFolders ? 450 : 900);
}

// The open descriptors of this process, a folder of /proc: more names than
// are stat'ed one by one, each a link (whose own size is 64 there). Every
// descriptor held open shows as one row, once, with its target's size.
void TestFolderListing::processDescriptorsList() {
    std::vector<int> held;
    for (int i = 0; i < 400; ++i) {
        // Four hundred descriptors are held open on /dev/null, and O_CLOEXEC keeps them out of any
        // child process.
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        held.push_back(fd);
    }
    Listing listing;
    // The result is kept and the descriptors are closed before any check, since a failing QVERIFY
    // returns from the test at once.
    const bool listed = listing.Run(QStringLiteral("/proc/self/fd/"), QStringLiteral("*.*"), false);
    for (const int fd : held) {
        ::close(fd);
    }
    QVERIFY(listed);
    listing.CheckShape();
    const QStringList names = listing.Column(colName);
    // The set's size equals the list's size only when no name is listed twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const int fd : held) {
        // indexOf counts from 0 and rows from 1, so a missing name gives -1 + 1 = 0 and fails the
        // check below.
        const int row = int(names.indexOf(QString::number(fd))) + 1;
        QVERIFY2(row > 0, qPrintable(QString::number(fd)));
        QCOMPARE(listing.grid.TextMatrix(row, colSize), QStringLiteral("0"));
        QCOMPARE(listing.grid.TextMatrix(row, colFolder), QStringLiteral("/proc/self/fd/"));
    }
}

void TestFolderListing::stopBeforeTheWalk() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("a.txt")));
    Listing listing;
    // With stop set before Run, the walk lists nothing, the end text reads a stop at 0 seconds,
    // and Run still returns true.
    listing.stop = true;
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), false));
    QCOMPARE(listing.count, 0);
    listing.CheckShape();
    QCOMPARE(listing.statuses.last(), QStringLiteral("Recherche STOPPEE à 0 sec "));
    QVERIFY(!listing.stop);
}

void TestFolderListing::missingFolder_data() {
    QTest::addColumn<QString>("path");  // "@" stands for the temporary folder
    QTest::newRow("missing") << QStringLiteral("@/nothing/here");
    QTest::newRow("a file") << QStringLiteral("@/file.txt");
    QTest::newRow("dangling link") << QStringLiteral("@/dangling");
    // A relative path and an empty path are both reported like a missing folder.
    QTest::newRow("relative") << QStringLiteral("relative/folder");
    QTest::newRow("empty") << QString();
}

void TestFolderListing::missingFolder() {
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("file.txt")));
    QVERIFY(MakeLink(QStringLiteral("gone"), Folder(dir) + QStringLiteral("dangling")));
    // Each "@" is replaced, so the message text below is compared against the full path.
    path.replace(QLatin1Char('@'), dir.path());

    Listing listing;
    listing.FillWithOldRows(12);
    // stop is set beforehand to show that the missing-folder path also clears it.
    listing.stop = true;
    // Run returns false and asks exactly one question: an exclamation box with only Ok and the
    // path in its text.
    QVERIFY(!listing.Run(path, QStringLiteral("*.*"), false));
    QCOMPARE(listing.fakes.questions.asked.size(), size_t(1));
    const auto& box = listing.fakes.questions.asked.front();
    QCOMPARE(box.text, QStringLiteral("Le dossier : \n") + path +
                           QStringLiteral("\n\n n'existe pas ou n'est pas disponible"));
    QCOMPARE(box.title, QStringLiteral("Tandemo"));
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(listing.count, 0);
    // No stale rows: the header and the empty row, RowCount 0.
    listing.CheckShape();
    QCOMPARE(listing.grid.Rows(), 2);
    QVERIFY(listing.grid.TextMatrix(1, colName).trimmed().isEmpty());
    // Only the opening status is written; no end text follows a missing folder.
    QCOMPARE(listing.statuses, QStringList{QStringLiteral(" Objets trouvés -> ")});
    QVERIFY(!listing.stop);
}

void TestFolderListing::trailingSlashListsTheSame() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(MakeDir(Folder(dir) + QStringLiteral("Docs/inner")));
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("Docs/a.txt")));
    QVERIFY(MakeFile(Folder(dir) + QStringLiteral("Docs/inner/b.txt")));
    for (bool sub : {false, true}) {
        Listing without;
        Listing with;
        // The same folder is listed with and without a trailing slash; the folder cell always ends
        // with one.
        QVERIFY(without.Run(dir.path() + QStringLiteral("/Docs"), QStringLiteral("*.*"), sub));
        QVERIFY(with.Run(dir.path() + QStringLiteral("/Docs/"), QStringLiteral("*.*"), sub));
        // Both modes give two rows, and the paths must match row for row.
        QCOMPARE(without.count, 2);
        QCOMPARE(without.Paths(), with.Paths());
        QCOMPARE(without.grid.TextMatrix(1, colFolder), dir.path() + QStringLiteral("/Docs/"));
    }
}

void TestFolderListing::namesKeepEveryCharacter_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("pipe") << QString() << QStringLiteral("a|b|c.txt");
    QTest::newRow("backslash") << QString() << QStringLiteral("back\\slash.txt");
    QTest::newRow("accents") << QString() << QStringLiteral("Été à l'eau – n°1.txt");
    // 125 copies of é take 250 bytes in UTF-8; with ".txt" that makes 254 bytes, just under the
    // usual 255-byte name limit, and the name must not be cut.
    QTest::newRow("long name, no cap") << QString() << (QString(125, QChar(0x00E9)) + ".txt");
    QTest::newRow("odd folder") << QStringLiteral("dir|with\\odd é") << QStringLiteral("in.txt");
}

void TestFolderListing::namesKeepEveryCharacter() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    // holder is root itself or the odd-named folder below it, with a trailing slash as the folder
    // cell shows it.
    const QString holder = folder.isEmpty() ? root : root + folder + QLatin1Char('/');
    QVERIFY(MakeDir(holder));
    QVERIFY(MakeFile(holder + name, 3));
    Listing listing;
    // Sub-folder mode is needed so the odd-named folder is entered.
    QVERIFY(listing.Run(root, QStringLiteral("*.txt"), true));
    QCOMPARE(listing.count, 1);
    QCOMPARE(listing.grid.TextMatrix(1, colName), name);
    QCOMPARE(listing.grid.TextMatrix(1, colFolder), holder);
    QCOMPARE(listing.grid.TextMatrix(1, colSize), QStringLiteral("3"));
    // Joining the folder cell and the name must give back a path to the real file.
    QVERIFY(QFileInfo(listing.Paths().first()).isFile());
}

void TestFolderListing::vanishedEntriesAreNotCounted() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = Folder(dir);
    for (int i = 0; i < 10; ++i) {
        QVERIFY(MakeFile(root + QStringLiteral("f%1.txt").arg(i)));
    }
    Listing listing;
    // The first yield opens the folder, the second comes with its first name:
    // every file goes away between the enumeration and the stat.
    listing.fakes.yield.onYield = [&] {
        // After the second yield every file is deleted. Each name then fails its stat and is
        // dropped, so the count stays 0 rather than showing empty rows.
        if (listing.fakes.yield.count == 2) {
            for (int i = 0; i < 10; ++i) {
                QFile::remove(root + QStringLiteral("f%1.txt").arg(i));
            }
        }
    };
    QVERIFY(listing.Run(root, QStringLiteral("*.*"), false));
    QCOMPARE(listing.count, 0);
    listing.CheckShape();
}

void TestFolderListing::emptyFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Listing listing;
    // Five stale rows are left before the run; the empty result must shrink the grid back to the
    // header and the empty row.
    listing.FillWithOldRows(5);
    QVERIFY(listing.Run(dir.path(), QStringLiteral("*.*"), false));
    QCOMPARE(listing.count, 0);
    listing.CheckShape();
    QCOMPARE(listing.grid.Rows(), 2);
    QVERIFY(listing.statuses.last().startsWith(QStringLiteral("Recherche terminée en ")));
    // With no entries found, the writing stage's text never appears.
    QVERIFY(!listing.statuses.contains(QStringLiteral("Mise en liste")));
}

// Runs every case under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestFolderListing)
#include "test_folderlisting.moc"
