/*
 * Checks how a grid row's flag word maps to a state picture number, how LookOfStatePicture decodes
 * a number back into its flags, which pictures are blank, and the 7×7 shortcut arrow overlay. The
 * expected numbers follow one rule: 2, plus the low four attribute bits, plus 16 when checked,
 * plus 32 when found. Row values therefore land on pictures 2 to 65. The overlay tests call
 * InitShortcutOverlay before reading ShortcutOverlay::Instance() or ShortcutOverlayPixels.
 * ParseOverlayPattern turns a comma-separated list of colour codes into RGB values.
 */
#include <QSet>
#include <QtTest>

#include "common/GridModel.h"
#include "panes/StatePicture.h"

using namespace tandemo;

// State picture numbers of grid rows and the shortcut arrow's pattern.
class TestStatePicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictureNumber_data();
    void pictureNumber();
    void folderAndPaintedFlagsPlayNoPart();
    void everyRowValueDecodesBack();
    void lookOfNumbersOutsideTheList_data();
    void lookOfNumbersOutsideTheList();
    void blankPictures();
    void overlayMatchesTheArrowTable();
    void overlayBuiltTwiceStaysTheSame();
    void parseOverlayPattern_data();
    void parseOverlayPattern();
};

// Worked example of the rule: 0xC8 is checked, found and replaced, so 2 + 8 + 16 + 32 = 58. For
// 0x45 (read-only, system, checked) it is 2 + 5 + 16 = 23.
void TestStatePicture::pictureNumber_data() {
    QTest::addColumn<qint32>("rowData");
    QTest::addColumn<int>("picture");

    QTest::newRow("plain file") << qint32(0x00) << 2;
    QTest::newRow("read-only") << qint32(rdReadOnly) << 3;
    QTest::newRow("hidden") << qint32(rdHidden) << 4;
    QTest::newRow("system") << qint32(rdSystem) << 6;
    QTest::newRow("replaced") << qint32(rdReplaced) << 10;
    QTest::newRow("all four attributes") << qint32(0x0F) << 17;
    QTest::newRow("checked") << qint32(rdChecked) << 18;
    QTest::newRow("read-only system checked") << qint32(0x45) << 23;
    QTest::newRow("checked replaced") << qint32(0x48) << 26;
    QTest::newRow("found") << qint32(rdFound) << 34;
    QTest::newRow("found hidden") << qint32(0x82) << 36;
    QTest::newRow("found replaced") << qint32(0x88) << 42;
    QTest::newRow("checked and found") << qint32(0xC0) << 50;
    QTest::newRow("checked found replaced") << qint32(0xC8) << 58;
    QTest::newRow("every flag") << qint32(0xFF) << 65;
    // Bits above the lowest byte are ignored, so 0x7F00 gives the same picture as a plain file.
    QTest::newRow("bits above the row flags") << qint32(0x7F00) << 2;
    // -1 sets every bit, so it reads like 0xFF and gives the last picture, 65.
    QTest::newRow("all bits set") << qint32(-1) << 65;
}

void TestStatePicture::pictureNumber() {
    QFETCH(qint32, rowData);
    QFETCH(int, picture);
    QCOMPARE(StatePictureNumber(rowData), picture);
}

// For all 256 byte values, setting rdDirectory, rdPainted or both must give the same picture as
// the value with both cleared.
void TestStatePicture::folderAndPaintedFlagsPlayNoPart() {
    for (qint32 rd = 0; rd < 0x100; ++rd) {
        const int expected = StatePictureNumber(rd & ~(rdDirectory | rdPainted));
        QCOMPARE(StatePictureNumber(rd | rdDirectory), expected);
        QCOMPARE(StatePictureNumber(rd | rdPainted), expected);
        QCOMPARE(StatePictureNumber(rd | rdDirectory | rdPainted), expected);
    }
}

// Runs every byte value through StatePictureNumber and back through LookOfStatePicture, so the
// decoded flags must match the bits that chose the picture.
void TestStatePicture::everyRowValueDecodesBack() {
    QSet<int> numbers;
    for (qint32 rd = 0; rd < 0x100; ++rd) {
        const int n = StatePictureNumber(rd);
        numbers.insert(n);
        const StatePictureLook look = LookOfStatePicture(n);
        QVERIFY2(look.valid, qPrintable(QString::number(rd, 16)));
        // The code field is the four attribute bits: read-only, hidden, system and replaced.
        QCOMPARE(look.code, int(rd & 0x0F));
        QCOMPARE(look.checked, (rd & rdChecked) != 0);
        QCOMPARE(look.found, (rd & rdFound) != 0);
        QCOMPARE(look.readOnly(), (rd & rdReadOnly) != 0);
        QCOMPARE(look.hidden(), (rd & rdHidden) != 0);
        QCOMPARE(look.system(), (rd & rdSystem) != 0);
        QCOMPARE(look.replaced(), (rd & rdReplaced) != 0);
    }
    // The row values reach pictures 2 to 65 and never the wiping picture 1.
    QCOMPARE(numbers.size(), 64);
    // The 256 byte values collapse to 64 pictures because the two ignored flags give four copies
    // of each.
    QVERIFY(!numbers.contains(kBlankStatePicture));
    QVERIFY(numbers.contains(2));
    QVERIFY(numbers.contains(kStatePictureCount));
}

