/*
 * Checks the date texts shown for file modification times against fixed rows in several time
 * zones, against each other, and against Qt's own local-time formatting. Each row sets the zone
 * through TZ. It then compares ModifiedDateText with a DateTextCache, asked twice so that the
 * second answer may come from its slots, and with the cell number the cache gives, read back by
 * DateCellText. Texts are day/month/year with the time added unless it is exactly local midnight;
 * times beyond year 9999 or before year 0 give an empty text and a zero number. The TZ found at
 * start is put back after each row.
 */
#include <QDateTime>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "common/DateText.h"

using namespace tandemo;

namespace {

// The C library reads TZ only when tzset runs, so the variable is set first and the zone reloaded
// after; local-time conversions from then on use the new zone.
void SetZone(const QByteArray& zone) {
    qputenv("TZ", zone);
    ::tzset();
}

}  // namespace

class TestDateText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every row, so a zone set by one row never carries into the next.
    void cleanup() { SetZone(m_savedZone); }
    // Taken once, before any row changes it.
    void initTestCase() { m_savedZone = qgetenv("TZ"); }
    void texts_data();
    void texts();
    void cacheAgreesAcrossZones_data();
    void cacheAgreesAcrossZones();
    void cellNumbers_data();
    void cellNumbers();

private:
    QByteArray m_savedZone;
};

void TestDateText::texts_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("mtime");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTC afternoon")
        << QByteArray("UTC") << qint64(1710511509) << QStringLiteral("15/03/2024 14:05:09");
    // 1710460800 is 00:00:00 UTC, so the time part is dropped.
    QTest::newRow("UTC midnight") << QByteArray("UTC") << qint64(1710460800)
                                  << QStringLiteral("15/03/2024");
    // One hour before the UTC midnight row: 23:00 on the 14th in UTC is 00:00 on the 15th at
    // Paris's winter offset of one hour, so the text is the date alone.
    QTest::newRow("Paris midnight is 23:00 UTC")
        << QByteArray("Europe/Paris") << qint64(1710457200) << QStringLiteral("15/03/2024");
    // Summer offset of two hours: 11:46:40 local is 09:46:40 UTC.
    QTest::newRow("Paris, summer time") << QByteArray("Europe/Paris") << qint64(1720000000)
                                        << QStringLiteral("03/07/2024 11:46:40");
    QTest::newRow("before 1970") << QByteArray("UTC") << qint64(-86400)
                                 << QStringLiteral("31/12/1969");
    // The same instant as the UTC midnight row, five hours and 45 minutes ahead: an offset that is
    // not a whole number of hours still gives the right minutes.
    QTest::newRow("Kathmandu quarter hour") << QByteArray("Asia/Kathmandu") << qint64(1710460800)
                                            << QStringLiteral("15/03/2024 05:45:00");
    // Modification times at the ends of the 64-bit range (a file system may
    // report any): no text, and no overflow on the way.
    QTest::newRow("last second of 9999")
        << QByteArray("UTC") << qint64(253402300799) << QStringLiteral("31/12/9999 23:59:59");
    // One second after the row above, the first second of a year that four digits cannot show.
    QTest::newRow("year 10000") << QByteArray("UTC") << qint64(253402300800) << QString();
    QTest::newRow("largest time, east of UTC")
        << QByteArray("Asia/Tokyo") << std::numeric_limits<qint64>::max() << QString();
    QTest::newRow("largest time, UTC")
        << QByteArray("UTC") << std::numeric_limits<qint64>::max() << QString();
    QTest::newRow("smallest time, west of UTC")
        << QByteArray("America/New_York") << std::numeric_limits<qint64>::min() << QString();
    // One second before 01/01/0000 00:00:00 UTC.
    QTest::newRow("before year 0") << QByteArray("UTC") << qint64(-62167219201) << QString();
}

void TestDateText::texts() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, mtime);
    QFETCH(QString, text);
    SetZone(zone);
    QCOMPARE(ModifiedDateText(mtime), text);
    DateTextCache cache;
    QCOMPARE(cache.Text(mtime), text);
    // Asked again so that the stored slot's answer is checked as well as the first computation.
    QCOMPARE(cache.Text(mtime), text);
    QCOMPARE(DateCellText(cache.Number(mtime)), text);
    // The number is zero exactly when there is no text to show.
    QCOMPARE(cache.Number(mtime) == 0, text.isEmpty());
}

