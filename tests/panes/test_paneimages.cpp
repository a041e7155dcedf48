/*
 * A Qt test of the PaneImages picture lists and of the shortcut overlay. It renders each pixmap to
 * an ARGB32 image, then counts, samples or compares its pixels. One PaneImages is built in
 * initTestCase and read through m_images by every test. State pictures are fetched by the number
 * StateNumber composes from a code, a checked flag and a found flag. Several data-driven tests
 * reuse the rows of frames_data. The overlay tests call InitShortcutOverlay and
 * DrawShortcutOverlay and look at the colour list held by the ShortcutOverlay singleton.
 */
#include <QtTest>
#include <functional>
#include <memory>

#include "panes/PaneImages.h"
#include "panes/StatePicture.h"

using namespace tandemo;

namespace {

using Images = PaneImages;

// Converting to ARGB32 makes pixel() return straight (not premultiplied) colour with alpha,
// whatever format the pixmap had. Comparing two results with == also relies on both sharing this
// one format.
QImage Img(const QPixmap& pm) {
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// QRect's bottom() and right() are inclusive, so QRect(0, 0, 17, 17) visits 17 × 17 = 289 pixels.
// The area must lie inside img.
int CountPixels(const QImage& img, const QRect& area, const std::function<bool(QRgb)>& pred) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pred(img.pixel(x, y))) {
                ++n;
            }
        }
    }
    return n;
}

// The pixels of the square ring at `inset` from the edge of a side x side image.
QList<QPoint> Ring(int side, int inset) {
    QList<QPoint> points;
    // For side 17 and inset 0, last is 16, so each of the 17 steps adds four points, giving 68
    // points. Corners appear twice, which does no harm because every caller checks each point on
    // its own.
    const int last = side - 1 - inset;
    for (int i = inset; i <= last; ++i) {
        points << QPoint(i, inset) << QPoint(i, last) << QPoint(inset, i) << QPoint(last, i);
    }
    return points;
}

bool Opaque(QRgb p) {
    // Anything more than half covered counts as drawn. Soft edges with low alpha are left out.
    return qAlpha(p) > 128;
}

// Opaque pixels per row (or per column) of a picture, leaving out empty ones.
QList<int> OpaqueLines(const QImage& img, bool columns) {
    // Empty lines are skipped so the list starts at the first drawn line, whatever padding
    // surrounds the shape. A triangle with rows of 1, 3 and 5 pixels gives [1, 3, 5].
    QList<int> counts;
    const int lines = columns ? img.width() : img.height();
    for (int i = 0; i < lines; ++i) {
        const QRect line = columns ? QRect(i, 0, 1, img.height()) : QRect(0, i, img.width(), 1);
        if (const int n = CountPixels(img, line, Opaque)) {
            counts << n;
        }
    }
    return counts;
}

bool StrictlyIncreasing(const QList<int>& v) {
    for (int i = 1; i < v.size(); ++i) {
        if (v[i] <= v[i - 1]) {
            return false;
        }
    }
    // Fewer than two entries returns false, so a blank picture or one of a single line fails the
    // shape checks. [1, 3, 5] passes and [1, 3, 3] fails.
    return v.size() > 1;
}

// Colours of the state pictures as the grid must show them.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kHiddenGrey = qRgb(145, 145, 145);
const QRgb kRed = qRgb(255, 77, 42);
const QRgb kSystemBlue = qRgb(99, 89, 232);

// A pale red: red still full, green and blue raised towards white.
bool IsPaleRed(QRgb p) {
    // (255, 160, 140) passes. kRed fails because its green is not above 77, and white fails
    // because its green is 255.
    return qRed(p) == 255 && qGreen(p) > 77 && qBlue(p) > 42 && qGreen(p) < 255 &&
           qGreen(p) > qBlue(p);
}

// Blue clearly above red and green, as the letter "S" is (pale or not).
bool IsBluish(QRgb p) {
    // kSystemBlue (99, 89, 232) passes with margins of 133 and 143. Black, white and greys give 0
    // and fail.
    return qBlue(p) - qRed(p) > 40 && qBlue(p) - qGreen(p) > 40;
}

// Covers x and y from 2 to 14, just inside the two rings at insets 0 and 1 that the frame may
// occupy.
const QRect kInterior(2, 2, 13, 13);

