#include "panes/PaneButtonImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace tandemo {

namespace {

const QRgb kArrowGrey = qRgb(80, 80, 80);
const QRgb kHistoryBlue = qRgb(40, 70, 140);
const QRgb kNavBlue = qRgb(0, 90, 170);
const QColor kSheetEdge(70, 70, 70);
const QColor kSheetLine(150, 150, 150);

QImage Transparent(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A filled triangle drawn row by row, pixel exact: apex at (cx, apexY), one
// pixel wider on each side per row, `rows` rows growing downwards (step 1) or
// upwards (step -1).
void TriangleRows(QImage& img, int cx, int apexY, int rows, int step, QRgb color) {
    for (int r = 0; r < rows; ++r) {
        const int y = apexY + r * step;
        for (int x = cx - r; x <= cx + r; ++x) {
            img.setPixel(x, y, color);
        }
    }
}

// One sheet of paper with a few text lines.
void DrawSheet(QPainter& p, const QRect& r) {
    p.setPen(kSheetEdge);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(kSheetLine);
    for (int y = r.top() + 4; y < r.bottom() - 2; y += 3) {
        p.drawLine(r.left() + 3, y, r.right() - 3, y);
    }
}

// The copy badge of the Ctrl drag icons: a green disc with a white "+" in the
// bottom-right corner.
void DrawCopyBadge(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawEllipse(QPointF(25.5, 25.5), 6.0, 6.0);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(22.0, 25.5), QPointF(29.0, 25.5));
    p.drawLine(QPointF(25.5, 22.0), QPointF(25.5, 29.0));
}

void DrawNoTarget(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(220, 30, 30), 4.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16.0, 16.0), 11.0, 11.0);
    p.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
}

}  // namespace

QImage DrawBlankPicture(QSize size) {
    return Transparent(size);
}

QImage DrawSortArrow(bool ascending) {
    QImage img = Transparent(kSortArrowSize);
    // Six rows, 1 to 11 pixels wide, centred in the 13 x 13 square.
    const int cx = kSortArrowSize.width() / 2;
    if (ascending) {
        TriangleRows(img, cx, 3, 6, 1, kArrowGrey);
    } else {
        TriangleRows(img, cx, 9, 6, -1, kArrowGrey);
    }
    return img;
}

QImage DrawHistoryPicture(bool open) {
    QImage img = Transparent(kHistoryPictureSize);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPointF centre(8.5, 7.5);
        p.setPen(QPen(QColor(kHistoryBlue), 1.0));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 6.0, 6.0);
        p.setPen(QPen(QColor(kHistoryBlue), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, QPointF(8.5, 3.5));
        p.drawLine(centre, QPointF(11.5, 7.5));
    }
    // The triangle below the clock: five rows, 9 pixels wide at its base.
    const int cx = kHistoryPictureSize.width() / 2;
    if (open) {
        TriangleRows(img, cx, 15, 5, 1, kHistoryBlue);
    } else {
        TriangleRows(img, cx, 19, 5, -1, kHistoryBlue);
    }
    return img;
}

QImage DrawDragIcon(int number) {
    if (number < 1 || number > 5) {
        return QImage();
    }
    QImage img = Transparent(kDragIconSize);
    QPainter p(&img);
    if (number == 1) {
        DrawNoTarget(p);
        return img;
    }
    const bool severalRows = (number == 3 || number == 5);
    if (severalRows) {
        DrawSheet(p, QRect(5, 2, 13, 17));
        DrawSheet(p, QRect(9, 5, 13, 17));
        DrawSheet(p, QRect(13, 8, 13, 17));
    } else {
        DrawSheet(p, QRect(9, 4, 14, 19));
    }
    if (number >= 4) {
        DrawCopyBadge(p);
    }
    return img;
}

QImage DrawNavArrow(NavArrow direction) {
    QImage img = Transparent(kButtonPictureSize);
    // Arrow to the left: the head's tip at x 2, its base at x 8 (rows 2 to
    // 14), then a shaft five pixels high up to x 13.
    for (int x = 2; x <= 8; ++x) {
        const int h = x - 2;
        for (int y = 8 - h; y <= 8 + h; ++y) {
            img.setPixel(x, y, kNavBlue);
        }
    }
    for (int x = 9; x <= 13; ++x) {
        for (int y = 6; y <= 10; ++y) {
            img.setPixel(x, y, kNavBlue);
        }
    }
    if (direction == NavArrow::Next) {
        return img.mirrored(true, false);
    }
    return img;
}

QImage DrawParentFolderPicture() {
    QImage img = Transparent(kButtonPictureSize);
    QPainter p(&img);
    const QColor edge(150, 110, 20);
    p.setPen(edge);
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 4, 5, 2);   // tab
    p.drawRect(1, 6, 13, 8);  // body
    // Arrow up out of the folder.
    const QColor green(30, 140, 50);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygon({QPoint(10, 0), QPoint(14, 4), QPoint(6, 4)}));
    p.drawRect(9, 4, 2, 8);
    return img;
}

QImage DrawHelpPicture() {
    QImage img = Transparent(kButtonPictureSize);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(QPointF(8.0, 8.0), 7.5, 7.5);
    QPainterPath mark;
    mark.moveTo(5.5, 6.0);
    mark.cubicTo(5.5, 2.8, 10.5, 2.8, 10.5, 6.0);
    mark.cubicTo(10.5, 8.0, 8.0, 8.0, 8.0, 10.0);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.0, 12.6), 1.2, 1.2);
    return img;
}

}  // namespace tandemo
