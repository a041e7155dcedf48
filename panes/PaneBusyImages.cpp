/*
 * Paints one frame of the busy animation on a fresh transparent image: the folder first, then a
 * magnifying glass whose centre sits on an ellipse round the folder. The frame number picks the
 * angle, so each frame moves the glass a sixteenth of a turn, drawn over the folder.
 */
#include "panes/PaneBusyImages.h"

#include <QPainter>
#include <QtMath>

namespace tandemo {

namespace {

void DrawFolder(QPainter& p) {
    const QColor edge(150, 110, 20);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(QColor(225, 180, 60));
    p.drawRoundedRect(QRectF(19.5, 10.5, 11.0, 5.0), 1.5, 1.5);  // tab
    // Half-pixel coordinates put the 1-pixel antialiased edges on pixel centres, keeping them
    // sharp.
    p.drawRect(QRectF(19.5, 13.5, 26.0, 19.0));                  // back
    // A sheet sticking out of the folder.
    p.setPen(QPen(QColor(110, 110, 110), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(23.5, 11.5, 18.0, 14.0));
    p.setPen(QPen(QColor(170, 170, 170), 1.0));
    for (double y = 15.5; y < 25.0; y += 3.0) {
        p.drawLine(QPointF(26.0, y), QPointF(39.0, y));
    }
    // Front flap.
    p.setPen(QPen(edge, 1.0));
    // The flap covers the sheet from y 19.5 down, so of its lines at 15.5, 18.5, 21.5 and 24.5
    // only the first two show.
    p.setBrush(QColor(245, 205, 90));
    p.drawRect(QRectF(19.5, 19.5, 26.0, 13.0));
}

void DrawMagnifier(QPainter& p, const QPointF& centre) {
    const double lens = 7.0;
    const QPointF handleFrom = centre + QPointF(lens * 0.72, lens * 0.72);
    const QPointF handleTo = centre + QPointF(lens * 1.55, lens * 1.55);
    p.setPen(QPen(QColor(110, 60, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first so the lens hides its inner end, about 7.1 pixels from the centre.
    p.drawLine(handleFrom, handleTo);
    p.setPen(QPen(QColor(60, 60, 60), 2.0));
    p.setBrush(QColor(185, 225, 255, 150));
    p.drawEllipse(centre, lens, lens);
    // Glint on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: 100 to 160 degrees, the lens's upper left.
    p.drawArc(QRectF(centre.x() - 4.5, centre.y() - 4.5, 9.0, 9.0), 100 * 16, 60 * 16);
}

}  // namespace

QImage DrawBusyFrame(int frame) {
    if (frame < 1 || frame > kBusyFrameCount) {
        return QImage();
    }
    QImage img(kBusyFrameSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawFolder(p);
    // One turn of an ellipse round the folder over the sixteen frames,
    // clockwise from the left.
    const double angle = M_PI + 2.0 * M_PI * (frame - 1) / kBusyFrameCount;
    // Frame 1 gives angle pi, centre (14, 18) at the left; frame 5 gives (31, 9) at the top; frame
    // 9 gives (48, 18) at the right.
    const QPointF centre(31.0 + 17.0 * qCos(angle), 18.0 + 9.0 * qSin(angle));
    DrawMagnifier(p, centre);
    return img;
}

}  // namespace tandemo
