/*
 * Checks the French text of byte sizes, durations and free disk space. initTestCase sets the
 * default QLocale to French (France) before any data function runs, so FormatSize, SecondesToTime
 * and GetFreeSpaceText all write a decimal comma and the French group separator, and the expected
 * strings use the same ones. Each data function fills a table that its same-named slot reads row
 * by row through QFETCH. The free-space test parses the number back out of the text and compares
 * it with what QStorageInfo reports for the same folder.
 */
#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/TextFormat.h"

using namespace tandemo;

namespace {

// The French group separator as this Qt gives it (U+202F under Qt 6.4).
QString Group() {
    // Read at call time, so it follows the default locale set in initTestCase and not a fixed
    // character.
    return QLocale().groupSeparator();
}

}  // namespace

class TestTextFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every later QLocale() and every expected string in the rows depends on this default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void formatSize_data();
    void formatSize();
    void secondesToTime_data();
    void secondesToTime();
    void freeSpaceOfMissingPathIsZero_data();
    void freeSpaceOfMissingPathIsZero();
    void freeSpaceIsTheVolumesFreeBytes();
};

void TestTextFormat::formatSize_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0 octets");
    QTest::newRow("512") << 512.0 << QStringLiteral("512 octets");
    // The unit changes only strictly above 1024: 1024 stays "1024 octets", while 1025 becomes
    // 1025/1024, shown as "1,00 Ko". Octets are written without a group separator.
    QTest::newRow("exactly 1024 stays in octets, ungrouped")
        << 1024.0 << QStringLiteral("1024 octets");
    QTest::newRow("1025") << 1025.0 << QStringLiteral("1,00 Ko");
    QTest::newRow("1536") << 1536.0 << QStringLiteral("1,50 Ko");
    // 1048576/1024 = 1024, so the value stays in Ko with two decimals and a group separator after
    // the thousands.
    QTest::newRow("exactly 1 MiB is in Ko, grouped")
        << 1048576.0 << (QStringLiteral("1") + Group() + QStringLiteral("024,00 Ko"));
    QTest::newRow("1 MiB + 1") << 1048577.0 << QStringLiteral("1,00 Mo");
    QTest::newRow("exactly 1 GiB is in Mo")
        << 1073741824.0 << (QStringLiteral("1") + Group() + QStringLiteral("024,00 Mo"));
    QTest::newRow("1 GiB + 1") << 1073741825.0 << QStringLiteral("1,00 Go");
    QTest::newRow("5 GiB") << 5368709120.0 << QStringLiteral("5,00 Go");
    // Go is the largest unit in these rows: 1099511627776/1073741824 = 1024 Go.
    QTest::newRow("1 TiB") << 1099511627776.0
                           << (QStringLiteral("1") + Group() + QStringLiteral("024,00 Go"));
    // 1535/1024 = 1.499..., which rounds to 1,50 at two decimals.
    QTest::newRow("rounded to two decimals") << 1535.0 << QStringLiteral("1,50 Ko");
}

void TestTextFormat::formatSize() {
    QFETCH(double, size);
    QFETCH(QString, text);
    QCOMPARE(FormatSize(size), text);
}