// The tests read code as bits: 1 read-only, 2 hidden, 4 system, 8 replaced. For example, code 5,
// checked and found gives 2 + 5 + 16 + 32 = 55. The largest value, 2 + 15 + 48 = 65, equals the
// list's count, and number 1 is left for the blank picture.
int StateNumber(int code, bool checked, bool found) {
    return 2 + code + (checked ? 16 : 0) + (found ? 32 : 0);
}

}  // namespace

// Lets ImageList be used as a QTest data column type.
Q_DECLARE_METATYPE(PaneImages::ImageList)

class TestPaneImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listSizes_data();
    void listSizes();
    void outOfRangeGivesNullPixmap();
    void blankPictureIsAllWhite();
    void frames_data();
    void frames();
    void replacedRowsNotFoundAreWhite();
    void foundFill_data();
    void foundFill();
    void hiddenFoundFillIsPaler();
    void checkMark_data();
    void checkMark();
    void checkMarkDrawnOverTheS();
    void systemLetter_data();
    void systemLetter();
    void sortArrows();
    void historyPictures();
    void dragIcons();
    void busyFramesAnimate();
    void buttons();
    void navigationArrowsPointTheirWay();
    void shortcutOverlay_data();
    void shortcutOverlay();
    void shortcutOverlayOnPixmap();
    void shortcutOverlayBuiltOnFirstUse();

private:
    // Built once and shared by every test slot.
    std::unique_ptr<PaneImages> m_images;
    QImage State(int n) const { return Img(m_images->Picture(Images::imgListFileAttr, n)); }
};

void TestPaneImages::initTestCase() {
    m_images = std::make_unique<PaneImages>();
}

void TestPaneImages::listSizes_data() {
    QTest::addColumn<PaneImages::ImageList>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    // Each row gives a list, its expected count and the size every picture must have.
    QTest::newRow("state pictures") << Images::imgListFileAttr << 65 << QSize(17, 17);
    QTest::newRow("busy animation") << Images::ImgListSearch << 16 << QSize(65, 41);
    QTest::newRow("history") << Images::imgListHisto << 2 << QSize(17, 22);
    QTest::newRow("drag icons") << Images::imgListDrag << 5 << QSize(32, 32);
    QTest::newRow("sort arrows") << Images::ImgListTri << 5 << QSize(13, 13);
}

void TestPaneImages::listSizes() {
    QFETCH(PaneImages::ImageList, list);
    QFETCH(int, count);
    QFETCH(QSize, size);
    QCOMPARE(m_images->Count(list), count);
    QCOMPARE(PaneImages::ListPictureSize(list), size);
    // Pictures are numbered from 1 to count inclusive.
    for (int n = 1; n <= count; ++n) {
        const QPixmap pm = m_images->Picture(list, n);
        QVERIFY2(!pm.isNull(), qPrintable(QString::number(n)));
        // The "no arrow" picture of the sort list is a single pixel.
        const QSize want = (list == Images::ImgListTri && n == 5) ? QSize(1, 1) : size;
        QCOMPARE(pm.size(), want);
    }
}

void TestPaneImages::outOfRangeGivesNullPixmap() {
    // Number 0 and count + 1 must give a null pixmap, as must a list or button value outside the
    // enum.
    QVERIFY(m_images->Picture(Images::imgListFileAttr, 0).isNull());
    QVERIFY(m_images->Picture(Images::imgListFileAttr, 66).isNull());
    QVERIFY(m_images->Picture(Images::ImgListSearch, 17).isNull());
    QVERIFY(m_images->Picture(Images::imgListHisto, 3).isNull());
    QVERIFY(m_images->Picture(Images::imgListDrag, -1).isNull());
    QVERIFY(m_images->Picture(Images::ImgListTri, 6).isNull());
    QVERIFY(m_images->Picture(static_cast<PaneImages::ImageList>(9), 1).isNull());
    QCOMPARE(m_images->Count(static_cast<PaneImages::ImageList>(-1)), 0);
    QVERIFY(m_images->Button(static_cast<PaneImages::ButtonPicture>(5)).isNull());
}

void TestPaneImages::blankPictureIsAllWhite() {
    const QImage img = State(1);
    // Every one of the 289 pixels must be opaque white.
    QCOMPARE(CountPixels(img, img.rect(), [](QRgb p) { return p == kWhite; }), 17 * 17);
}

