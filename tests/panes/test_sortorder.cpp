// Headless tests of the order the column sort gives: French case-insensitive
// order, sizes as text, dates by value, equal keys, whole-row moves, long
// lists, and agreement with the collator.
#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "ColumnSortFixture.h"
#include "common/Collation.h"
#include "common/DateText.h"
#include "common/GridModel.h"
#include "panes/ColumnSort.h"
#include "panes/DateKeys.h"
#include "panes/PanesState.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Random texts over `alphabet`, many of them sharing long beginnings, so that
// comparisons reach past the first 16 characters.
QStringList RandomTexts(const QString& alphabet, int count, quint32 seed) {
    QRandomGenerator random(seed);
    const auto piece = [&](int maxLength) {
        QString text;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            text += alphabet.at(random.bounded(int(alphabet.size())));
        }
        return text;
    };
    QStringList stems;
    for (int i = 0; i < 12; ++i) {
        stems << piece(24);
    }
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts << (random.bounded(4) == 0 ? piece(30) : stems[random.bounded(12)] + piece(6));
    }
    return texts;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

void AddAlphabets() {
    QTest::addColumn<QString>("alphabet");
    QTest::newRow("ASCII letters, digits, punctuation")
        << QStringLiteral("aAbBcCzZ019 _-.,;'()[]!~$+=@#%&");
    QTest::newRow("French accents and ligatures")
        << QStringLiteral("eEéÉèÈêëoOôöŒœaAàÀâäÆæcCçÇsSßuùûüiîï ");
    QTest::newRow("combining marks, other letters and scripts")
        << QStringLiteral("eEoOaA\u0301\u0327\u00A0\tłŁøØđЖж中ñÑ\U0001F600-_1");
}

}  // namespace

class TestSortOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void init() { PanesState::Instance().Reset(); }

    void frenchCaseInsensitiveOrder_data();
    void frenchCaseInsensitiveOrder();
    void sizesCompareAsText();
    void datesSortByValueAndShowAgain_data();
    void datesSortByValueAndShowAgain();
    void equalKeysKeepTheirOrder();
    void rowsMoveWhole_data();
    void rowsMoveWhole();
    void moreRowsThanTheOldLimitSort();
    void collationShortcutsAgreeWithTheCollator_data();
    void collationShortcutsAgreeWithTheCollator();
    void sortAgreesWithTheCollatorOnMixedNames_data();
    void sortAgreesWithTheCollatorOnMixedNames();
    void manyRowsAreOrderedOnSeveralThreads();
    void sharedFolderTextsSortTogether();
    void listedDatesSortByTheirNumbers();
    void thousandsOfOneKeyKeepTheirOrder_data();
    void thousandsOfOneKeyKeepTheirOrder();
};

void TestSortOrder::frenchCaseInsensitiveOrder_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("case ignored") << QStringList{"C.txt", "b.txt", "A.txt"}
                                  << QStringList{"A.txt", "b.txt", "C.txt"};
    QTest::newRow("accent next to its letter")
        << QStringList{"f", "élan", "d", "elle"} << QStringList{"d", "élan", "elle", "f"};
    QTest::newRow("accent weighs less than the next letter")
        << QStringList{"eb", "éa", "ea"} << QStringList{"ea", "éa", "eb"};
    QTest::newRow("upper-case accent")
        << QStringList{"Zoé", "Été", "abc"} << QStringList{"abc", "Été", "Zoé"};
    QTest::newRow("c cedilla next to c")
        << QStringList{"d", "ça", "cb"} << QStringList{"ça", "cb", "d"};
}

void TestSortOrder::frenchCaseInsensitiveOrder() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, ascending);
    GridModel grid;
    Fill(grid, Named(names));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(Column(grid, colName), ascending);
    Trier(grid, colName, false, rig.Context());
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(Column(grid, colName), descending);
}

void TestSortOrder::sizesCompareAsText() {
    GridModel grid;
    Fill(grid, {{"a", "3"}, {"b", "20"}, {"c", "100"}, {"d", "1000"}});
    Rig rig;
    Trier(grid, colSize, false, rig.Context());
    QCOMPARE(Column(grid, colSize), QStringList({"100", "1000", "20", "3"}));
    QCOMPARE(Column(grid, colName), QStringList({"c", "d", "b", "a"}));
}

