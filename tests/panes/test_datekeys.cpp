// Headless tests of the date keys of the modification-date column: which texts
// read as dates, the year-first keys and their way back to cell texts.
#include <QCollator>
#include <QLocale>
#include <QtTest>

#include "common/Collation.h"
#include "panes/ColumnSort.h"
#include "panes/DateKeys.h"

using namespace tandemo;

// Data-driven tests for IsValidDate, dateConv, RestoreDateText, DateTextRoundTrips and
// DateKeyNumber; each slot with a _data twin runs once per row that the twin adds.
class TestDateKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets the default locale to French (France) once, before any row runs, so results do not
    // depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void isValidDate_data();
    void isValidDate();
    void dateConvBuildsYearFirstKeys_data();
    void dateConvBuildsYearFirstKeys();
    void restoreDateText_data();
    void restoreDateText();
    void cellTextsSurviveTheRoundTrip_data();
    void cellTextsSurviveTheRoundTrip();
    void roundTripTestAgreesWithTheKeys_data();
    void roundTripTestAgreesWithTheKeys();
    void keyNumbersOrderLikeKeyTexts_data();
    void keyNumbersOrderLikeKeyTexts();
    void keyNumbersOnlyForTheUsualForms_data();
    void keyNumbersOnlyForTheUsualForms();
    void keysOrderLikeTheDates_data();
    void keysOrderLikeTheDates();
};

// Accepted are day-first dates alone or with hh:mm or hh:mm:ss, one-digit day and month, and
// spaces around. Refused are impossible days, month 13, month-first and year-first orders, an hour
// of 25, text after the time, words and the empty string.
void TestDateKeys::isValidDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("date alone") << "22/09/2019" << true;
    QTest::newRow("date and time") << "22/09/2019 10:11:12" << true;
    QTest::newRow("hours and minutes") << "22/09/2019 10:11" << true;
    QTest::newRow("one-digit day and month") << "2/9/2019" << true;
    QTest::newRow("spaces around") << "  22/09/2019 " << true;
    QTest::newRow("leap day") << "29/02/2020" << true;
    QTest::newRow("no leap day") << "29/02/2019" << false;
    QTest::newRow("31 February") << "31/02/2019" << false;
    QTest::newRow("month 13") << "12/13/2019" << false;
    // Read day first, this text has 22 as its month, which is why it is refused.
    QTest::newRow("month first") << "09/22/2019" << false;
    QTest::newRow("year first") << "2019-09-22" << false;
    QTest::newRow("bad time") << "22/09/2019 25:00:00" << false;
    QTest::newRow("time then junk") << "22/09/2019 10:11:12 xyz" << false;
    QTest::newRow("words") << "pas une date" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDateKeys::isValidDate() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidDate(text), valid);
}

// A cell dd/mm/yyyy becomes the key yyyymmdd with day and month padded to two digits and leading
// spaces dropped. What follows the date is carried over as it stands, so date and time give 8 + 1
// + 8 = 17 characters and a date alone 8. A text that is not a valid day gives an empty key.
void TestDateKeys::dateConvBuildsYearFirstKeys_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("key");
    QTest::newRow("date and time: 17 characters") << "22/09/2019 10:11:12"
                                                  << "20190922 10:11:12";
    QTest::newRow("midnight: 8 characters") << "22/09/2019"
                                            << "20190922";
    QTest::newRow("another year") << "21/10/2018 23:59:59"
                                  << "20181021 23:59:59";
    QTest::newRow("first of January") << "01/01/2000 00:00:01"
                                      << "20000101 00:00:01";
    QTest::newRow("one-digit day and month") << "2/9/2019"
                                             << "20190902";
    // The tail after the date is not checked as a time, unlike in IsValidDate.
    QTest::newRow("text after ten characters is kept") << "22/09/2019 xyz"
                                                       << "20190922 xyz";
    QTest::newRow("not a date") << "pas une date"
                                << "";
    QTest::newRow("no such day") << "31/02/2019 10:11:12"
                                 << "";
    QTest::newRow("empty cell") << ""
                                << "";
    QTest::newRow("leading space") << " 1/02/2019 10:11:12"
                                   << "20190201 10:11:12";
}

void TestDateKeys::dateConvBuildsYearFirstKeys() {
    QFETCH(QString, cell);
    QFETCH(QString, key);
    QCOMPARE(dateConv(cell), key);
}

void TestDateKeys::restoreDateText_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("17 characters") << "20190922 10:11:12"
                                   << "22/09/2019 10:11:12";
    QTest::newRow("8 characters") << "20190922"
                                  << "22/09/2019";
    QTest::newRow("empty key") << ""
                               << "(?\?)";
    QTest::newRow("short key") << "2019"
                               << "2019(?\?)";
    QTest::newRow("key with minutes only") << "20190922 10:11"
                                           << "20190922 10:11(?\?)";
}

void TestDateKeys::restoreDateText() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(RestoreDateText(key), text);
}

// Cells already in the two-digit form come back unchanged: dd/mm/yyyy hh:mm:ss to yyyymmdd
// hh:mm:ss and back.
void TestDateKeys::cellTextsSurviveTheRoundTrip_data() {
    QTest::addColumn<QString>("cell");
    QTest::newRow("date and time") << "22/09/2019 10:11:12";
    QTest::newRow("midnight") << "22/09/2019";
    QTest::newRow("end of year") << "31/12/1999 23:59:59";
    QTest::newRow("leap day") << "29/02/2024 12:00:00";
}