void TestPaneImages::frames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("found");
    // This gives 16 rows: codes 0 to 7, each without and with found. The replaced bit is left out
    // because replaced rows that are not found are simply blank.
    for (int found = 0; found < 2; ++found) {
        for (int code = 0; code < 8; ++code) {
            QTest::addRow("code %d%s", code, found ? " found" : "") << code << bool(found);
        }
    }
}

void TestPaneImages::frames() {
    QFETCH(int, code);
    QFETCH(bool, found);
    const bool readOnly = code & 1;
    const bool hidden = code & 2;
    for (bool checked : {false, true}) {
        const QImage img = State(StateNumber(code, checked, found));
        // Ring 0 is the outermost pixel ring and ring 1 the one just inside it.
        const QList<QPoint> edge = Ring(17, 0);
        const QList<QPoint> inner = Ring(17, 1);
        for (const QPoint& p : edge) {
            const QRgb c = img.pixel(p);
            // Without read-only, the edge stays white and the frame sits only on ring 1. With
            // read-only, both rings take red, or pale red when hidden.
            if (!readOnly) {
                QVERIFY2(c == kWhite, "the frame stays one pixel in from the edge");
            } else if (hidden) {
                QVERIFY2(IsPaleRed(c), "hidden read-only frame is pale red at the edge");
            } else {
                QVERIFY2(c == kRed, "read-only frame reaches the edge");
            }
        }
        for (const QPoint& p : inner) {
            const QRgb c = img.pixel(p);
            if (readOnly) {
                // Two pixels wide: the second ring has the edge's colour.
                QVERIFY(c == img.pixel(0, 0));
            } else {
                QVERIFY2(c == (hidden ? kHiddenGrey : kBlack), "black or grey frame");
            }
        }
        // The frame is no wider than that.
        for (const QPoint& p : Ring(17, 2)) {
            const QRgb c = img.pixel(p);
            // Ring 2 must hold none of the frame colours, which proves the frame is at most two
            // pixels wide.
            QVERIFY(c != kBlack && c != kHiddenGrey);
            QVERIFY(c != kRed && !IsPaleRed(c));
        }
    }
}

void TestPaneImages::replacedRowsNotFoundAreWhite() {
    const QImage blank = State(1);
    for (int code = 8; code < 16; ++code) {
        // Codes 8 to 15 have the replaced bit; without found, they must equal picture 1 whether
        // checked or not.
        QCOMPARE(State(StateNumber(code, false, false)), blank);
        QCOMPARE(State(StateNumber(code, true, false)), blank);
    }
    // Found replaced files are not white.
    QVERIFY(State(StateNumber(8, false, true)) != blank);
}

void TestPaneImages::foundFill_data() {
    QTest::addColumn<int>("code");
    for (int code = 0; code < 16; ++code) {
        QTest::addRow("code %d", code) << code;
    }
}

void TestPaneImages::foundFill() {
    QFETCH(int, code);
    const bool replaced = code & 8;
    for (bool checked : {false, true}) {
        const QImage found = State(StateNumber(code, checked, true));
        // Sample the fill at points that no frame, letter or mark covers.
        for (const QPoint& p : {QPoint(3, 3), QPoint(13, 13), QPoint(3, 13)}) {
            const QRgb c = found.pixel(p);
            QVERIFY2(c != kWhite, "a found row is filled");
            if (replaced) {
                // The channel order tells the two fills apart: blue > green > red for replaced,
                // green > blue > red otherwise.
                QVERIFY2(qBlue(c) > qGreen(c) && qGreen(c) > qRed(c), "blue for a replaced file");
            } else {
                QVERIFY2(qGreen(c) > qBlue(c) && qBlue(c) > qRed(c), "sea green");
            }
        }
        // For codes without the replaced bit, the same row not found must stay white at the
        // sampled point.
        if (code < 8) {
            QCOMPARE(State(StateNumber(code, checked, false)).pixel(3, 3), kWhite);
        }
    }
}

void TestPaneImages::hiddenFoundFillIsPaler() {
    // The sum of the channels serves as brightness. The hidden fill must exceed the shown one by
    // more than 60.
    auto lightness = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    for (int code : {0, 8}) {
        const QRgb shown = State(StateNumber(code, false, true)).pixel(3, 3);
        // code | 2 sets the hidden bit on top of plain (0) or replaced (8).
        const QRgb hidden = State(StateNumber(code | 2, false, true)).pixel(3, 3);
        QVERIFY(lightness(hidden) > lightness(shown) + 60);
    }
}

