/*
 * Builds every pane picture in memory at construction and hands them out by list and 1-based
 * number, or by button. The constructor fills each list in order with the drawing functions for
 * state, busy, history, drag, sort and button pictures, converting each QImage to a QPixmap.
 * Lookups check the list or button index and the number range, and give a null pixmap instead of
 * failing. The shortcut overlay functions paint a fixed pixel pattern onto an existing picture,
 * converting formats where needed.
 */
#include "panes/PaneImages.h"

#include <QColor>

#include "panes/PaneBusyImages.h"
#include "panes/PaneButtonImages.h"
#include "panes/PaneStateImages.h"
#include "panes/StatePicture.h"

namespace tandemo {

namespace {

constexpr int kDragIconCount = 5;
constexpr int kSortPictureCount = 5;
constexpr int kSortArrowUp = 3;
constexpr int kSortArrowDown = 4;

// This guards values cast to ImageList: anything outside 0 to kListCount - 1 would index past
// m_lists.
bool ValidList(int list) {
    return list >= 0 && list < PaneImages::kListCount;
}

}  // namespace

PaneImages::PaneImages() {
    QList<QPixmap>& states = m_lists[imgListFileAttr];
    // Pictures are appended in number order, so position n - 1 holds picture n, which Picture
    // relies on.
    for (int n = 1; n <= kStatePictureCount; ++n) {
        states.append(QPixmap::fromImage(DrawStatePicture(n)));
    }

    QList<QPixmap>& frames = m_lists[ImgListSearch];
    for (int n = 1; n <= kBusyFrameCount; ++n) {
        frames.append(QPixmap::fromImage(DrawBusyFrame(n)));
    }

    QList<QPixmap>& history = m_lists[imgListHisto];
    history.append(QPixmap::fromImage(DrawHistoryPicture(false)));
    history.append(QPixmap::fromImage(DrawHistoryPicture(true)));

    QList<QPixmap>& drag = m_lists[imgListDrag];
    for (int n = 1; n <= kDragIconCount; ++n) {
        drag.append(QPixmap::fromImage(DrawDragIcon(n)));
    }

    // Only pictures 3 to 5 serve (the header arrow of a direction, or none);
    // 1 and 2 are blank.
    QList<QPixmap>& tri = m_lists[ImgListTri];
    // Numbers 3 and 4 are the arrow constants and 5 is kSortPictureCount itself, so picture 5 is
    // the 1 x 1 blank, while pictures 1 and 2 take the arrow size.
    for (int n = 1; n <= kSortPictureCount; ++n) {
        QImage img;
        if (n == kSortArrowUp) {
            img = DrawSortArrow(true);
        } else if (n == kSortArrowDown) {
            img = DrawSortArrow(false);
        } else if (n == kSortPictureCount) {
            img = DrawBlankPicture(QSize(1, 1));
        } else {
            img = DrawBlankPicture(kSortArrowSize);
        }
        tri.append(QPixmap::fromImage(img));
    }

    m_buttons[cmdParent] = QPixmap::fromImage(DrawParentFolderPicture());
    m_buttons[cmdPrev] = QPixmap::fromImage(DrawNavArrow(NavArrow::Previous));
    m_buttons[cmdNext] = QPixmap::fromImage(DrawNavArrow(NavArrow::Next));
    // The history button starts in the closed state and shares the list's first picture.
    m_buttons[cmdHisto] = history.at(0);
    m_buttons[CmdAideSearch] = QPixmap::fromImage(DrawHelpPicture());
}

int PaneImages::Count(ImageList list) const {
    // An unknown list gives 0 instead of indexing outside m_lists.
    return ValidList(list) ? int(m_lists[list].size()) : 0;
}

// The sizes come from the drawing constants, not from the drawn pictures, so this works without an
// instance. The final return gives an invalid QSize for a value outside the switch.
QSize PaneImages::ListPictureSize(ImageList list) {
    switch (list) {
        case imgListFileAttr:
            return QSize(kStatePictureSide, kStatePictureSide);
        case ImgListSearch:
            return kBusyFrameSize;
        case imgListHisto:
            return kHistoryPictureSize;
        case imgListDrag:
            return kDragIconSize;
        case ImgListTri:
            return kSortArrowSize;
    }
    return QSize();
}

QPixmap PaneImages::Picture(ImageList list, int number) const {
    // Numbers are 1-based: number 1 maps to index 0, while 0, negatives and numbers past the
    // list's size give a null pixmap. For example, frame 16 of ImgListSearch is index 15.
    if (!ValidList(list) || number < 1 || number > m_lists[list].size()) {
        return QPixmap();
    }
    return m_lists[list].at(number - 1);
}

QPixmap PaneImages::Button(ButtonPicture button) const {
    if (button < 0 || button >= kButtonCount) {
        return QPixmap();
    }
    return m_buttons[button];
}

void DrawShortcutOverlay(QImage& image) {
    if (image.isNull()) {
        return;
    }
    if (ShortcutOverlay::Instance().gOverlayColors.isEmpty()) {
        InitShortcutOverlay();
    }
    // Indexed and monochrome pictures cannot take arbitrary colours.
    if (image.colorCount() > 0) {
        // Alpha is kept when the source has it; otherwise the picture becomes plain RGB32.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    }
    const QRect bounds = image.rect();
    for (const OverlayPixel& px : ShortcutOverlayPixels()) {
        if (bounds.contains(px.x, px.y)) {
            // The overlay entries carry RGB only; OR-ing in 0xFF000000 makes each pixel fully
            // opaque.
            image.setPixelColor(px.x, px.y, QColor::fromRgb(0xFF000000u | px.rgb));
        }
    }
}

void DrawShortcutOverlay(QPixmap& pixmap) {
    if (pixmap.isNull()) {
        return;
    }
    QImage image = pixmap.toImage();
    DrawShortcutOverlay(image);
    // The ratio is read before the pixmap is replaced and set again on the new one, so the redrawn
    // pixmap keeps the original's ratio.
    const qreal ratio = pixmap.devicePixelRatio();
    pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
}

}  // namespace tandemo
