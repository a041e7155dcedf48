/*
 * Maps a row's 32-bit value to its state picture number, maps a picture number back to what it
 * shows, and builds the shortcut arrow's colours. InitShortcutOverlay parses
 * kShortcutOverlayPattern into the shared ShortcutOverlay instance. ShortcutOverlayPixels reads
 * those colours back with each entry's pixel, so it gives nothing until the init has run.
 */
#include "panes/StatePicture.h"

#include <QStringList>

#include "common/GridModel.h"

namespace tandemo {

namespace {

constexpr qint32 kAttributeBits = rdReadOnly | rdHidden | rdSystem | rdReplaced;  // 0x0F
constexpr qint32 kMarkBits = rdChecked | rdFound;                                 // 0xC0
constexpr int kCodesPerGroup = 16;

}  // namespace

int StatePictureNumber(qint32 rowData) {
    // Checked adds 16, found adds 32: (0x40 / 4) and (0x80 / 4).
    return 2 + (rowData & kAttributeBits) + (rowData & kMarkBits) / 4;
}

StatePictureLook LookOfStatePicture(int pictureNumber) {
    StatePictureLook look;
    if (pictureNumber < 1 || pictureNumber > kStatePictureCount) {
        return look;
    }
    look.valid = true;
    if (pictureNumber == kBlankStatePicture) {
        return look;
    }
    // Example: picture 37 gives index 35, group 2 and code 3, meaning found, not checked,
    // read-only and hidden. Picture 10 gives code 8 in group 0, a replaced file that is not found,
    // so it is blank.
    const int index = pictureNumber - 2;  // 0 to 63
    const int group = index / kCodesPerGroup;
    look.code = index % kCodesPerGroup;
    look.checked = (group & 1) != 0;
    look.found = (group & 2) != 0;
    // A replaced file that no search marked shows nothing at all.
    look.blank = !look.found && look.replaced();
    return look;
}

QList<quint32> ParseOverlayPattern(const QString& pattern) {
    QList<quint32> colors;
    // Needed because splitting an empty text yields one empty code, which would otherwise become
    // one black entry.
    if (pattern.isEmpty()) {
        return colors;
    }
    const QStringList codes = pattern.split(QLatin1Char(','));
    colors.reserve(codes.size());
    for (const QString& raw : codes) {
        const QString code = raw.trimmed();
        if (code == QLatin1String("1")) {
            colors.append(kOverlayGrey);
        } else if (code == QLatin1String("2")) {
            colors.append(kOverlayWhite);
        } else {
            colors.append(kOverlayBlack);
        }
    }
    return colors;
}

void InitShortcutOverlay() {
    ShortcutOverlay::Instance().gOverlayColors =
        ParseOverlayPattern(QString::fromLatin1(kShortcutOverlayPattern));
}

QList<OverlayPixel> ShortcutOverlayPixels() {
    const QList<quint32>& colors = ShortcutOverlay::Instance().gOverlayColors;
    QList<OverlayPixel> pixels;
    pixels.reserve(colors.size());
    for (int k = 0; k < colors.size(); ++k) {
        const QPoint p = OverlayPixelOf(k);
        pixels.append(OverlayPixel{p.x(), p.y(), colors.at(k)});
    }
    return pixels;
}

}  // namespace tandemo