void TestTextFormat::secondesToTime_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("roundTo5");
    QTest::addColumn<QString>("text");
    struct Row {
        double seconds;
        const char* without;
        const char* with;
    };
    // Each row gives the text without and with five-second rounding. Under a minute, the exact
    // form keeps up to two decimals and a trailing space, while the rounded form has no space. For
    // example, 3.456 is cut to "3,45 sec " but rounded up to the step "5sec", and 59 rounds up to
    // a full minute.
    const Row rows[] = {
        {0.39, "0,39 sec ", "0sec"},
        {0.5, "0,5 sec ", "0sec"},
        {3.456, "3,45 sec ", "5sec"},
        {12.5, "12,5 sec ", "15sec"},
        {59, "59 sec ", "01min 00sec"},
        {60, "01min 00sec", "01min 00sec"},
        {125, "02min 05sec", "02min 05sec"},
        {125.6, "02min 06sec", "02min 05sec"},
        {3630, "1h 00min 30sec", "1h 00min 30sec"},
        {3725, "1h 02min 05sec", "1h 02min 05sec"},
        {36000, "10h 00min 00sec", "10h 00min 00sec"},
        // A whole second rounded up carries into the minutes and hours.
        {119.6, "02min 00sec", "02min 00sec"},
        {3599.6, "1h 00min 00sec", "1h 00min 00sec"},
        {59.7, "01min 00sec", "01min 00sec"},
        // Cut to hundredths without losing one to binary rounding.
        {0.29, "0,29 sec ", "0sec"},
        {0.57, "0,57 sec ", "0sec"},
        {1.13, "1,13 sec ", "0sec"},
        {0.999, "0,99 sec ", "0sec"},
        {0, "0 sec ", "0sec"},
        // Halves: the seconds go to the even neighbour, the five-second step up.
        {124.5, "02min 04sec", "02min 05sec"},
        {125.5, "02min 06sec", "02min 05sec"},
        {2.5, "2,5 sec ", "5sec"},
        {57.5, "57,5 sec ", "01min 00sec"},
    };
    for (const Row& row : rows) {
        // Each row becomes two test rows whose tags are the seconds value plus " exact" or "
        // rounded".
        const QByteArray name = QByteArray::number(row.seconds);
        QTest::newRow((name + " exact").constData())
            << row.seconds << false << QString::fromUtf8(row.without);
        QTest::newRow((name + " rounded").constData())
            << row.seconds << true << QString::fromUtf8(row.with);
    }
}

void TestTextFormat::secondesToTime() {
    QFETCH(double, seconds);
    QFETCH(bool, roundTo5);
    QFETCH(QString, text);
    QCOMPARE(SecondesToTime(seconds, roundTo5), text);
}

void TestTextFormat::freeSpaceOfMissingPathIsZero_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    // The empty path and a path that does not exist both yield zero octets.
    QTest::newRow("missing") << QStringLiteral("/nonexistent-tandemo/x/y");
}

void TestTextFormat::freeSpaceOfMissingPathIsZero() {
    QFETCH(QString, path);
    QCOMPARE(GetFreeSpaceText(path), QStringLiteral("0 octets"));
}

void TestTextFormat::freeSpaceIsTheVolumesFreeBytes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = GetFreeSpaceText(dir.path());
    QStorageInfo storage(dir.path());
    QVERIFY(storage.isValid());
    // Parse the number back and compare it with the volume's free bytes (not
    // the bytes available to this user, which differ by the reserved blocks).
    static const struct {
        const char* unit;
        double scale;
    } units[] = {{" Go", 1073741824.0}, {" Mo", 1048576.0}, {" Ko", 1024.0}};
    // No octets entry: a volume with 1024 free bytes or fewer leaves scale at 0 and fails the
    // check below.
    double scale = 0;
    QString number;
    for (const auto& unit : units) {
        if (text.endsWith(QLatin1String(unit.unit))) {
            scale = unit.scale;
            // Drops the three-character unit suffix. For example, "12,34 Go" gives "12,34" with
            // scale 2^30.
            number = text.chopped(3);
        }
    }
    QVERIFY2(scale > 0, qPrintable(text));
    bool ok = false;
    // Parses with the same French locale that wrote the text, so the decimal comma is understood.
    const double shown = QLocale().toDouble(number, &ok) * scale;
    QVERIFY2(ok, qPrintable(number));
    const double expected = static_cast<double>(storage.bytesFree());
    // Allows 1% of the free bytes plus 1% of one unit. The extra 1% covers the two-decimal
    // rounding and any change in free space between the two reads; in Go that is about 10.7
    // million bytes.
    QVERIFY2(qAbs(shown - expected) < expected * 0.01 + scale * 0.01, qPrintable(text));
}

QTEST_GUILESS_MAIN(TestTextFormat)
#include "test_textformat.moc"