void TestSortOrder::datesSortByValueAndShowAgain_data() {
    QTest::addColumn<bool>("withShortTime");
    QTest::addColumn<QStringList>("ascendingNames");
    QTest::addColumn<QStringList>("ascendingDates");
    QTest::addColumn<QStringList>("descendingNames");
    QTest::addColumn<QStringList>("descendingDates");
    QTest::newRow("usual date cells")
        << false << QStringList{"c", "e", "g", "f", "d", "a", "b"}
        << QStringList{"(?\?)",      "21/10/2018 23:59:59", "02/01/2019 08:00:00",
                       "22/09/2019", "22/09/2019 00:00:01", "22/09/2019 10:11:12",
                       "01/12/2019"}
        << QStringList{"b", "a", "d", "f", "g", "e", "c"}
        << QStringList{"01/12/2019", "22/09/2019 10:11:12", "22/09/2019 00:00:01",
                       "22/09/2019", "02/01/2019 08:00:00", "21/10/2018 23:59:59",
                       "(?\?)"};
    // A cell with hours and minutes only has a key of another length: it sorts
    // by its key text and shows that key with "(??)" afterwards, which no
    // longer reads as a date at the next sort.
    QTest::newRow("one cell without seconds")
        << true << QStringList{"c", "e", "g", "f", "d", "h", "a", "b"}
        << QStringList{"(?\?)",
                       "21/10/2018 23:59:59",
                       "02/01/2019 08:00:00",
                       "22/09/2019",
                       "22/09/2019 00:00:01",
                       "20190922 10:11(?\?)",
                       "22/09/2019 10:11:12",
                       "01/12/2019"}
        << QStringList{"b", "a", "d", "f", "g", "e", "c", "h"}
        << QStringList{"01/12/2019",
                       "22/09/2019 10:11:12",
                       "22/09/2019 00:00:01",
                       "22/09/2019",
                       "02/01/2019 08:00:00",
                       "21/10/2018 23:59:59",
                       "(?\?)",
                       "(?\?)"};
}

void TestSortOrder::datesSortByValueAndShowAgain() {
    QFETCH(bool, withShortTime);
    QFETCH(QStringList, ascendingNames);
    QFETCH(QStringList, ascendingDates);
    QFETCH(QStringList, descendingNames);
    QFETCH(QStringList, descendingDates);
    std::vector<Entry> entries{{"a", "0", "22/09/2019 10:11:12"}, {"b", "0", "01/12/2019"},
                               {"c", "0", "pas une date"},        {"d", "0", "22/09/2019 00:00:01"},
                               {"e", "0", "21/10/2018 23:59:59"}, {"f", "0", "22/09/2019"},
                               {"g", "0", "02/01/2019 08:00:00"}};
    if (withShortTime) {
        entries.push_back({"h", "0", "22/09/2019 10:11"});
    }
    GridModel grid;
    Fill(grid, entries);
    const int trailing = int(entries.size()) + 1;
    Rig rig;
    QCOMPARE(Trier(grid, colDate, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), ascendingNames);
    QCOMPARE(Column(grid, colDate), ascendingDates);
    QCOMPARE(grid.CellPicture(0, colDate), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colDate), QStringLiteral("    Date de modification"));
    QCOMPARE(grid.TextMatrix(trailing, colDate), QString());  // the trailing row stays empty

    Trier(grid, colDate, false, rig.Context());
    QCOMPARE(Column(grid, colName), descendingNames);
    QCOMPARE(Column(grid, colDate), descendingDates);
    QCOMPARE(grid.CellPicture(0, colDate), qint32(kSortPictureDown));
}

