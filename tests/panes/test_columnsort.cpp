// Headless tests of the column sort: direction and header arrows, the shared
// remembered column, French case-insensitive order, sizes as text, dates by
// value, whole-row moves, the busy and progress calls, stop and failure.
#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "common/Collation.h"
#include "panes/ColumnSort.h"
#include "panes/DateKeys.h"
#include "panes/GridModel.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeQuestions;
using tandemo::test::FakeYield;

namespace {

const QString kNotice = QStringLiteral(
    "Voir problème overflow si liste plus que 32768 item (erreur numérique au passe du 32768)"
    "\r\nEt classement selon taille (pas bon en numérique)");

struct Entry {
    QString name;
    QString size = QStringLiteral("0");
    QString date = QStringLiteral("22/09/2019 10:11:12");
    qint32 data = 0;
};

// A grid as a listing leaves it: headers, `entries` in rows 1..n, RowCount in
// row 0's value and the empty trailing row. The folder and attribute cells are
// derived from the name so that a test can tell whether a row moved whole;
// each row has its own state picture id, which stays with the grid position.
void Fill(GridModel& grid, const std::vector<Entry>& entries) {
    std::vector<GridRow> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        GridRow row;
        row.text[colName] = e.name;
        row.text[colFolder] = QStringLiteral("/d/") + e.name + QLatin1Char('/');
        row.text[colSize] = e.size;
        row.text[colDate] = e.date;
        row.text[colAttr] = QStringLiteral("_") + e.name.left(3);
        row.rowData = e.data;
        row.statePicture = int(i) + 100;
        rows.push_back(std::move(row));
    }
    grid.LoadEntries(std::move(rows));
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetTextMatrix(0, colFolder, QStringLiteral("Dans le dossier"));
    grid.SetTextMatrix(0, colSize, QStringLiteral("Taille (octets)"));
    grid.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
    grid.SetRowData(0, int(entries.size()));
}

std::vector<Entry> Named(const QStringList& names) {
    std::vector<Entry> entries;
    for (const QString& n : names) {
        entries.push_back({n});
    }
    return entries;
}

QStringList Column(const GridModel& grid, int column) {
    QStringList texts;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        texts << grid.TextMatrix(r, column);
    }
    return texts;
}

// Every text, value and picture of the grid, to show that nothing changed.
QStringList Snapshot(const GridModel& grid) {
    QStringList s;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < kGridColumns; ++c) {
            cells << grid.TextMatrix(r, c) << QString::number(grid.CellPicture(r, c));
        }
        s << cells.join(QLatin1Char('|')) + QLatin1Char('#') + QString::number(grid.RowData(r));
    }
    return s;
}

// The seams of one sort, recording what the sort did with them.
struct Rig {
    FakeQuestions questions;
    FakeYield yield;
    bool stop = false;
    std::vector<bool> panesEnabled;
    QStringList statuses;
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    int paints = 0;
    std::function<void(const QString&)> onStatus;

    SortContext Context() {
        SortContext ctx;
        ctx.questions = &questions;
        ctx.yield = &yield;
        ctx.stopRequested = &stop;
        ctx.setPanesEnabled = [this](bool enable) { panesEnabled.push_back(enable); };
        ctx.setProgress = [this](int value, int maximum) { ranges.push_back({value, maximum}); };
        ctx.setProgressValue = [this](int value) { values.push_back(value); };
        ctx.setStatus = [this](const QString& text) {
            statuses << text;
            if (onStatus) {
                onStatus(text);
            }
        };
        ctx.paintVisibleRowIcons = [this] { ++paints; };
        return ctx;
    }
};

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

// `count` names in an order far from sorted, with their row values.
std::vector<Entry> ManyEntries(int count) {
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = int((qint64(i) * 7919) % count);
        entries.push_back({QStringLiteral("Fichier %1 été.txt").arg(n, 6, 10, QLatin1Char('0')),
                           QString::number(n), QStringLiteral("22/09/2019 10:11:12"), n});
    }
    return entries;
}

}  // namespace

class TestColumnSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void init() { PanesState::Instance().Reset(); }

    void sameColumnAlternatesDirectionAndArrow();
    void everySortShowsTheNotice();
    void anotherColumnStartsAscendingAndClearsTheOldArrow();
    void otherGridKeepsItsArrowButSharesTheDirection();
    void resetStartsAscending();
    void firstSortOfColumnZeroIsDescending();
    void frenchCaseInsensitiveOrder_data();
    void frenchCaseInsensitiveOrder();
    void sizesCompareAsText();
    void datesSortByValueAndShowAgain_data();
    void datesSortByValueAndShowAgain();
    void equalKeysKeepTheirOrder();
    void rowsMoveWhole_data();
    void rowsMoveWhole();
    void busyStateAndProgressTexts();
    void fewerThanTwoRowsOrderNothing_data();
    void fewerThanTwoRowsOrderNothing();
    void moreRowsThanTheOldLimitSort();
    void stopDuringOrderingLeavesEverything_data();
    void stopDuringOrderingLeavesEverything();
    void stopDuringWriteBackFinishesTheSort();
    void failedSortDrawsNoArrowAndKeepsDirection_data();
    void failedSortDrawsNoArrowAndKeepsDirection();
    void progressStepActsAtEveryThousandthCall_data();
    void progressStepActsAtEveryThousandthCall();
    void arrowKeepsCurrentCellAndSelectsToTheEnd();
    void collationShortcutsAgreeWithTheCollator_data();
    void collationShortcutsAgreeWithTheCollator();
    void sortAgreesWithTheCollatorOnMixedNames_data();
    void sortAgreesWithTheCollatorOnMixedNames();
};

void TestColumnSort::sameColumnAlternatesDirectionAndArrow() {
    GridModel grid;
    Fill(grid, Named({"b.txt", "c.txt", "a.txt"}));
    Rig rig;

    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, false);

    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"c.txt", "b.txt", "a.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortAscending, true);

    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(rig.paints, 3);
}