void TestDateKeys::cellTextsSurviveTheRoundTrip() {
    QFETCH(QString, cell);
    QCOMPARE(RestoreDateText(dateConv(cell)), cell);
}

void TestDateKeys::roundTripTestAgreesWithTheKeys_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("same");
    QTest::newRow("date and time") << "22/09/2019 10:11:12" << true;
    QTest::newRow("midnight") << "22/09/2019" << true;
    QTest::newRow("any tail of nine characters") << "22/09/2019 abcdefgh" << true;
    QTest::newRow("minutes only") << "22/09/2019 10:11" << false;
    QTest::newRow("one-digit day and month") << "2/9/2019" << false;
    QTest::newRow("leading space") << " 1/02/2019 10:11:12" << false;
    QTest::newRow("no such day") << "31/02/2019" << false;
    QTest::newRow("already restored non-date") << "(?\\?)" << false;
    QTest::newRow("empty") << "" << false;
}

// The quick test that lets the sort skip rewriting a date cell must say "same"
// exactly when the slow way gives the same text back.
void TestDateKeys::roundTripTestAgreesWithTheKeys() {
    QFETCH(QString, cell);
    QFETCH(bool, same);
    // The slow way is checked first, so a wrong row in the table fails before the quick function
    // is judged by it.
    QCOMPARE(RestoreDateText(dateConv(cell)) == cell, same);
    QCOMPARE(DateTextRoundTrips(cell), same);
}

// In the second row the cells, compared as written, would put day 30 after day 01; their keys
// compare year, then month, then day. A date alone gives a prefix of its 00:00:01 key, so it sorts
// first, and a non-date's empty key sorts before any date.
void TestDateKeys::keysOrderLikeTheDates_data() {
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::newRow("earlier year, later day and month") << "21/10/2018 23:59:59"
                                                       << "22/09/2019 10:11:12";
    QTest::newRow("earlier month, later day") << "30/01/2019"
                                              << "01/02/2019";
    QTest::newRow("midnight before the first second") << "22/09/2019"
                                                      << "22/09/2019 00:00:01";
    QTest::newRow("same day, hours") << "22/09/2019 09:59:59"
                                     << "22/09/2019 10:00:00";
    QTest::newRow("a non-date comes first") << "pas une date"
                                            << "01/01/1970";
}

// The keys are compared as text, by the sort's own collation: their text order
// must be the order of the dates (not of the day numbers).
void TestDateKeys::keysOrderLikeTheDates() {
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QVERIFY(CompareFrench(dateConv(earlier), dateConv(later)) < 0);
    // Plain QString comparison must agree with the collation too.
    QVERIFY(dateConv(earlier) < dateConv(later));
}

// The empty key must convert and rank below every date, a day alone below its 00:00:00, and a
// day's last second below the next day alone.
void TestDateKeys::keyNumbersOrderLikeKeyTexts_data() {
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::newRow("no date first") << ""
                                   << "00010101";
    QTest::newRow("day alone before its first second") << "20190922"
                                                       << "20190922 00:00:00";
    QTest::newRow("last second before the next day") << "20190922 23:59:59"
                                                     << "20190923";
    QTest::newRow("seconds") << "20190922 10:11:12"
                             << "20190922 10:11:13";
    QTest::newRow("years") << "20181231 23:59:59"
                           << "20190101";
}

// The sort orders usual date keys by number: the numbers must order exactly as
// the key texts do.
void TestDateKeys::keyNumbersOrderLikeKeyTexts() {
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    quint64 a = 0;
    quint64 b = 0;
    QVERIFY(DateKeyNumber(earlier, &a));
    QVERIFY(DateKeyNumber(later, &b));
    QVERIFY(a < b);
    // The same pair must also order this way by the collation, so on every row the number order
    // matches the text order.
    QVERIFY(CompareFrench(earlier, later) < 0);
    // Converting again into a, which holds the earlier number, must give exactly b; the number
    // depends on the key alone.
    QVERIFY(DateKeyNumber(later, &a));
    QCOMPARE(a, b);
}

// Each row departs from the converted forms (empty, eight digits, or eight digits, a space and
// hh:mm:ss) in one way: length, a letter, a 'T' or other separators.
void TestDateKeys::keyNumbersOnlyForTheUsualForms_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("seven digits") << "2019092";
    QTest::newRow("minutes only") << "20190922 10:11";
    QTest::newRow("letter in the day") << "2019092a";
    QTest::newRow("letter in the time") << "20190922 10:1x:12";
    QTest::newRow("T between day and time") << "20190922T10:11:12";
    QTest::newRow("other separators") << "20190922 10-11-12";
    QTest::newRow("restored non-date") << "(?\\?)";
}

void TestDateKeys::keyNumbersOnlyForTheUsualForms() {
    QFETCH(QString, key);
    quint64 number = 42;
    QVERIFY(!DateKeyNumber(key, &number));
}

// Runs the tests under a QCoreApplication with no GUI, since no widget is built here.
QTEST_GUILESS_MAIN(TestDateKeys)
#include "test_datekeys.moc"