void TestPaneImages::checkMark_data() {
    frames_data();
}

void TestPaneImages::checkMark() {
    QFETCH(int, code);
    QFETCH(bool, found);
    // The mark takes the hidden grey when bit 2 is set, and black otherwise.
    const QRgb mark = (code & 2) ? kHiddenGrey : kBlack;
    auto isMark = [mark](QRgb p) { return p == mark; };
    const QImage plain = State(StateNumber(code, false, found));
    const QImage checked = State(StateNumber(code, true, found));
    QCOMPARE(CountPixels(plain, kInterior, isMark), 0);
    // The unchecked picture has no mark-coloured pixel inside, while the checked one has at least
    // 12.
    QVERIFY(CountPixels(checked, kInterior, isMark) >= 12);
    // The check mark is all that differs.
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 17; ++x) {
            // Every pixel that differs must be a mark-coloured pixel inside kInterior, so checking
            // never touches the frame or the fill elsewhere.
            if (plain.pixel(x, y) != checked.pixel(x, y)) {
                QVERIFY(checked.pixel(x, y) == mark);
                QVERIFY(kInterior.contains(x, y));
            }
        }
    }
}

void TestPaneImages::checkMarkDrawnOverTheS() {
    for (bool found : {false, true}) {
        // Code 4 sets only the system bit, so the letter is drawn in exact kSystemBlue.
        const QImage plain = State(StateNumber(4, false, found));
        const QImage checked = State(StateNumber(4, true, found));
        int covered = 0;
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 17; ++x) {
                // Counts pixels of the letter that the black mark paints over.
                if (plain.pixel(x, y) == kSystemBlue && checked.pixel(x, y) == kBlack) {
                    ++covered;
                }
            }
        }
        QVERIFY2(covered > 0, "the mark crosses the letter");
        QVERIFY2(CountPixels(checked, kInterior, [](QRgb p) { return p == kSystemBlue; }) >= 8,
                 "the letter still shows around the mark");
    }
}

void TestPaneImages::systemLetter_data() {
    frames_data();
}

void TestPaneImages::systemLetter() {
    QFETCH(int, code);
    QFETCH(bool, found);
    const bool system = code & 4;
    const bool hidden = code & 2;
    const QImage img = State(StateNumber(code, false, found));
    const int exactBlue = CountPixels(img, kInterior, [](QRgb p) { return p == kSystemBlue; });
    // exactBlue counts the shown letter's exact colour, while bluish also catches the paler hidden
    // letter.
    const int bluish = CountPixels(img, kInterior, IsBluish);
    if (!system) {
        QCOMPARE(bluish, 0);
    } else if (hidden) {
        QCOMPARE(exactBlue, 0);  // paler than the shown letter
        QVERIFY(bluish >= 10);
    } else {
        QVERIFY(exactBlue >= 10);
    }
}

void TestPaneImages::sortArrows() {
    // Pictures 3 and 4 are the two arrows; 1, 2 and 5 are blank.
    const QImage up = Img(m_images->Picture(Images::ImgListTri, 3));
    const QImage down = Img(m_images->Picture(Images::ImgListTri, 4));
    QVERIFY(up != down);
    // Up: narrow at the top, wide at the bottom; down: the reverse.
    const QList<int> upRows = OpaqueLines(up, false);
    QList<int> downRows = OpaqueLines(down, false);
    QVERIFY(StrictlyIncreasing(upRows));
    // The arrow's tip is a single pixel.
    QCOMPARE(upRows.first(), 1);
    // Reversing makes the down arrow's rows, which narrow going down, into an increasing list.
    std::reverse(downRows.begin(), downRows.end());
    QVERIFY(StrictlyIncreasing(downRows));
    // mirrored(false, true) flips vertically, so the down arrow must be the exact vertical mirror
    // of the up arrow.
    QCOMPARE(down, up.mirrored(false, true));
    // Blank pictures show nothing.
    for (int n : {1, 2, 5}) {
        const QImage blank = Img(m_images->Picture(Images::ImgListTri, n));
        // Every pixel of the blank pictures must have alpha 0.
        QCOMPARE(CountPixels(blank, blank.rect(), [](QRgb p) { return qAlpha(p) != 0; }), 0);
    }
}

