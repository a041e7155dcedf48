/*
 * Draws one square state picture of the file grid from the look that LookOfStatePicture gives for
 * its number. An invalid number gives a null image, and a blank look stays plain white. Otherwise
 * the layers go in order: a vertical gradient for found rows, then a frame (two red rings for
 * read-only rows, one black ring otherwise), a blue S for system rows and a check mark for checked
 * rows. Each layer lies over the earlier ones. Hidden rows take grey or paled colours throughout.
 */
#include "panes/PaneStateImages.h"

#include "panes/StatePicture.h"

namespace tandemo {

namespace {

constexpr int kSide = kStatePictureSide;
constexpr int kLast = kSide - 1;

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kHiddenGrey = qRgb(145, 145, 145);
const QRgb kReadOnlyRed = qRgb(255, 77, 42);
const QRgb kSystemBlue = qRgb(99, 89, 232);
const QRgb kFoundGreen = qRgb(24, 158, 124);
const QRgb kReplacedBlue = qRgb(24, 84, 158);

// Moves a colour towards white by `amount` (0 keeps it, 1 gives white).
QRgb Paler(QRgb c, double amount) {
    // Each channel rounds to the nearest value. For example, channel 100 with amount 0.5 gives 100
    // + int(155 x 0.5 + 0.5) = 178.
    auto mix = [amount](int v) { return v + static_cast<int>((255 - v) * amount + 0.5); };
    return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

QRgb Darker(QRgb c, double factor) {
    // For example, factor 0.8 turns 158 into int(126.4 + 0.5) = 126.
    auto scale = [factor](int v) { return static_cast<int>(v * factor + 0.5); };
    return qRgb(scale(qRed(c)), scale(qGreen(c)), scale(qBlue(c)));
}

QRgb Mix(QRgb a, QRgb b, double t) {
    // t = 0 gives a and t = 1 gives b, each channel rounded as above.
    auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Hidden rows draw their marks, letters and fills half way to white.
constexpr double kHiddenPaleness = 0.5;

// The letter "S", five pixels wide and seven high.
constexpr const char* kLetterS[] = {
    ".###.",  //
    "#...#",  //
    "#....",  //
    ".###.",  //
    "....#",  //
    "#...#",  //
    ".###.",  //
};
constexpr int kLetterLeft = 6;
constexpr int kLetterTop = 5;

// The check mark: a short stroke down to the right, then a long one up to the
// right; every point is drawn two pixels high.
struct Pt {
    int x, y;
};
constexpr Pt kCheckMark[] = {
    {4, 8},  {5, 9}, {6, 10}, {7, 11},                    // short stroke
    {8, 10}, {9, 9}, {10, 8}, {11, 7}, {12, 6}, {13, 5},  // long stroke
};

// Only rows and columns 1 to kLast - 1 are filled, leaving the outer ring for the frame. Row 1
// gets the top colour (t = 0) and row kLast - 1 the bottom colour (t = 1). For a side of 17, t =
// (y - 1) / 14.
void FillGradient(QImage& img, QRgb base, bool hidden) {
    QRgb top = Paler(base, 0.35);
    QRgb bottom = Darker(base, 0.8);
    if (hidden) {
        top = Paler(top, kHiddenPaleness);
        bottom = Paler(bottom, kHiddenPaleness);
    }
    for (int y = 1; y < kLast; ++y) {
        const QRgb c = Mix(top, bottom, double(y - 1) / double(kLast - 2));
        for (int x = 1; x < kLast; ++x) {
            img.setPixel(x, y, c);
        }
    }
}

void DrawFrame(QImage& img, int inset, int width, QRgb color) {
    // Ring r runs from r to kLast - r on all four sides. Inset 0 and width 2 give the two outer
    // rings; inset 1 and width 1 give the one ring just inside a white edge.
    for (int ring = inset; ring < inset + width; ++ring) {
        const int outer = kLast - ring;
        for (int i = ring; i <= outer; ++i) {
            img.setPixel(i, ring, color);
            img.setPixel(i, outer, color);
            img.setPixel(ring, i, color);
            img.setPixel(outer, i, color);
        }
    }
}

void DrawLetterS(QImage& img, QRgb color) {
    int y = kLetterTop;
    for (const char* row : kLetterS) {
        for (int x = 0; row[x] != '\0'; ++x) {
            // Each '#' becomes one pixel, offset by kLetterLeft and kLetterTop.
            if (row[x] == '#') {
                img.setPixel(kLetterLeft + x, y, color);
            }
        }
        ++y;
    }
}

void DrawCheckMark(QImage& img, QRgb color) {
    for (const Pt& p : kCheckMark) {
        img.setPixel(p.x, p.y, color);
        // A second pixel below each point makes both strokes two pixels thick.
        img.setPixel(p.x, p.y + 1, color);
    }
}

}  // namespace

QImage DrawStatePicture(int pictureNumber) {
    const StatePictureLook look = LookOfStatePicture(pictureNumber);
    if (!look.valid) {
        return QImage();
    }
    // RGB32 has no alpha, so the white fill is the picture's background.
    QImage img(kSide, kSide, QImage::Format_RGB32);
    img.fill(kWhite);
    if (look.blank) {
        return img;
    }
    const bool hidden = look.hidden();

    if (look.found) {
        // Replaced rows take the blue fill and other found rows the green one.
        FillGradient(img, look.replaced() ? kReplacedBlue : kFoundGreen, hidden);
    }
    // Read-only rows get the two outer red rings. Other rows get one ring one pixel in, so their
    // outer edge stays white.
    if (look.readOnly()) {
        DrawFrame(img, 0, 2, hidden ? Paler(kReadOnlyRed, kHiddenPaleness) : kReadOnlyRed);
    } else {
        DrawFrame(img, 1, 1, hidden ? kHiddenGrey : kBlack);
    }
    if (look.system()) {
        DrawLetterS(img, hidden ? Paler(kSystemBlue, kHiddenPaleness) : kSystemBlue);
    }
    if (look.checked) {
        // The check mark is drawn last, so it lies over the fill, the frame and the letter.
        DrawCheckMark(img, hidden ? kHiddenGrey : kBlack);
    }
    return img;
}

}  // namespace tandemo
