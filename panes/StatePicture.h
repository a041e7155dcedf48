#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace tandemo {

// --- State pictures of the grid (column colState) ---
//
// The state pictures form one list of 65 pictures, numbered from 1:
//   1        blank (all white); wipes the drawing surface, never a state picture
//   2 + n    plain row, attribute code n
//   18 + n   checked row
//   34 + n   found row
//   50 + n   checked and found row
// The attribute code n is the low four bits of the row's value: read-only 1,
// hidden 2, system 4, replaced 8, added together. The folder and painted flags
// play no part in the picture.
constexpr int kStatePictureCount = 65;
constexpr int kBlankStatePicture = 1;

// The state picture number (2 to 65) of a row from its 32-bit row value.
int StatePictureNumber(qint32 rowData);

// What one state picture shows, decoded from its number.
struct StatePictureLook {
    bool valid = false;    // a number from 1 to 65
    bool blank = true;     // all white: picture 1, and codes 8 to 15 of a row not found
    int code = 0;          // attribute code 0 to 15
    bool checked = false;  // check mark
    bool found = false;    // filled square (green, or blue for a replaced file)
    bool readOnly() const { return code & 0x01; }
    bool hidden() const { return code & 0x02; }
    bool system() const { return code & 0x04; }
    bool replaced() const { return code & 0x08; }
};
StatePictureLook LookOfStatePicture(int pictureNumber);

// --- Shortcut arrow drawn over the icon of ".lnk" files ---
//
// A 7 x 7 arrow described by a pattern of 49 colour codes (0 black, 1 grey,
// 2 white) separated by commas. Entry k is drawn at x = k / 7, y = 10 + k % 7:
// each group of seven codes is one column of the arrow, from top to bottom.
inline constexpr char kShortcutOverlayPattern[] =
    "1,1,1,1,1,1,0, 1,2,2,2,2,2,0, 1,2,2,0,0,1,0, 1,2,0,1,2,2,1, 1,2,0,0,2,2,0, "
    "1,2,2,2,2,2,0, 0,0,0,0,0,0,0";
constexpr int kOverlaySide = 7;
constexpr int kOverlayTop = 10;
constexpr quint32 kOverlayBlack = 0x000000;
constexpr quint32 kOverlayGrey = 0x808080;
constexpr quint32 kOverlayWhite = 0xFFFFFF;

// The colours (0xRRGGBB) of a pattern: one entry per comma-separated code.
// Blanks around a code are ignored; 1 is grey, 2 white, anything else black.
// An empty pattern gives no entry.
QList<quint32> ParseOverlayPattern(const QString& pattern);

// The pixel of overlay entry k.
inline QPoint OverlayPixelOf(int k) {
    return QPoint(k / kOverlaySide, kOverlayTop + k % kOverlaySide);
}

// The arrow's colours, built once at start-up by InitShortcutOverlay and never
// changed afterwards.
struct ShortcutOverlay {
    QList<quint32> gOverlayColors;  // 49 entries, 0xRRGGBB

    static ShortcutOverlay& Instance() {
        static ShortcutOverlay overlay;
        return overlay;
    }
};

// Fills ShortcutOverlay::Instance().gOverlayColors from kShortcutOverlayPattern.
void InitShortcutOverlay();

// One pixel of the arrow.
struct OverlayPixel {
    int x = 0;
    int y = 0;
    quint32 rgb = 0;
};
// The pixels of the arrow as built by InitShortcutOverlay, entry by entry;
// empty until it has run.
QList<OverlayPixel> ShortcutOverlayPixels();

}  // namespace tandemo
