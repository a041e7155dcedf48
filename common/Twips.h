#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace tandemo {

// Geometry of the windows is given in twips: 15 twips a logical pixel.
constexpr int kTwipsPerPixel = 15;

inline int TwipsToPx(int twips) {
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}
inline int PxToTwips(int px) {
    return px * kTwipsPerPixel;
}

// Places a control in twips. A negative width or height is refused and the
// control keeps its previous geometry (a very small pane asks for such sizes).
inline void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    if (!w || width < 0 || height < 0) {
        return;
    }
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

// Changes one coordinate of a control, in twips; negative sizes are refused.
inline void SetLeftTwips(QWidget* w, int left) {
    if (w)
        w->move(TwipsToPx(left), w->y());
}
inline void SetTopTwips(QWidget* w, int top) {
    if (w)
        w->move(w->x(), TwipsToPx(top));
}
inline void SetWidthTwips(QWidget* w, int width) {
    if (w && width >= 0)
        w->resize(TwipsToPx(width), w->height());
}
inline void SetHeightTwips(QWidget* w, int height) {
    if (w && height >= 0)
        w->resize(w->width(), TwipsToPx(height));
}

}  // namespace tandemo
