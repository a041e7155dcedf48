/*
 * Paints the frames of two small animations onto transparent images: set 1 shows a sheet flying on
 * an arc from one folder to another, and set 0 shows a sheet tumbling from a folder into a trash
 * can. The frame number is turned into a progress t from 0 to 1, which moves and turns the sheet.
 * The helpers draw fixed shapes from a given top-left corner.
 */
#include "fileops/CopyAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tandemo {

namespace {

// The folder covers 26 by 22 units: a 5-high tab at the top, and the body from top+3 to top+22.
void DrawFolder(QPainter& p, double left, double top) {
    const QColor edge(150, 110, 20);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(QColor(225, 180, 60));
    p.drawRoundedRect(QRectF(left, top, 11.0, 5.0), 1.5, 1.5);  // tab
    p.drawRect(QRectF(left, top + 3.0, 26.0, 19.0));            // back
    p.setBrush(QColor(245, 205, 90));
    p.drawRect(QRectF(left, top + 9.0, 26.0, 13.0));  // front flap
}

// The can narrows from 24 wide at top+4 to 18 wide at top+28; the lid sticks out 2 on each side.
void DrawTrash(QPainter& p, double left, double top) {
    const QColor edge(70, 70, 80);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(QColor(170, 175, 185));
    QPainterPath can;
    can.moveTo(left, top + 4.0);
    can.lineTo(left + 24.0, top + 4.0);
    can.lineTo(left + 21.0, top + 28.0);
    can.lineTo(left + 3.0, top + 28.0);
    can.closeSubpath();
    p.drawPath(can);
    p.drawRect(QRectF(left - 2.0, top, 28.0, 4.0));  // lid
    p.setPen(QPen(QColor(120, 120, 130), 1.0));
    // Ribs are drawn at left+7, +12 and +17: three lines.
    for (double x = left + 7.0; x < left + 20.0; x += 5.0) {
        p.drawLine(QPointF(x, top + 8.0), QPointF(x, top + 25.0));
    }
}

// The sheet is a 12 by 16 rectangle centred on `centre`; save and restore keep the translation and
// rotation from reaching later drawing.
void DrawSheet(QPainter& p, const QPointF& centre, double angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(QColor(110, 110, 110), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-6.0, -8.0, 12.0, 16.0));
    p.setPen(QPen(QColor(150, 170, 210), 1.0));
    // Text lines are drawn at y -4, -1, 2 and 5: four of them.
    for (double y = -4.0; y < 6.0; y += 3.0) {
        p.drawLine(QPointF(-3.5, y), QPointF(3.5, y));
    }
    p.restore();
}

}  // namespace

QImage DrawCopyFrame(int set, int frame) {
    // An unknown set or a frame outside 1 to kCopyFrameCount gives a null image.
    if ((set != 0 && set != 1) || frame < 1 || frame > kCopyFrameCount) {
        return QImage();
    }
    QImage img(kCopyFrameSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Frame 1 gives t 0 and frame kCopyFrameCount gives t 1.
    const double t = (frame - 1) / double(kCopyFrameCount - 1);  // 0 to 1
    if (set == 1) {
        // A sheet leaves the left folder and lands in the right one on an arc.
        DrawFolder(p, 4.5, 22.5);
        DrawFolder(p, 65.5, 22.5);
        // x runs from 17 to 78, close to the centres of the two folders (4.5+13 and 65.5+13).
        const double x = 17.0 + (78.0 - 17.0) * t;
        // y is 30 at both ends and 6 at t 0.5; with y pointing down, the sheet rises in the middle
        // of the path.
        const double y = 30.0 - 24.0 * qSin(M_PI * t);
        // The sheet tilts from -20 to +20 degrees along the way.
        DrawSheet(p, QPointF(x, y), -20.0 + 40.0 * t);
    } else {
        // A sheet leaves the folder, tumbles and drops into the trash.
        DrawFolder(p, 4.5, 22.5);
        DrawTrash(p, 66.5, 17.5);
        const double x = 17.0 + (78.0 - 17.0) * t;
        // t×1.15 is capped at 1, so the sine is back to 0 from t ≈ 0.87 on and the sheet rests at
        // y 28, in the can, for the last frames. At t 0.5 the sine is about 0.97, so y is about
        // 6.6.
        const double y = 28.0 - 22.0 * qSin(M_PI * std::min(1.0, t * 1.15));
        // The sheet makes one full turn over the whole animation.
        DrawSheet(p, QPointF(x, y), 360.0 * t);
    }
    return img;
}

}  // namespace tandemo