void TestPaneImages::historyPictures() {
    const QImage closed = Img(m_images->Picture(Images::imgListHisto, 1));
    const QImage open = Img(m_images->Picture(Images::imgListHisto, 2));
    QVERIFY(closed != open);
    // The lower part holds the triangle: down while closed, up while open.
    const QRect lower(0, 14, 17, 8);
    QList<int> closedRows = OpaqueLines(closed.copy(lower), false);
    const QList<int> openRows = OpaqueLines(open.copy(lower), false);
    std::reverse(closedRows.begin(), closedRows.end());
    QVERIFY(StrictlyIncreasing(closedRows));
    QVERIFY(StrictlyIncreasing(openRows));
    // The upper 14 rows must be identical in both pictures.
    QCOMPARE(closed.copy(0, 0, 17, 14), open.copy(0, 0, 17, 14));
}

void TestPaneImages::dragIcons() {
    QList<QImage> icons;
    for (int n = 1; n <= 5; ++n) {
        icons << Img(m_images->Picture(Images::imgListDrag, n));
    }
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            // Every pair of the five icons must differ; the message names them by 1-based number.
            QVERIFY2(icons[i] != icons[j],
                     qPrintable(QStringLiteral("%1 %2").arg(i + 1).arg(j + 1)));
        }
    }
    auto red = [](QRgb p) {
        return qAlpha(p) > 200 && qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
    };
    const QRect all(0, 0, 32, 32);
    // Only the first icon carries strongly red, nearly opaque pixels, more than 30 of them.
    QVERIFY2(CountPixels(icons[0], all, red) > 30, "no target: a red sign");
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(CountPixels(icons[i], all, red), 0);
    }
    // icons[2] is picture 3 and icons[1] is picture 2.
    QVERIFY2(CountPixels(icons[2], all, Opaque) > CountPixels(icons[1], all, Opaque),
             "several rows show more than one row");
    // The Ctrl icons are the plain ones plus a mark in the bottom-right corner.
    for (auto [plain, ctrl] : {std::pair{1, 3}, std::pair{2, 4}}) {
        int differ = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (icons[plain].pixel(x, y) != icons[ctrl].pixel(x, y)) {
                    ++differ;
                    // Every differing pixel lies in the bottom-right quarter of the 32 × 32 icon.
                    QVERIFY(x >= 16 && y >= 16);
                }
            }
        }
        QVERIFY(differ > 20);
    }
}

void TestPaneImages::busyFramesAnimate() {
    QList<QImage> frames;
    for (int n = 1; n <= 16; ++n) {
        frames << Img(m_images->Picture(Images::ImgListSearch, n));
        // Each 65 × 41 frame (2665 pixels) must have more than 200 opaque pixels.
        QVERIFY(CountPixels(frames.last(), frames.last().rect(), Opaque) > 200);
    }
    for (int i = 0; i < 16; ++i) {
        for (int j = i + 1; j < 16; ++j) {
            // All 16 frames must differ pairwise, so no two steps of the animation repeat.
            QVERIFY2(frames[i] != frames[j],
                     qPrintable(QStringLiteral("%1 %2").arg(i + 1).arg(j + 1)));
        }
    }
}

void TestPaneImages::buttons() {
    // Buttons are numbered from 0 to kButtonCount - 1.
    for (int b = 0; b < PaneImages::kButtonCount; ++b) {
        const QPixmap pm = m_images->Button(static_cast<PaneImages::ButtonPicture>(b));
        QVERIFY(!pm.isNull());
        const QImage img = Img(pm);
        QVERIFY(CountPixels(img, img.rect(), Opaque) > 20);
    }
    // The history button starts with its "closed" picture.
    QCOMPARE(Img(m_images->Button(Images::cmdHisto)),
             Img(m_images->Picture(Images::imgListHisto, 1)));
    QVERIFY(Img(m_images->Button(Images::cmdParent)) !=
            Img(m_images->Button(Images::CmdAideSearch)));
}

void TestPaneImages::navigationArrowsPointTheirWay() {
    const QImage prev = Img(m_images->Button(Images::cmdPrev));
    const QImage next = Img(m_images->Button(Images::cmdNext));
    // mirrored(true, false) flips horizontally, so Next must be Prev exactly mirrored.
    QCOMPARE(next, prev.mirrored(true, false));
    // The tip is a single pixel on the side the arrow points to; the shaft's
    // end on the other side is several pixels high.
    const QList<int> cols = OpaqueLines(prev, true);
    // The first non-empty column is the tip with one pixel; the last is the shaft's end, taller
    // than one pixel.
    QCOMPARE(cols.first(), 1);
    QVERIFY(cols.last() > 1);
}