void TestSortOrder::equalKeysKeepTheirOrder() {
    GridModel grid;
    Fill(grid, Named({"README.TXT", "b", "readme.txt"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(Column(grid, colName), QStringList({"b", "README.TXT", "readme.txt"}));
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(Column(grid, colName), QStringList({"README.TXT", "readme.txt", "b"}));
}

void TestSortOrder::rowsMoveWhole_data() {
    QTest::addColumn<QString>("order");  // the names of rows 1.. before the sort
    QTest::newRow("one cycle of three") << "cadb";
    QTest::newRow("fixed rows and a swap") << "acbd";
    QTest::newRow("reversed") << "dcba";
    QTest::newRow("already sorted") << "abcd";
}

// Every text and flag of a row travels with it (rdPainted cleared); the
// pictures stay with the grid position; header and trailing row stay put.
void TestSortOrder::rowsMoveWhole() {
    QFETCH(QString, order);
    const auto flagsOf = [](QChar name) -> qint32 {
        switch (name.unicode()) {
            case 'a':
                return rdDirectory | rdPainted;
            case 'b':
                return rdFound | rdChecked;
            case 'c':
                return rdChecked | rdPainted | rdReadOnly;
            default:
                return rdHidden | rdSystem | rdReplaced;
        }
    };
    std::vector<Entry> entries;
    for (QChar n : order) {
        const int i = n.unicode() - 'a' + 1;
        entries.push_back({QString(n), QString::number(i * 10),
                           QStringLiteral("0%1/01/2001").arg(i), flagsOf(n)});
    }
    GridModel grid;
    Fill(grid, entries);
    const int rowOfB = int(order.indexOf(QLatin1Char('b'))) + 1;
    grid.SetTextMatrix(rowOfB, colState, QStringLiteral("s"));
    QStringList headerBefore;
    for (int c = 0; c < kGridColumns; ++c) {
        headerBefore << grid.TextMatrix(0, c);
    }
    Rig rig;
    Trier(grid, colName, false, rig.Context());

    const QString sorted = QStringLiteral("abcd");
    for (int r = 1; r <= 4; ++r) {
        const QChar n = sorted.at(r - 1);
        QCOMPARE(grid.TextMatrix(r, colName), QString(n));
        QCOMPARE(grid.TextMatrix(r, colFolder), QStringLiteral("/d/%1/").arg(n));
        QCOMPARE(grid.TextMatrix(r, colSize), QString::number(r * 10));
        QCOMPARE(grid.TextMatrix(r, colDate), QStringLiteral("0%1/01/2001").arg(r));
        QCOMPARE(grid.TextMatrix(r, colAttr), QStringLiteral("_") + n);
        QCOMPARE(grid.TextMatrix(r, colState), n == QLatin1Char('b') ? "s" : QString());
        QCOMPARE(grid.RowData(r), flagsOf(n) & ~qint32(rdPainted));
        QCOMPARE(grid.CellPicture(r, colState), 100 + r - 1);  // pictures stay in place
    }
    QCOMPARE(grid.RowData(0), 4);
    QCOMPARE(grid.Rows(), 6);
    for (int c = 0; c < kGridColumns; ++c) {
        QCOMPARE(grid.TextMatrix(5, c), QString());
    }
    QCOMPARE(grid.RowData(5), 0);
    // The state column was the remembered one: its arrow was cleared.
    QCOMPARE(grid.TextMatrix(0, colState), QStringLiteral(" "));
    for (int c = colIcon; c < kGridColumns; ++c) {
        if (c != colName) {
            QCOMPARE(grid.TextMatrix(0, c), headerBefore[c]);
        }
    }
    QCOMPARE(rig.paints, 1);
}

void TestSortOrder::moreRowsThanTheOldLimitSort() {
    GridModel grid;
    Fill(grid, ManyEntries(40000));
    Rig rig;
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(grid.RowData(0), 40000);
    for (int r = 1; r <= 40000; ++r) {
        const QString name = grid.TextMatrix(r, colName);
        QCOMPARE(name, QStringLiteral("Fichier %1 été.txt").arg(r - 1, 6, 10, QLatin1Char('0')));
        QCOMPARE(grid.RowData(r), (r - 1) & ~qint32(rdPainted));
    }
    QCOMPARE(grid.TextMatrix(40001, colName), QString());
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
}

void TestSortOrder::collationShortcutsAgreeWithTheCollator_data() {
    AddAlphabets();
}

// The sort orders most pairs by first-level ranks without the collator. Wherever
// those shortcuts decide, they must agree with the collator itself.
void TestSortOrder::collationShortcutsAgreeWithTheCollator() {
    QFETCH(QString, alphabet);
    const QStringList texts = RandomTexts(alphabet, 4000, 7);
    int decided = 0;
    for (int i = 0; i + 1 < texts.size(); ++i) {
        const QString& a = texts[i];
        const QString& b = texts[(i * 7 + 1) % texts.size()];
        const int expected = Sign(CompareFrench(a, b));
        const int byPrefix = ComparePrefixes(CollationPrefix::Of(a), CollationPrefix::Of(b));
        const int byRanks = CompareFirstLevel(a, b);
        if (byPrefix != 0) {
            QVERIFY2(byPrefix == expected, qPrintable(a + QStringLiteral(" | ") + b));
            ++decided;
        }
        if (byRanks != 0) {
            QVERIFY2(byRanks == expected, qPrintable(a + QStringLiteral(" | ") + b));
            ++decided;
        }
    }
    QVERIFY(decided > 0);
}

void TestSortOrder::sortAgreesWithTheCollatorOnMixedNames_data() {
    AddAlphabets();
}

// Whole sorts of texts chosen to defeat the shortcuts: each neighbour pair is
// in collator order, and rows with equal keys keep their earlier order.
void TestSortOrder::sortAgreesWithTheCollatorOnMixedNames() {
    QFETCH(QString, alphabet);
    const QStringList texts = RandomTexts(alphabet, 3000, 11);
    std::vector<Entry> entries;
    for (int i = 0; i < texts.size(); ++i) {
        entries.push_back({texts[i], QStringLiteral("0"), QString(), i << 8});
    }
    GridModel grid;
    Fill(grid, entries);
    Rig rig;
    for (int pass = 0; pass < 2; ++pass) {
        const QList<qint32> before = [&] {
            QList<qint32> data;
            for (int r = 1; r <= grid.RowData(0); ++r) {
                data << grid.RowData(r);
            }
            return data;
        }();
        Trier(grid, colName, false, rig.Context());
        const int direction = pass == 0 ? 1 : -1;
        for (int r = 1; r < int(texts.size()); ++r) {
            const QString a = grid.TextMatrix(r, colName);
            const QString b = grid.TextMatrix(r + 1, colName);
            const int order = Sign(CompareFrench(a, b)) * direction;
            QVERIFY2(order <= 0, qPrintable(a + QStringLiteral(" | ") + b));
            if (order == 0) {  // equal keys: still in their order before this sort
                QVERIFY(before.indexOf(grid.RowData(r)) < before.indexOf(grid.RowData(r + 1)));
            }
        }
    }
}

// A list long enough to be keyed by several helper threads and merged in
// several rounds, with many names equal but for letter case and accents of
// other case: neighbours in collator order, equal keys in their earlier order,
// in both directions.
void TestSortOrder::manyRowsAreOrderedOnSeveralThreads() {
    const int count = 80000;
    const QStringList stems = RandomTexts(QStringLiteral("aAbBéÉœŒжЖαΑ文 _-1"), 6000, 5);
    QRandomGenerator random(9);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        QString name = stems[random.bounded(int(stems.size()))];
        if (random.bounded(2) == 0) {
            name = name.toUpper();
        }
        entries.push_back({name, QStringLiteral("0"), QString(), i << 8});
    }
    GridModel grid;
    Fill(grid, entries);
    Rig rig;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> before(count);  // position of each row before this sort
        for (int r = 1; r <= count; ++r) {
            before[size_t(grid.RowData(r) >> 8)] = r;
        }
        QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
        const int direction = pass == 0 ? 1 : -1;
        for (int r = 1; r < count; ++r) {
            const QString a = grid.TextMatrix(r, colName);
            const QString b = grid.TextMatrix(r + 1, colName);
            const int order = Sign(CompareFrench(a, b)) * direction;
            QVERIFY2(order <= 0, qPrintable(a + QStringLiteral(" | ") + b));
            if (order == 0) {
                QVERIFY2(
                    before[size_t(grid.RowData(r) >> 8)] < before[size_t(grid.RowData(r + 1) >> 8)],
                    qPrintable(a + QStringLiteral(" | ") + b));
            }
        }
    }
}

// Rows of one folder share its text: sorted by folder, they come together,
// each folder's rows in their earlier order.
void TestSortOrder::sharedFolderTextsSortTogether() {
    const QStringList folders{QStringLiteral("/home/Zoé/"), QStringLiteral("/home/élan/"),
                              QStringLiteral("/home/Alain/")};
    std::vector<GridRow> rows(9000);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].text[colName] = QString::number(i);
        rows[i].text[colFolder] = folders[int(i * 7 % 3)];
    }
    GridModel grid;
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, 9000);
    Rig rig;
    QCOMPARE(Trier(grid, colFolder, false, rig.Context()), false);
    const QStringList expected{folders[2], folders[1], folders[0]};
    int last = -1;
    for (int r = 1; r <= 9000; ++r) {
        QCOMPARE(grid.TextMatrix(r, colFolder), expected[(r - 1) / 3000]);
        const int name = grid.TextMatrix(r, colName).toInt();
        if ((r - 1) % 3000 != 0) {
            QVERIFY(name > last);
        }
        last = name;
    }
}

