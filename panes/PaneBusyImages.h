#pragma once

#include <QImage>
#include <QSize>

namespace tandemo {

// Frames of the busy animation shown while a job runs.
constexpr int kBusyFrameCount = 16;
constexpr QSize kBusyFrameSize(65, 41);

// Frame `frame` (1 to 16) of the busy animation: a magnifying glass that
// travels once round a folder over the sixteen frames. A null image for any
// other number.
QImage DrawBusyFrame(int frame);

}  // namespace tandemo
