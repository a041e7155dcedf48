/*
 * Runs ViewFilesContaining, and once ReplaceInFiles, over grids of temporary files, checking row
 * marks, the checked count, the found count, the stop flag, the measured time and the error list.
 * ToolsFixture supplies the grid, the hooks, the error list, the file access and fakes for the
 * yield, the clock and the questions. Some tests replace ToolFiles with a subclass whose reads
 * move the fake clock or throw. The last test formats a saved error list.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

#include "ToolsFixture.h"
#include "tools/ErrorList.h"
#include "tools/ReplaceInFiles.h"
#include "tools/TextSearch.h"

using namespace tandemo;
using namespace tandemo::test;

class TestTextSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksTheFilesHoldingAText_data() {
        QTest::addColumn<bool>("check");
        QTest::newRow("check mode") << true;
        QTest::newRow("marks only") << false;
    }
    void marksTheFilesHoldingAText() {
        // In check mode the found rows are also checked and every other row loses its check;
        // otherwise the checks stay as they were.
        QFETCH(bool, check);
        ToolsFixture f;
        const QString yes = f.Make("a.txt", "le Total\r\n");
        const QString no = f.Make("b.txt", "rien\n");
        const QString caseOnly = f.Make("c.txt", "TOTAL");
        const QString empty = f.Make("d.txt", "");
        // b was checked, replaced and painted before; d is checked too.
        FillGrid(f.grid,
                 {{yes}, {no, rdChecked | rdReplaced | rdPainted}, {caseOnly}, {empty, rdChecked}});
        int checked = 7;
        // The empty first text is skipped. "Total" matches only a.txt, since the search keeps case
        // and c.txt holds "TOTAL". checked starts at a stale 7: check mode recounts it to 1, while
        // marks-only mode leaves it alone.
        const TextSearchResult r = ViewFilesContaining(f.grid, {"", "Total", "nulle part"}, check,
                                                       checked, f.hooks, f.errors, f.files);
        QCOMPARE(r.found, 1);
        QVERIFY(!r.stopped);
        QVERIFY(f.errors.isEmpty());
        // The old rdReplaced and rdPainted marks are cleared on every row, found or not.
        QCOMPARE(f.grid.RowData(1), check ? rdFound | rdChecked : rdFound);
        QCOMPARE(f.grid.RowData(2), check ? 0 : rdChecked);
        QCOMPARE(f.grid.RowData(3), 0);
        QCOMPARE(f.grid.RowData(4), check ? 0 : rdChecked);  // an empty file is never found
        QCOMPARE(checked, check ? 1 : 7);
        QCOMPARE(ReadBytes(yes), QByteArray("le Total\r\n"));  // nothing written
    }

    void foldersAndAllEmptyTextsKeepTheirMarks() {
        ToolsFixture f;
        QDir().mkpath(f.Path("sub"));
        const QString file = f.Make("a.txt", "abc");
        // The row whose path ends in "/" is a folder: it gains rdDirectory and keeps its marks.
        // The file row loses rdPainted and gains rdChecked.
        FillGrid(f.grid, {{f.Path("sub/"), rdChecked | rdFound}, {file, rdFound | rdPainted}});
        int checked = 1;
        ViewFilesContaining(f.grid, {"abc"}, true, checked, f.hooks, f.errors, f.files);
        QCOMPARE(f.grid.RowData(1), rdDirectory | rdChecked | rdFound);
        QCOMPARE(f.grid.RowData(2), rdFound | rdChecked);
        // The count includes the folder row.
        QCOMPARE(checked, 2);  // the checked rows of the grid
        // With only empty texts nothing is searched, so the marks from the previous run stay.
        ViewFilesContaining(f.grid, {"", ""}, true, checked, f.hooks, f.errors, f.files);
        QCOMPARE(f.grid.RowData(2), rdFound | rdChecked);
    }

    void unusableSpanClearsButFindsNothing() {
        ToolsFixture f;
        const QString file = f.Make("a.txt", "DEBUT FIN");
        FillGrid(f.grid, {{file, rdFound | rdReplaced}});
        int checked = 0;
        // The span has no closing "]": the row's old marks are still cleared, but nothing matches.
        const auto r = ViewFilesContaining(f.grid, {"DEBUT[#until#FIN"}, false, checked, f.hooks,
                                           f.errors, f.files);
        QCOMPARE(r.found, 0);
        QCOMPARE(f.grid.RowData(1), 0);
    }

    void ignoreCaseDoesNotCarryOverToLaterTexts() {
        ToolsFixture f;
        const QString file = f.Make("a.txt", "ABC");
        FillGrid(f.grid, {{file}});
        int checked = 0;
        // The ignore marker covers only "zzz"; "abc" still keeps case, so "ABC" is not found.
        const auto r = ViewFilesContaining(f.grid, {"[#ignore casse#]zzz", "abc"}, false, checked,
                                           f.hooks, f.errors, f.files);
        QCOMPARE(r.found, 0);
    }

    void unreadableFilesGoToTheErrorList() {
        ToolsFixture f;
        const QString gone = f.Path("parti.txt");
        const QString fifo = f.Path("tube");
        // A FIFO exists but is not a regular file, which gives a different error than the missing
        // file.
        QCOMPARE(::mkfifo(EncodeFileName(fifo).constData(), 0644), 0);
        FillGrid(f.grid, {{gone, rdChecked}, {fifo, rdFound}});
        int checked = 0;
        const auto r =
            ViewFilesContaining(f.grid, {"x"}, true, checked, f.hooks, f.errors, f.files);
        QCOMPARE(r.found, 0);
        // Each entry is the path, CRLF, an indent and "-> erreur : " followed by the message, in
        // row order.
        QCOMPARE(f.errors,
                 QStringList({gone + "\r\n     -> erreur : Fichier ou dossier introuvable",
                              fifo + "\r\n     -> erreur : Ce n'est pas un fichier ordinaire"}));
        QCOMPARE(f.grid.RowData(1), rdChecked);  // marks kept
        QCOMPARE(f.grid.RowData(2), rdFound);
        // The unreadable row 1 keeps its check, so it is counted.
        QCOMPARE(checked, 1);
    }

    // The bar, the yield and the Stop check come at rows 5, 10, 15...: a
    // stop seen at row 10 leaves rows 10 and after unread.
    void stopIsSeenAtAMultipleOfFive() {
        ToolsFixture f;
        std::vector<ListedRow> rows;
        for (int i = 1; i <= 12; ++i) {
            rows.push_back({f.Make(QStringLiteral("f%1.txt").arg(i), "x")});
        }
        FillGrid(f.grid, rows);
        // The yield first runs at row 5; setting the stop there leaves row 5 and later rows
        // unread.
        f.fakes.yield.onYield = [&] {
            if (f.fakes.yield.count == 1)
                f.stop = true;  // pressed during the yield of row 5
        };
        int checked = 0;
        const auto r =
            ViewFilesContaining(f.grid, {"x"}, false, checked, f.hooks, f.errors, f.files);
        QVERIFY(r.stopped);
        // Rows 1 to 4 are found before the stop; row 5 is left without marks.
        QCOMPARE(r.found, 4);
        QCOMPARE(f.progress, QList<int>({5}));
        QCOMPARE(f.grid.RowData(4), rdFound);
        QCOMPARE(f.grid.RowData(5), 0);
    }

    void fewerThanFiveRowsNeverLookAtStop() {
        ToolsFixture f;
        FillGrid(f.grid,
                 {{f.Make("a", "x")}, {f.Make("b", "x")}, {f.Make("c", "x")}, {f.Make("d", "x")}});
        // Stop is set before the run, but with four rows the check at row 5 is never reached, so
        // every row is read.
        f.stop = true;
        int checked = 0;
        const auto r =
            ViewFilesContaining(f.grid, {"x"}, false, checked, f.hooks, f.errors, f.files);
        QVERIFY(!r.stopped);
        QCOMPARE(r.found, 4);
        QCOMPARE(f.fakes.yield.count, 0);
    }

    void durationFromTheClock() {
        ToolsFixture f;
        FillGrid(f.grid, {{f.Make("a", "x")}});
        // The run must work with no progress hook and no question handler.
        f.hooks.setProgress = nullptr;
        f.fakes.clock.seconds = 100.0;
        f.fakes.questions.onAsk = nullptr;
        int checked = 0;
        // The clock moves by 2.5 s while the file is read.
        struct SlowFiles : ToolFiles {
            FakeClock* clock;
            // Each read moves the fake clock, so r.seconds is the difference between two clock
            // readings: 100 before and 102.5 after gives 2.5.
            bool Read(const QString& p, QByteArray& c, FileStamp& s, int& e) override {
                clock->seconds += 2.5;
                return ToolFiles::Read(p, c, s, e);
            }
        } slow;
        slow.clock = &f.fakes.clock;
        const auto r = ViewFilesContaining(f.grid, {"x"}, false, checked, f.hooks, f.errors, slow);
        QCOMPARE(r.seconds, 2.5);
    }

    // A file too large for the memory left fails alone: the run goes on
    // with the next rows, in the find and in the replace.
    void aFileTooLargeForMemoryFailsAlone() {
        ToolsFixture f;
        const QString huge = f.Make("enorme.txt", "x");
        const QString small = f.Make("petit.txt", "x");
        FillGrid(f.grid, {{huge, rdChecked | rdFound}, {small, rdChecked | rdFound}});
        struct NoMemory : ToolFiles {
            QString failing;
            // Both read paths throw for the same file, so the find and the replace each hit the
            // memory failure whichever of them they use.
            bool Read(const QString& p, QByteArray& c, FileStamp& s, int& e) override {
                if (p == failing) {
                    throw std::bad_alloc();
                }
                return ToolFiles::Read(p, c, s, e);
            }
            bool ReadOpen(const QString& p, QByteArray& c, FileStamp& s, int& fd, int& e,
                          bool looked) override {
                if (p == failing) {
                    throw std::bad_alloc();
                }
                return ToolFiles::ReadOpen(p, c, s, fd, e, looked);
            }
        } files;
        files.failing = huge;
        const QString entry = huge + "\r\n     -> erreur : Mémoire insuffisante";
        int checked = 0;
        // Only petit.txt is found; enorme.txt adds the one entry.
        QCOMPARE(ViewFilesContaining(f.grid, {"x"}, true, checked, f.hooks, f.errors, files).found,
                 1);
        QCOMPARE(f.errors, QStringList(entry));
        // The grid is filled again because the find changed its marks.
        FillGrid(f.grid, {{huge, rdChecked | rdFound}, {small, rdChecked | rdFound}});
        const ReplaceResult r =
            ReplaceInFiles(f.grid, {"x"}, {"y"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                           &f.fakes.questions, f.errors, files);
        QCOMPARE(r.rewritten, 1);
        // The list still holds just one entry after both runs.
        QCOMPARE(f.errors, QStringList(entry));
        // The file that failed is left as it was, while petit.txt is rewritten.
        QCOMPARE(ReadBytes(huge), QByteArray("x"));
        QCOMPARE(ReadBytes(small), QByteArray("y"));
    }

    void errorListText() {
        const QDateTime when(QDate(2026, 3, 4), QTime(7, 8, 9));
        // The expected text is the heading, CRLF, the time as month-day-year and
        // hours:minutes:seconds, a blank line, then one entry per error.
        QCOMPARE(ErrorListText(kFindErrorsHeading, when,
                               {ErrorEntry("/d/a.txt", kErrorLeadIn, "Permission refusée")}),
                 QStringLiteral("LISTE des ERREURS dans 'Voir les fichiers contenant le texte'\r\n"
                                "03-04-2026 07:08:09\r\n\r\n"
                                "/d/a.txt\r\n     -> erreur : Permission refusée\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