// Dates that a listing gives as numbers sort as their texts do; a cell with
// no date sorts first and shows "(??)" afterwards, also beside a cell that
// holds a text that is no date.
void TestSortOrder::listedDatesSortByTheirNumbers() {
    const std::vector<quint64> numbers{DateCellNumber(2019, 9, 22, 10, 11, 12),
                                       DateCellNumber(2019, 12, 1, 0, 0, 0),
                                       0,
                                       DateCellNumber(2019, 9, 22, 0, 0, 1),
                                       DateCellNumber(2018, 10, 21, 23, 59, 59),
                                       DateCellNumber(2019, 9, 22, 0, 0, 0)};
    for (const bool withText : {false, true}) {
        std::vector<GridRow> rows(numbers.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].text[colName] = QString(QChar(u'a' + int(i)));
            rows[i].text.SetDate(numbers[i]);
        }
        if (withText) {
            rows.emplace_back();
            rows.back().text[colName] = QStringLiteral("z");
            rows.back().text[colDate] = QStringLiteral("pas une date");
        }
        const int count = int(rows.size());
        GridModel grid;
        grid.LoadEntries(std::move(rows));
        grid.SetRowData(0, count);
        PanesState::Instance().Reset();
        Rig rig;
        QCOMPARE(Trier(grid, colDate, false, rig.Context()), false);
        QStringList names = withText ? QStringList{"c", "z"} : QStringList{"c"};
        names << QStringList{"e", "f", "d", "a", "b"};
        QCOMPARE(Column(grid, colName), names);
        QStringList dates = withText ? QStringList{"(?\?)", "(?\?)"} : QStringList{"(?\?)"};
        dates << QStringList{"21/10/2018 23:59:59", "22/09/2019", "22/09/2019 00:00:01",
                             "22/09/2019 10:11:12", "01/12/2019"};
        QCOMPARE(Column(grid, colDate), dates);
    }
}

