/*
 * Tests the row-marking helpers against a GridModel laid out as a listing leaves it. Row 0 is the
 * header and holds the entry count in its row data, rows 1 to count hold their flags, and one
 * empty trailing row follows. SetRowChecks is driven through modes 0, 1 and 2, which clear, set
 * and invert the 0x40 checked flag, over the selection or over all rows. GridListIsEmpty,
 * SumRowSizes and SelectAllRows are tested too. The French default locale is set first, and it
 * fixes the expected size texts: "octets", "Ko", "Go", a decimal comma and the locale's group
 * separator.
 */
#include <QtTest>

#include "common/GridModel.h"
#include "panes/RowChecks.h"

using namespace tandemo;

namespace {

// A grid as a listing leaves it: the header, one entry row per value of
// `flags` (name "f<n>", size `sizes[n]` or n * 100), the trailing empty row,
// and RowCount in the header's value.
void Fill(GridModel& grid, const QList<int>& flags, const QStringList& sizes = {}) {
    // Only the entry rows are built here. LoadEntries supplies the header and the trailing row,
    // and the count stored in row 0 afterwards marks the last entry for FlagsOf and the checks.
    std::vector<GridRow> rows(static_cast<size_t>(flags.size()));
    for (int i = 0; i < flags.size(); ++i) {
        GridRow& r = rows[static_cast<size_t>(i)];
        r.text[colName] = QStringLiteral("f%1").arg(i + 1);
        r.text[colFolder] = QStringLiteral("/tmp/");
        // Without given sizes, row n's size text is n * 100, so three rows hold 100, 200 and 300.
        r.text[colSize] = i < sizes.size() ? sizes.at(i) : QString::number((i + 1) * 100);
        r.rowData = flags.at(i);
    }
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, int(flags.size()));
}

// Only rows 1 to the header's count are read, so the trailing row never appears in the flags
// compared.
QList<int> FlagsOf(const GridModel& grid) {
    QList<int> flags;
    for (int i = 1; i <= grid.RowData(0); ++i)
        flags.append(grid.RowData(i));
    return flags;
}

}  // namespace

class TestRowChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void setRowChecks_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowSel");
        QTest::addColumn<int>("countBefore");
        QTest::addColumn<int>("countAfter");
        // row and rowSel bound the selection in either order, and countBefore is the pane's
        // checked count going in. In the first row, rows 1 to 3 get 0x40; one already had it, so
        // the count moves from 1 to 3. Row 4 lies outside the selection and keeps its 0x20.
        QTest::addColumn<QList<int>>("after");

        // Painted rows (0x20) lose the flag whenever their mark is touched.
        QTest::newRow("checking three rows of which one is checked adds two")
            << QList<int>{0x20, 0x60, 0x20, 0x20} << 1 << false << 1 << 3 << 1 << 3
            << QList<int>{0x40, 0x40, 0x40, 0x20};
        // All three selected rows lose 0x40 and 0x20, so the count drops by 3 from 3 to 0. Row 4
        // is untouched.
        QTest::newRow("inverting three checked rows lowers by three")
            << QList<int>{0x40, 0x60, 0x40, 0x20} << 2 << false << 1 << 3 << 3 << 0
            << QList<int>{0x00, 0x00, 0x00, 0x20};
        QTest::newRow("unchecking clears checked and painted of every row of the range")
            << QList<int>{0x60, 0x20, 0x41} << 0 << true << 1 << 1 << 2 << 0
            << QList<int>{0x00, 0x00, 0x01};
        // 0xA7 loses 0x20 (0x87), then 0x40 is toggled on, giving 0xC7. 0xC8 has no 0x20 and
        // toggles off to 0x88. 0x10 becomes 0x50. Two marks were set and one cleared: 1 + 2 - 1 =
        // 2.
        QTest::newRow("inverting a mixed range keeps the other flags")
            << QList<int>{0xA7, 0xC8, 0x10} << 2 << true << 1 << 1 << 1 << 2
            << QList<int>{0xC7, 0x88, 0x50};
        // The 0x10 bit stays on every row: 0x30 becomes 0x50, 0x11 becomes 0x51, and all three
        // rows add to the count.
        QTest::newRow("folder rows are checked like files")
            << QList<int>{0x30, 0x11, 0x00} << 1 << true << 1 << 1 << 0 << 3
            << QList<int>{0x50, 0x51, 0x40};
        // Row 9 with rowSel 4 marks rows 4 to 9, six rows, which are list positions 3 to 8.
        QTest::newRow("selection dragged upwards from row 9 to row 4")
            << QList<int>(10, 0x20) << 1 << false << 9 << 4 << 0 << 6
            << QList<int>{0x20, 0x20, 0x20, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x20};
        QTest::newRow("a one-row selection") << QList<int>{0x00, 0x00, 0x00} << 1 << false << 2 << 2
                                             << 0 << 1 << QList<int>{0x00, 0x40, 0x00};
        // Mode 3 leaves flags and count alone, painted flags included.
        QTest::newRow("another mode changes nothing")
            << QList<int>{0x60, 0x20} << 3 << true << 1 << 1 << 1 << 1 << QList<int>{0x60, 0x20};
        QTest::newRow("all ignores the selection")
            << QList<int>{0x00, 0x00, 0x00, 0x00} << 1 << true << 2 << 2 << 0 << 4
            << QList<int>{0x40, 0x40, 0x40, 0x40};
        // The trailing empty row is no file: it is never checked nor counted.
        QTest::newRow("a selection reaching the trailing row stops at the last entry")
            << QList<int>{0x00, 0x00, 0x00} << 1 << false << 2 << 4 << 0 << 2
            << QList<int>{0x00, 0x40, 0x40};
    }

    void setRowChecks() {
        QFETCH(QList<int>, before);
        QFETCH(int, mode);
        QFETCH(bool, all);
        QFETCH(int, row);
        QFETCH(int, rowSel);
        QFETCH(int, countBefore);
        QFETCH(int, countAfter);
        QFETCH(QList<int>, after);
        GridModel grid;
        Fill(grid, before);
        grid.SetRow(row);
        grid.SetRowSel(rowSel);
        // The count starts from the row's own value, not a recount, so countAfter checks only the
        // change the call applies.
        int count = countBefore;
        SetRowChecks(quint8(mode), all, count, grid);
        QCOMPARE(count, countAfter);
        QCOMPARE(FlagsOf(grid), after);
        // Rows() - 1 is the trailing row, and the header's count in row 0 must not change either.
        QCOMPARE(grid.RowData(grid.Rows() - 1), 0);  // the trailing row stays empty
        QCOMPARE(grid.RowData(0), int(before.size()));
        // The selection is left as it was.
        QCOMPARE(grid.Row(), row);
        QCOMPARE(grid.RowSel(), rowSel);
    }

    // Two rows checked from a starting count of 7 give 9, and unchecking them gives 7 again,
    // though the grid holds only two rows.
    void countIsAdjustedNotRecounted() {
        // The count the pane keeps is moved by the change only, so a count
        // that a search set beforehand carries over.
        GridModel grid;
        Fill(grid, {0x00, 0x00});
        int count = 7;
        SetRowChecks(kCheckRows, true, count, grid);
        QCOMPARE(count, 9);
        SetRowChecks(kUncheckRows, true, count, grid);
        QCOMPARE(count, 7);
    }

    void emptyListChangesNothing_data() {
        QTest::addColumn<QString>("firstName");
        QTest::newRow("blank name cell") << QString();
        QTest::newRow("spaces only") << QStringLiteral("   ");
    }

    void emptyListChangesNothing() {
        QFETCH(QString, firstName);
        GridModel grid;  // header and one empty row, RowCount 0
        grid.SetTextMatrix(1, colName, firstName);
        // Modes 0 to 2 would each clear this 0x20 on an entry row, so finding it intact shows each
        // call changed nothing on a list counted as empty.
        grid.SetRowData(1, 0x20);
        QVERIFY(GridListIsEmpty(grid));
        for (int mode = 0; mode <= 2; ++mode) {
            for (bool all : {false, true}) {
                int count = 5;
                SetRowChecks(quint8(mode), all, count, grid);
                QCOMPARE(count, 5);
                QCOMPARE(grid.RowData(1), 0x20);
            }
        }
    }

    void listWithANameIsNotEmpty() {
        GridModel grid;
        Fill(grid, {0});
        QVERIFY(!GridListIsEmpty(grid));
        // A name with surrounding blanks still makes the list non-empty, unlike the all-blank
        // names above.
        grid.SetTextMatrix(1, colName, QStringLiteral(" a "));
        QVERIFY(!GridListIsEmpty(grid));
    }

    void sumRowSizes_data() {
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("checkedOnly");
        QTest::addColumn<QString>("text");

        const QStringList sizes{QStringLiteral("100"), QStringLiteral("200"),
                                QStringLiteral("300")};
        const QList<int> secondChecked{0x00, 0x40, 0x00};
        QTest::newRow("all rows") << sizes << secondChecked << 1 << 3 << false
                                  << QStringLiteral("600 octets");
        QTest::newRow("checked rows only")
            << sizes << secondChecked << 1 << 3 << true << QStringLiteral("200 octets");
        QTest::newRow("one row") << sizes << secondChecked << 3 << 3 << false
                                 << QStringLiteral("300 octets");
        // 1024 + 512 = 1536 bytes, and 1536 / 1024 gives "1,50 Ko", with two decimals and a comma.
        QTest::newRow("above one kilo-octet")
            << QStringList{QStringLiteral("1024"), QStringLiteral("512")} << QList<int>{0, 0} << 1
            << 2 << false << QStringLiteral("1,50 Ko");
        // 4294967296 + 1073741824 = 5368709120 bytes, past 32 bits, and divided by 1024^3 this
        // gives "5,00 Go".
        QTest::newRow("large sizes add up beyond 32 bits")
            << QStringList{QStringLiteral("4294967296"), QStringLiteral("1073741824")}
            << QList<int>{0x40, 0x40} << 1 << 2 << true << QStringLiteral("5,00 Go");
        QTest::newRow("leading zeros and blanks around digits")
            << QStringList{QStringLiteral("007"), QStringLiteral(" 12 ")} << QList<int>{0, 0} << 1
            << 2 << false << QStringLiteral("19 octets");
        // The separator is read from the locale, so the expected text holds whatever character
        // French uses. 10^16 / 1024^3 is about 9313225.75, shown in Go with that separator.
        const QString group = QLocale().groupSeparator();
        QTest::newRow("more digits than a quick read takes")
            << QStringList{QStringLiteral("10000000000000000")} << QList<int>{0} << 1 << 1 << false
            << (QStringLiteral("9") + group + QStringLiteral("313") + group +
                QStringLiteral("225,75 Go"));
        // A range that reaches the header, the trailing row or a row past the grid gives "?
        // octets" rather than a partial sum.
        QTest::newRow("the header row makes it unknown")
            << sizes << secondChecked << 0 << 2 << false << QStringLiteral("? octets");
        QTest::newRow("the trailing empty row makes it unknown")
            << sizes << secondChecked << 2 << 4 << false << QStringLiteral("? octets");
        // With checkedOnly, the unchecked trailing row is skipped before its size is read, so only
        // row 2's 200 counts.
        QTest::newRow("an unchecked trailing row is not read for checked rows")
            << sizes << secondChecked << 1 << 4 << true << QStringLiteral("200 octets");
        QTest::newRow("a row beyond the grid makes it unknown")
            << sizes << secondChecked << 1 << 9 << false << QStringLiteral("? octets");
        QTest::newRow("a size that is no number makes it unknown")
            << QStringList{QStringLiteral("100"), QStringLiteral("abc")} << QList<int>{0, 0} << 1
            << 2 << false << QStringLiteral("? octets");
        // When first is greater than last, nothing is summed and the text is "0 octets".
        QTest::newRow("an empty range is zero")
            << sizes << secondChecked << 3 << 2 << false << QStringLiteral("0 octets");
        QTest::newRow("no checked row is zero")
            << sizes << QList<int>{0, 0, 0} << 1 << 3 << true << QStringLiteral("0 octets");
    }

    void sumRowSizes() {
        QFETCH(QStringList, sizes);
        QFETCH(QList<int>, flags);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, checkedOnly);
        QFETCH(QString, text);
        GridModel grid;
        Fill(grid, flags, sizes);
        QCOMPARE(SumRowSizes(first, last, grid, checkedOnly), text);
    }

    void sumOverEmptyListIsZero() {
        GridModel grid;  // RowCount 0: the range 1 to 0 is empty
        QCOMPARE(SumRowSizes(1, grid.RowData(0), grid, true), QStringLiteral("0 octets"));
    }

    // With false, the selection is left as set. With true, it spans rows 1 to the count (5), and
    // Col and ColSel both become colName.
    void selectAllRows() {
        GridModel grid;
        Fill(grid, {0, 0, 0, 0, 0});
        grid.SetRow(3);
        grid.SetCol(5);
        grid.SetRowSel(2);
        grid.SetColSel(0);
        SelectAllRows(grid, false);
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(grid.RowSel(), 2);
        QCOMPARE(grid.Col(), 5);
        QCOMPARE(grid.ColSel(), 0);
        SelectAllRows(grid, true);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.RowSel(), 5);
        QCOMPARE(grid.Col(), colName);
        QCOMPARE(grid.ColSel(), colName);
    }
};

QTEST_GUILESS_MAIN(TestRowChecks)
#include "test_rowchecks.moc"