void TestColumnSort::everySortShowsTheNotice() {
    GridModel grid;
    Fill(grid, Named({"b", "a"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    Trier(grid, colName, true, rig.Context());
    QCOMPARE(rig.questions.asked.size(), size_t(2));
    for (const auto& asked : rig.questions.asked) {
        QCOMPARE(asked.text, kNotice);
        QCOMPARE(asked.buttons, MsgButtons::Ok);
        QCOMPARE(asked.icon, MsgIcon::None);
        QCOMPARE(asked.title, QStringLiteral("Tandemo"));
    }
}

void TestColumnSort::anotherColumnStartsAscendingAndClearsTheOldArrow() {
    GridModel grid;
    Fill(grid, {{"a", "3"}, {"b", "100"}, {"c", "20"}});
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    Trier(grid, colName, false, rig.Context());  // name descending, next ascending
    QCOMPARE(Trier(grid, colSize, false, rig.Context()), false);

    QCOMPARE(Column(grid, colSize), QStringList({"100", "20", "3"}));  // ascending
    QCOMPARE(grid.CellPicture(0, colSize), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colSize), QStringLiteral("    Taille (octets)"));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureBlank));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral(" Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colSize));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
}

void TestColumnSort::otherGridKeepsItsArrowButSharesTheDirection() {
    GridModel top;
    GridModel bottom;
    Fill(top, Named({"b", "a", "c"}));
    Fill(bottom, Named({"y", "z", "x"}));
    Rig rig;
    Trier(top, colName, false, rig.Context());  // top ascending
    QCOMPARE(Trier(bottom, colName, false, rig.Context()), false);
    QCOMPARE(Column(bottom, colName), QStringList({"z", "y", "x"}));  // the shared pair
    QCOMPARE(bottom.CellPicture(0, colName), qint32(kSortPictureDown));

    Trier(bottom, colSize, false, rig.Context());
    QCOMPARE(bottom.CellPicture(0, colName), qint32(kSortPictureBlank));
    QCOMPARE(top.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(top.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
}

void TestColumnSort::resetStartsAscending() {
    GridModel grid;
    Fill(grid, Named({"b", "a", "c"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());  // ascending, next descending
    QCOMPARE(Trier(grid, colName, true, rig.Context()), false);
    QCOMPARE(Column(grid, colName), QStringList({"a", "b", "c"}));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral("    Nom du Fichier"));
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
}

void TestColumnSort::firstSortOfColumnZeroIsDescending() {
    // At start the remembered column is 0 with descending next; the state
    // column has no text, so every key is equal and the rows keep their order.
    QCOMPARE(PanesState::Instance().gSortColumn, 0);
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    GridModel grid;
    Fill(grid, Named({"b", "a", "c"}));
    Rig rig;
    QCOMPARE(Trier(grid, colState, false, rig.Context()), false);
    QCOMPARE(grid.CellPicture(0, colState), qint32(kSortPictureDown));
    QCOMPARE(Column(grid, colName), QStringList({"b", "a", "c"}));
    QCOMPARE(PanesState::Instance().gSortAscending, true);
}

void TestColumnSort::frenchCaseInsensitiveOrder_data() {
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

void TestColumnSort::frenchCaseInsensitiveOrder() {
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

void TestColumnSort::sizesCompareAsText() {
    GridModel grid;
    Fill(grid, {{"a", "3"}, {"b", "20"}, {"c", "100"}, {"d", "1000"}});
    Rig rig;
    Trier(grid, colSize, false, rig.Context());
    QCOMPARE(Column(grid, colSize), QStringList({"100", "1000", "20", "3"}));
    QCOMPARE(Column(grid, colName), QStringList({"c", "d", "b", "a"}));
}

void TestColumnSort::datesSortByValueAndShowAgain_data() {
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

void TestColumnSort::datesSortByValueAndShowAgain() {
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

void TestColumnSort::equalKeysKeepTheirOrder() {
    GridModel grid;
    Fill(grid, Named({"README.TXT", "b", "readme.txt"}));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(Column(grid, colName), QStringList({"b", "README.TXT", "readme.txt"}));
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(Column(grid, colName), QStringList({"README.TXT", "readme.txt", "b"}));
}

void TestColumnSort::rowsMoveWhole_data() {
    QTest::addColumn<QString>("order");  // the names of rows 1.. before the sort
    QTest::newRow("one cycle of three") << "cadb";
    QTest::newRow("fixed rows and a swap") << "acbd";
    QTest::newRow("reversed") << "dcba";
    QTest::newRow("already sorted") << "abcd";
}

// Every text and flag of a row travels with it (rdPainted cleared); the
// pictures stay with the grid position; header and trailing row stay put.
void TestColumnSort::rowsMoveWhole() {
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

void TestColumnSort::busyStateAndProgressTexts() {
    GridModel grid;
    Fill(grid, ManyEntries(2500));
    Rig rig;
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.statuses, QStringList({"classement", "Remplissage 1/2", "Remplissage 2/2"}));
    QCOMPARE(rig.ranges, (std::vector<std::pair<int, int>>{{0, 2500}}));
    QVERIFY(rig.yield.count > 0);
    QVERIFY(!rig.values.empty());
    for (int v : rig.values) {
        QVERIFY2(v >= 0 && v <= 2500, qPrintable(QString::number(v)));
    }
}

void TestColumnSort::fewerThanTwoRowsOrderNothing_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty grid") << QStringList{};
    QTest::newRow("one row") << QStringList{"pas une date"};
}

void TestColumnSort::fewerThanTwoRowsOrderNothing() {
    QFETCH(QStringList, names);
    GridModel grid;
    Fill(grid, Named(names));
    const int rowsBefore = grid.Rows();
    Rig rig;
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(rig.questions.asked.size(), size_t(1));
    QCOMPARE(rig.questions.asked[0].text, kNotice);
    QVERIFY(rig.panesEnabled.empty());
    QVERIFY(rig.statuses.isEmpty());
    QCOMPARE(grid.Rows(), rowsBefore);
    QCOMPARE(Column(grid, colName), names);
    // The arrow is drawn and the direction alternates all the same.
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    Trier(grid, colName, false, rig.Context());
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
}

void TestColumnSort::moreRowsThanTheOldLimitSort() {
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

void TestColumnSort::stopDuringOrderingLeavesEverything_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("stopAtYield");
    QTest::newRow("name, first progress step") << int(colName) << 1;
    QTest::newRow("name, while comparing") << int(colName) << 6;
    QTest::newRow("date, first progress step") << int(colDate) << 1;
    QTest::newRow("date, while comparing") << int(colDate) << 6;
}

void TestColumnSort::stopDuringOrderingLeavesEverything() {
    QFETCH(int, column);
    QFETCH(int, stopAtYield);
    GridModel grid;
    std::vector<Entry> entries = ManyEntries(3000);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].date =
            i == 5
                ? QStringLiteral("pas une date")
                : QStringLiteral("%1/01/2019 10:00:00").arg(28 - i % 28, 2, 10, QLatin1Char('0'));
    }
    Fill(grid, entries);
    // The column was sorted before (descending next): same column, no reset.
    PanesState::Instance().gSortColumn = column;
    PanesState::Instance().gSortAscending = false;
    grid.SetCellPicture(0, column, kSortPictureUp);
    const QStringList before = Snapshot(grid);

    Rig rig;
    rig.yield.onYield = [&rig, stopAtYield] {
        if (rig.yield.count == stopAtYield) {
            rig.stop = true;
        }
    };
    QCOMPARE(Trier(grid, column, false, rig.Context()), true);
    QCOMPARE(Snapshot(grid), before);
    QCOMPARE(rig.stop, true);  // left for the caller to clear
    QCOMPARE(PanesState::Instance().gSortColumn, column);
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.statuses, QStringList({"classement"}));
    QCOMPARE(rig.paints, 0);

    // Once the flag is cleared the same click sorts in the same direction.
    rig.stop = false;
    rig.yield.onYield = nullptr;
    QCOMPARE(Trier(grid, column, false, rig.Context()), false);
    QCOMPARE(grid.CellPicture(0, column), qint32(kSortPictureDown));
    for (int r = 1; r < 3000; ++r) {
        const QString a = grid.TextMatrix(r, column);
        const QString b = grid.TextMatrix(r + 1, column);
        QVERIFY2(column == colDate ? dateConv(a) >= dateConv(b) : CompareFrench(a, b) > 0,
                 qPrintable(a + QStringLiteral(" / ") + b));
    }
}

void TestColumnSort::stopDuringWriteBackFinishesTheSort() {
    GridModel grid;
    Fill(grid, ManyEntries(3000));
    Rig rig;
    rig.onStatus = [&rig](const QString& text) {
        if (text == QStringLiteral("Remplissage 1/2")) {
            rig.stop = true;
        }
    };
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(rig.stop, true);
    for (int r = 1; r <= 3000; ++r) {
        QCOMPARE(grid.RowData(r), (r - 1) & ~qint32(rdPainted));
    }
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureUp));
    QCOMPARE(PanesState::Instance().gSortAscending, false);
    QCOMPARE(rig.statuses, QStringList({"classement", "Remplissage 1/2", "Remplissage 2/2"}));
}

void TestColumnSort::failedSortDrawsNoArrowAndKeepsDirection_data() {
    QTest::addColumn<QString>("failingStatus");
    QTest::addColumn<QString>("marker");
    QTest::newRow("before the ordering") << "classement"
                                         << "0";
    QTest::newRow("in the first write-back") << "Remplissage 1/2"
                                             << "11";
}

// A failure inside the sort (here a failing status label) must not look like a
// finished sort: no arrow, no toggle, rows as they were, panes ready again.
void TestColumnSort::failedSortDrawsNoArrowAndKeepsDirection() {
    QFETCH(QString, failingStatus);
    QFETCH(QString, marker);
    GridModel grid;
    Fill(grid, ManyEntries(50));
    PanesState::Instance().gSortColumn = colName;
    PanesState::Instance().gSortAscending = true;
    const QStringList before = Snapshot(grid);
    Rig rig;
    rig.onStatus = [failingStatus](const QString& text) {
        if (text == failingStatus) {
            throw std::runtime_error("plus de place");
        }
    };
    QCOMPARE(Trier(grid, colName, false, rig.Context()), false);
    QCOMPARE(Snapshot(grid), before);
    QCOMPARE(grid.CellPicture(0, colName), kNoPicture);
    QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
    QCOMPARE(PanesState::Instance().gSortAscending, true);
    QCOMPARE(rig.panesEnabled, std::vector<bool>({false, true}));
    QCOMPARE(rig.paints, 0);
    QCOMPARE(rig.questions.asked.size(), size_t(2));
    QCOMPARE(rig.questions.asked[1].text,
             QStringLiteral("Erreur dans mshTrier plus de place er=") + marker);
    QCOMPARE(rig.questions.asked[1].buttons, MsgButtons::Ok);
    QCOMPARE(rig.questions.asked[1].icon, MsgIcon::None);
}

void TestColumnSort::progressStepActsAtEveryThousandthCall_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("no stop") << false;
    QTest::newRow("stop requested") << true;
}

void TestColumnSort::progressStepActsAtEveryThousandthCall() {
    QFETCH(bool, stop);
    Rig rig;
    rig.stop = stop;
    const SortContext ctx = rig.Context();
    int counter = 0;
    for (int i = 1; i < 1000; ++i) {
        QCOMPARE(AffProgressBar(i, counter, ctx), false);
    }
    QCOMPARE(counter, 999);
    QCOMPARE(rig.yield.count, 0);
    QVERIFY(rig.values.empty());
    QCOMPARE(AffProgressBar(77, counter, ctx), stop);
    QCOMPARE(counter, 0);
    QCOMPARE(rig.yield.count, 1);
    QCOMPARE(rig.values, std::vector<int>({77}));
    QCOMPARE(rig.stop, stop);  // never cleared here

    int ownCounter = 998;  // a caller's own count (the pane compare has one)
    QCOMPARE(AffProgressBar(5, ownCounter, ctx), false);
    QCOMPARE(AffProgressBar(6, ownCounter, ctx), stop);
    QCOMPARE(rig.values, std::vector<int>({77, 6}));
}

void TestColumnSort::arrowKeepsCurrentCellAndSelectsToTheEnd() {
    GridModel grid;
    Fill(grid, Named({"a", "b", "c", "d"}));
    grid.SetRow(2);
    grid.SetCol(colSize);
    Rig rig;
    applicImageTri(grid, kSortDescending, colName, rig.Context());
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), int(colSize));
    QCOMPARE(grid.RowSel(), grid.Rows() - 1);
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureDown));
    applicImageTri(grid, kSortAscending, colName, rig.Context());
    applicImageTri(grid, kSortNoArrow, colName, rig.Context());
    applicImageTri(grid, kSortNoArrow, colName, rig.Context());
    QCOMPARE(grid.TextMatrix(0, colName), QStringLiteral(" Nom du Fichier"));
    QCOMPARE(grid.CellPicture(0, colName), qint32(kSortPictureBlank));
}

void TestColumnSort::collationShortcutsAgreeWithTheCollator_data() {
    AddAlphabets();
}

// The sort orders most pairs by first-level ranks without the collator. Wherever
// those shortcuts decide, they must agree with the collator itself.
void TestColumnSort::collationShortcutsAgreeWithTheCollator() {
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

void TestColumnSort::sortAgreesWithTheCollatorOnMixedNames_data() {
    AddAlphabets();
}

// Whole sorts of texts chosen to defeat the shortcuts: each neighbour pair is
// in collator order, and rows with equal keys keep their earlier order.
void TestColumnSort::sortAgreesWithTheCollatorOnMixedNames() {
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

QTEST_GUILESS_MAIN(TestColumnSort)
#include "test_columnsort.moc"