// Numbers below 1 or above kStatePictureCount (65) must decode as not valid.
void TestStatePicture::lookOfNumbersOutsideTheList_data() {
    QTest::addColumn<int>("picture");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
    QTest::newRow("one past the last") << 66;
    QTest::newRow("far out") << 1000;
}

void TestStatePicture::lookOfNumbersOutsideTheList() {
    QFETCH(int, picture);
    QVERIFY(!LookOfStatePicture(picture).valid);
}

void TestStatePicture::blankPictures() {
    // Picture 1 and the replaced-but-not-found pictures (plain or checked) are
    // blank; every found picture and every other plain or checked one is not.
    const StatePictureLook wipe = LookOfStatePicture(1);
    QVERIFY(wipe.valid);
    QVERIFY(wipe.blank);
    // Pictures from 2 on are laid out as index = n - 2 in blocks of 16. Block 2 and above (index ≥
    // 32) holds the found pictures. Code 8 to 15 means the replaced bit is set. For example, n =
    // 10 gives index 8 and code 8, not found, so it is blank. n = 42 gives index 40, which is
    // found, so it is not blank.
    for (int n = 2; n <= kStatePictureCount; ++n) {
        const int index = n - 2;
        const int code = index % 16;
        const bool found = index >= 32;
        const bool expectBlank = !found && code >= 8;
        QVERIFY2(LookOfStatePicture(n).blank == expectBlank, qPrintable(QString::number(n)));
    }
}

void TestStatePicture::overlayMatchesTheArrowTable() {
    // The arrow as it must appear: rows y = 10 to 16, columns x = 0 to 6.
    const char* const rows[kOverlaySide] = {
        "GGGGGGB",  // y = 10
        "GWWWWWB",  // y = 11
        "GWWBBWB",  // y = 12
        "GWBGBWB",  // y = 13
        "GWBWWWB",  // y = 14
        "GWGWWWB",  // y = 15
        "BBBGBBB",  // y = 16
    };
    // Fills the singleton's colour list, one entry per cell of the 7×7 arrow.
    InitShortcutOverlay();
    QCOMPARE(ShortcutOverlay::Instance().gOverlayColors.size(), 49);

    const QList<OverlayPixel> pixels = ShortcutOverlayPixels();
    QCOMPARE(pixels.size(), 49);
    QSet<QPair<int, int>> seen;
    for (const OverlayPixel& px : pixels) {
        QVERIFY(px.x >= 0 && px.x < 7);
        QVERIFY(px.y >= 10 && px.y <= 16);
        QVERIFY2(!seen.contains({px.x, px.y}), "each pixel is drawn once");
        seen.insert({px.x, px.y});
        // The pixel's y selects the table row (offset by 10) and x selects the character. B is
        // black, G is 0x808080 and anything else is white.
        const char want = rows[px.y - 10][px.x];
        const quint32 expected = want == 'B' ? 0x000000u : want == 'G' ? 0x808080u : 0xFFFFFFu;
        QVERIFY2(px.rgb == expected, qPrintable(QStringLiteral("x=%1 y=%2 got %3")
                                                    .arg(px.x)
                                                    .arg(px.y)
                                                    .arg(px.rgb, 6, 16, QLatin1Char('0'))));
    }
    // 49 distinct positions inside a 7×7 box means every cell is drawn exactly once.
    QCOMPARE(seen.size(), 49);
}

// A second InitShortcutOverlay must rebuild the same 49 colours rather than append to the list.
void TestStatePicture::overlayBuiltTwiceStaysTheSame() {
    InitShortcutOverlay();
    const QList<quint32> first = ShortcutOverlay::Instance().gOverlayColors;
    InitShortcutOverlay();
    QCOMPARE(ShortcutOverlay::Instance().gOverlayColors, first);
    QCOMPARE(first.size(), 49);
}

// Code 2 is white, 1 is gray and 0 is black. Spaces around a code are ignored. An empty or unknown
// code gives black, and an empty pattern gives no colours.
void TestStatePicture::parseOverlayPattern_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<quint32>>("colors");

    QTest::newRow("three codes with blanks")
        << QStringLiteral(" 2,  1 ,0") << QList<quint32>{0xFFFFFF, 0x808080, 0x000000};
    QTest::newRow("empty code is black")
        << QStringLiteral("2,,1") << QList<quint32>{0xFFFFFF, 0x000000, 0x808080};
    QTest::newRow("unknown code is black")
        << QStringLiteral("7,2") << QList<quint32>{0x000000, 0xFFFFFF};
    QTest::newRow("empty pattern") << QString() << QList<quint32>{};
}

void TestStatePicture::parseOverlayPattern() {
    QFETCH(QString, pattern);
    QFETCH(QList<quint32>, colors);
    QCOMPARE(ParseOverlayPattern(pattern), colors);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStatePicture)
#include "test_statepicture.moc"
