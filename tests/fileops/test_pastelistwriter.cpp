/*
 * Tests FillPasteList, which reads a range of GridModel rows into a PasteList: operation, pane
 * folder with a trailing separator, the False flag, the summed sizes, then one entry per accepted
 * row. Fill lays out the grid as a pane does, with row 0's data holding the number of listed rows,
 * rows 1..n holding folder, name and size, one empty trailing row, and rdChecked in a row's data
 * when it is ticked. Entries drops the four head items so that tests compare only entry names. The
 * cases cover selection direction, sub-folder rows, rows outside the pane folder, checked-only
 * mode, non-numeric sizes, a zero row bound and names with unusual characters.
 */
#include <QtTest>

#include "common/GridModel.h"
#include "fileops/PasteList.h"
#include "fileops/PasteListWriter.h"

using namespace tandemo;

namespace {

// One grid row as Fill writes it; checked becomes rdChecked in that row's data, and any other row
// gets 0.
struct Row {
    QString folder;
    QString name;
    QString size;
    bool checked = false;
};

void Fill(GridModel& grid, const QList<Row>& rows) {
    // rows.size() + 2 counts the header row 0, one row per item and the empty trailing row; row
    // 0's data carries the item count, for example 3 for three items in a grid of five rows.
    grid.SetRows(rows.size() + 2);
    grid.SetRowData(0, rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        grid.SetTextMatrix(r, colFolder, rows[i].folder);
        grid.SetTextMatrix(r, colName, rows[i].name);
        grid.SetTextMatrix(r, colSize, rows[i].size);
        grid.SetRowData(r, rows[i].checked ? rdChecked : 0);
    }
}

QStringList Entries(const PasteList& list) {
    // Skips operation, folder, flag and total, leaving only the entry names.
    return list.Items().mid(plFirstEntry);
}

}  // namespace

class TestPasteListWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheHeadAndTheEntries() {
        GridModel grid;
        Fill(grid, {{"/d/", "a.txt", "10"}, {"/d/", "b.txt", "20"}, {"/d/", "c", ""}});
        PasteList list;
        // A cut of rows 1 to 3 from /d: sizes 10 and 20 add up to 30, the empty size of c adds
        // nothing, and /d gains its trailing separator.
        QVERIFY(FillPasteList(list, paCut, 1, 3, grid, false, "/d"));
        QCOMPARE(list.Items(), (QStringList{"Cut", "/d/", "False", "30", "a.txt", "b.txt", "c"}));
    }

    void upwardSelectionIsListedAscending() {
        GridModel grid;
        Fill(grid, {{"/d/", "a", "1"}, {"/d/", "b", "2"}, {"/d/", "c", "3"}, {"/d/", "e", "4"}});
        PasteList list;
        // Row 3 as the anchor and row 2 as the end still lists b before c, in grid order, and
        // their sizes 2 and 3 give a total of 5.
        FillPasteList(list, paCopy, 3, 2, grid, false, "/d/");
        QCOMPARE(Entries(list), (QStringList{"b", "c"}));
        QCOMPARE(list.Item(plTotalBytes), QStringLiteral("5"));
    }

    void subFolderRowsKeepTheirRelativePath() {
        GridModel grid;
        Fill(grid, {{"/Photos/2019/Mars/", "Note.txt", "7"}, {"/Photos/", "x.jpg", "1"}});
        PasteList list;
        // Entries are relative to the pane folder, so a row in /Photos/2019/Mars/ is listed as
        // 2019/Mars/Note.txt.
        FillPasteList(list, paCopy, 1, 2, grid, false, "/Photos");
        QCOMPARE(Entries(list), (QStringList{"2019/Mars/Note.txt", "x.jpg"}));
        QCOMPARE(list.Item(plSourceFolder), QStringLiteral("/Photos/"));
    }

    // Only rows whose folder lies inside the pane's folder are listed, compared
    // exactly and at a separator: after the path box changed without a
    // listing, no entry may name another item.
    void rowsOutsideTheFolderAreLeftOut_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same folder") << "/data/Photos" << QStringList{"a", "2019/b"};
        // With the pane at /data/photos, neither row matches, because the folder comparison keeps
        // case.
        QTest::newRow("other letter case") << "/data/photos" << QStringList{};
        // /data/Photo is a prefix of the rows' folder but does not end at a separator, so it
        // matches nothing.
        QTest::newRow("longer name sharing a prefix") << "/data/Photo" << QStringList{};
        // From /data/Photos/2019/, a lies above the folder and is left out, and b is listed by its
        // bare name.
        QTest::newRow("a sub-folder") << "/data/Photos/2019/" << QStringList{"b"};
    }
    void rowsOutsideTheFolderAreLeftOut() {
        QFETCH(QString, folder);
        QFETCH(QStringList, expected);
        GridModel grid;
        Fill(grid, {{"/data/Photos/", "a", "1"}, {"/data/Photos/2019/", "b", "2"}});
        PasteList list;
        // The head is written even when no row qualifies, so the operation always reads Delete.
        FillPasteList(list, paDelete, 1, 2, grid, false, folder);
        QCOMPARE(Entries(list), expected);
        QCOMPARE(list.Item(plOperation), QStringLiteral("Delete"));
    }

    void onlyCheckedRowsAndSizesThatAreNumbers() {
        GridModel grid;
        Fill(grid, {{"/d/", "a", "100", true},
                    {"/d/", "b", "200"},
                    {"/d/", "dir", "", true},
                    {"/d/", "c", "x1", true}});
        PasteList list;
        // In checked-only mode, b is skipped although its size is a number. dir has an empty size
        // and c's size x1 is not a number, so only a's 100 reaches the total, while all three
        // checked names are listed.
        FillPasteList(list, paCopy, 1, 4, grid, true, "/d/");
        QCOMPARE(Entries(list), (QStringList{"a", "dir", "c"}));
        QCOMPARE(list.Item(plTotalBytes), QStringLiteral("100"));
    }

    void nothingCheckedWritesTheHeadOnly() {
        GridModel grid;
        Fill(grid, {{"/d/", "a", "1"}});
        PasteList list;
        list.Start(paCut, "/old/");
        list.Append(QStringLiteral("kept?"));
        // The list is rebuilt from scratch: the earlier Cut head and its entry "kept?" are gone,
        // and the one unchecked row leaves only the Copy head with a total of 0, yet the call
        // still returns true.
        QVERIFY(FillPasteList(list, paCopy, 1, 1, grid, true, "/d/"));
        QCOMPARE(list.Items(), (QStringList{"Copy", "/d/", "False", "0"}));
    }

    // Row 0 is the header, so a range with either bound at 0 is refused: FillPasteList returns
    // false and leaves the earlier list exactly as it was.
    void aZeroRowWritesNothing_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("first 0") << 0 << 1;
        QTest::newRow("last 0") << 1 << 0;
        QTest::newRow("header sort: rows 1 to 0") << 1 << 0;
    }
    void aZeroRowWritesNothing() {
        QFETCH(int, first);
        QFETCH(int, last);
        GridModel grid;
        Fill(grid, {{"/d/", "a", "1"}});
        PasteList list;
        list.Start(paCut, "/old/");
        list.Append(QStringLiteral("x"));
        QVERIFY(!FillPasteList(list, paCopy, first, last, grid, false, "/d/"));
        QCOMPARE(list.Items(), (QStringList{"Cut", "/old/", "False", "0", "x"}));
    }

    void namesWithAnyCharacterStayWhole() {
        GridModel grid;
        // The first name holds a bar, a newline, an accented letter, a leading dash and a percent
        // sign, and the second an unpaired UTF-16 surrogate; each must come through as one whole
        // entry.
        const QString odd = QStringLiteral("a|b\nc é -x %");
        const QString invalid = QString(QChar(0xDCE9)) + QStringLiteral("t");  // a lone byte
        Fill(grid, {{"/d/", odd, "1"}, {"/d/", invalid, "2"}});
        PasteList list;
        FillPasteList(list, paCopy, 1, 2, grid, false, "/d/");
        QCOMPARE(Entries(list), (QStringList{odd, invalid}));
    }

    void theTrailingEmptyRowIsNeverListed() {
        GridModel grid;
        Fill(grid, {{"/d/", "a", "1"}});
        PasteList list;
        // The range runs to row 5, past the trailing empty row and the end of the grid, yet only
        // the one filled row is listed.
        FillPasteList(list, paCopy, 1, 5, grid, false, "/d/");
        QCOMPARE(Entries(list), QStringList{"a"});
    }
};

QTEST_GUILESS_MAIN(TestPasteListWriter)
#include "test_pastelistwriter.moc"