// A date cell kept as a number: the number orders as the sort's date keys do
// (year first, the date alone before the same day at 00:00:01) and reads as
// the cell's text.
void TestDateText::cellNumbers_data() {
    QTest::addColumn<QList<int>>("fields");  // year, month, day, hour, minute, second
    QTest::addColumn<quint64>("number");
    QTest::addColumn<QString>("text");
    // The rows show the number as the date's yyyymmdd times 10,000,000 plus hhmmss + 1, or plus 0
    // at midnight: 10:11:12 gives 101112 + 1 = 0101113 after 20190922.
    QTest::newRow("date and time")
        << QList<int>{2019, 9, 22, 10, 11, 12} << quint64(20190922'0101113)
        << QStringLiteral("22/09/2019 10:11:12");
    QTest::newRow("midnight") << QList<int>{2019, 9, 22, 0, 0, 0} << quint64(20190922'0000000)
                              << QStringLiteral("22/09/2019");
    // 00:00:01 gives 1 + 1 = 2, so it sorts just after the midnight row's 0.
    QTest::newRow("one second past midnight")
        << QList<int>{2019, 9, 22, 0, 0, 1} << quint64(20190922'0000002)
        << QStringLiteral("22/09/2019 00:00:01");
    QTest::newRow("last second of a year")
        << QList<int>{1999, 12, 31, 23, 59, 59} << quint64(19991231'0235960)
        << QStringLiteral("31/12/1999 23:59:59");
    // The date part 00000101 loses its leading zeros: 101 followed by seven zero digits.
    QTest::newRow("year 0") << QList<int>{0, 1, 1, 0, 0, 0} << quint64(101'0000000)
                            << QStringLiteral("01/01/0000");
    QTest::newRow("year 9999") << QList<int>{9999, 12, 31, 12, 0, 0} << quint64(99991231'0120001)
                               << QStringLiteral("31/12/9999 12:00:00");
    // Outside years 0 to 9999 the number is 0 and reads as no text.
    QTest::newRow("year 10000: no date")
        << QList<int>{10000, 1, 1, 0, 0, 0} << quint64(0) << QString();
    QTest::newRow("negative year: no date")
        << QList<int>{-1, 1, 1, 0, 0, 0} << quint64(0) << QString();
}

void TestDateText::cellNumbers() {
    QFETCH(QList<int>, fields);
    QFETCH(quint64, number);
    QFETCH(QString, text);
    QCOMPARE(DateCellNumber(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]),
             number);
    // DateCellText turns the number back into exactly the text shown for it.
    QCOMPARE(DateCellText(number), text);
}

void TestDateText::cacheAgreesAcrossZones_data() {
    QTest::addColumn<QByteArray>("zone");
    for (const char* zone : {"UTC", "Europe/Paris", "America/St_Johns", "Australia/Lord_Howe",
                             "Asia/Kathmandu", "America/Sao_Paulo"}) {
        QTest::newRow(zone) << QByteArray(zone);
    }
}

void TestDateText::cacheAgreesAcrossZones() {
    QFETCH(QByteArray, zone);
    SetZone(zone);
    DateTextCache cache;
    // Every 7 minutes through two years, across each change of offset, then
    // scattered times from 1901 to 2106 (the cache's slots get reused).
    const qint64 start = QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // Seven-minute steps over 2 × 366 days, about 150,000 calls, pass through any change of offset
    // the zone has in 2023 and 2024.
    for (qint64 t = start; t < start + 2 * 366 * 86400; t += 7 * 60) {
        QCOMPARE(cache.Text(t), ModifiedDateText(t));
    }
    quint64 seed = 88172645463325252ull;
    for (int i = 0; i < 50000; ++i) {
        // One shift-and-xor step of the 64-bit seed; the fixed seed makes every run use the same
        // times.
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // The remainder lies in 0 to 6,499,999,999; shifted down by 2.2 billion, t runs from
        // -2,200,000,000 to 4,299,999,999.
        const qint64 t = static_cast<qint64>(seed % 6'500'000'000ull) - 2'200'000'000LL;
        QCOMPARE(cache.Text(t), ModifiedDateText(t));
    }
    // Qt's own local time agrees on the format.
    for (qint64 t = start; t < start + 400 * 86400; t += 86400 / 3 + 17) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(t);
        // Exact local midnight shows the date alone, as ModifiedDateText does.
        const QString expected = local.time() == QTime(0, 0)
                                     ? local.toString(QStringLiteral("dd/MM/yyyy"))
                                     : local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QCOMPARE(cache.Text(t), expected);
    }
}

QTEST_GUILESS_MAIN(TestDateText)
#include "test_datetext.moc"