void TestPaneImages::shortcutOverlay_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("17x17 opaque") << QSize(17, 17) << QImage::Format_RGB32;
    QTest::newRow("16x16 with alpha") << QSize(16, 16) << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("16x16 indexed") << QSize(16, 16) << QImage::Format_Indexed8;
    QTest::newRow("32x32 opaque") << QSize(32, 32) << QImage::Format_RGB32;
    QTest::newRow("too small for any of it") << QSize(5, 5) << QImage::Format_RGB32;
}

void TestPaneImages::shortcutOverlay() {
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    // The 7 × 7 pattern expected at columns 0 to 6 and rows 10 to 16: B is black, G is grey 128
    // and W is white.
    const char* const rows[7] = {"GGGGGGB", "GWWWWWB", "GWWBBWB", "GWBGBWB",
                                 "GWBWWWB", "GWGWWWB", "BBBGBBB"};
    InitShortcutOverlay();
    const QRgb ground = qRgb(10, 200, 30);
    QImage img(size, format);
    // The indexed image has a single table entry; filling with index 0 paints every pixel in
    // ground. The overlay must still come out exact after conversion.
    if (format == QImage::Format_Indexed8) {
        img.setColorTable({ground});
        img.fill(0);
    } else {
        img.fill(ground);
    }
    DrawShortcutOverlay(img);
    QCOMPARE(img.size(), size);
    const QImage got = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            QRgb want = ground;
            // Every other pixel must keep ground. In 5 × 5 nothing falls in range, so the image
            // must stay unchanged. In 16 × 16 only rows 10 to 15 exist.
            if (x < 7 && y >= 10 && y <= 16) {
                const char c = rows[y - 10][x];
                want = c == 'B' ? qRgb(0, 0, 0) : c == 'G' ? qRgb(128, 128, 128) : kWhite;
            }
            QVERIFY2(got.pixel(x, y) == want,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestPaneImages::shortcutOverlayOnPixmap() {
    InitShortcutOverlay();
    QImage base(16, 16, QImage::Format_ARGB32_Premultiplied);
    base.fill(Qt::transparent);
    QPixmap pm = QPixmap::fromImage(base);
    DrawShortcutOverlay(pm);
    QCOMPARE(pm.size(), QSize(16, 16));
    const QImage got = Img(pm);
    // Samples from the pattern: (0, 10) is G, (6, 10) is B, (1, 11) is W and (3, 13) is the G in
    // "GWBGBWB". Column 7 and row 9 must stay transparent.
    QCOMPARE(got.pixel(0, 10), qRgb(128, 128, 128));
    QCOMPARE(got.pixel(6, 10), qRgb(0, 0, 0));
    QCOMPARE(got.pixel(1, 11), kWhite);
    QCOMPARE(got.pixel(3, 13), qRgb(128, 128, 128));
    QCOMPARE(qAlpha(got.pixel(7, 10)), 0);
    QCOMPARE(qAlpha(got.pixel(0, 9)), 0);
    // 6 of the 7 rows fit in a 16-pixel picture: 42 pixels drawn.
    QCOMPARE(CountPixels(got, got.rect(), [](QRgb p) { return qAlpha(p) != 0; }), 42);

    // A null pixmap must stay null after drawing.
    QPixmap none;
    DrawShortcutOverlay(none);
    QVERIFY(none.isNull());
}

void TestPaneImages::shortcutOverlayBuiltOnFirstUse() {
    // Clearing the singleton's colours forces DrawShortcutOverlay to rebuild them itself, here
    // with no InitShortcutOverlay call first. The rebuilt list must have 49 = 7 × 7 entries.
    ShortcutOverlay::Instance().gOverlayColors.clear();
    QImage img(17, 17, QImage::Format_RGB32);
    img.fill(kWhite);
    DrawShortcutOverlay(img);
    QCOMPARE(ShortcutOverlay::Instance().gOverlayColors.size(), 49);
    // Row 16 is "BBBGBBB": black at x 0 and grey at x 3.
    QCOMPARE(img.pixel(0, 16), kBlack);
    QCOMPARE(img.pixel(3, 16), qRgb(128, 128, 128));
}

QTEST_MAIN(TestPaneImages)
#include "test_paneimages.moc"