void TestSortOrder::thousandsOfOneKeyKeepTheirOrder_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("name") << int(colName);
    QTest::newRow("listed date") << int(colDate);
}

// A folder listed with its sub-folders holds thousands of rows of one name
// (and of one date): more rows than the helpers sort in one block, so that
// the blocks are merged. Rows of one key keep their order, ascending and
// descending; a few other keys are spread among them.
void TestSortOrder::thousandsOfOneKeyKeepTheirOrder() {
    QFETCH(int, column);
    const int count = 40000;
    const QString name = QStringLiteral("Thumbs.db");
    const quint64 date = DateCellNumber(2021, 3, 14, 15, 9, 26);
    std::vector<GridRow> rows(count);
    for (int i = 0; i < count; ++i) {
        GridRow& row = rows[size_t(i)];
        switch (i % 97) {
            case 5:
                row.text[colName] = QStringLiteral("zéro.txt");
                row.text.SetDate(DateCellNumber(2022, 1, 1, 0, 0, 0));
                break;
            case 50:
                row.text[colName] = QStringLiteral("Ａ.txt");
                row.text.SetDate(DateCellNumber(2020, 12, 31, 23, 59, 59));
                break;
            default:
                // One text shared by most rows, its own copy (and letter case)
                // in some: equal keys either way.
                row.text[colName] = i % 3 == 0 ? QString(name.constData(), name.size())
                                               : (i % 7 == 0 ? name.toUpper() : name);
                row.text.SetDate(date);
        }
        row.rowData = i << 8;  // the row's first position, clear of the flags
    }
    GridModel grid;
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, count);
    Rig rig;
    for (const int direction : {1, -1}) {
        std::vector<int> before(count);  // position of each row before this sort
        for (int r = 1; r <= count; ++r) {
            before[size_t(grid.RowData(r) >> 8)] = r;
        }
        QCOMPARE(Trier(grid, column, false, rig.Context()), false);
        int equal = 0;
        for (int r = 1; r < count; ++r) {
            const QString a = grid.TextMatrix(r, column);
            const QString b = grid.TextMatrix(r + 1, column);
            const int order =
                direction * (column == colDate ? Sign(dateConv(a).compare(dateConv(b)))
                                               : Sign(CompareFrench(a, b)));
            QVERIFY2(order <= 0, qPrintable(QStringLiteral("%1: %2 | %3").arg(r).arg(a, b)));
            if (order == 0) {
                ++equal;
                QVERIFY2(
                    before[size_t(grid.RowData(r) >> 8)] < before[size_t(grid.RowData(r + 1) >> 8)],
                    qPrintable(QStringLiteral("%1: %2 | %3").arg(r).arg(a, b)));
            }
        }
        QVERIFY(equal > count - 2000);
    }
}

QTEST_GUILESS_MAIN(TestSortOrder)
#include "test_sortorder.moc"
