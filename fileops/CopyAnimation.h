#pragma once

#include <QImage>
#include <QSize>

namespace tandemo {

// The two animations of the progress window, drawn by the program: set 1 a
// sheet flying from one folder to another (copy and move), set 0 a sheet
// falling into the trash (delete). Sixteen frames each, numbered from 1.
constexpr int kCopyFrameCount = 16;
constexpr QSize kCopyFrameSize(96, 48);

// Frame `frame` (1 to 16) of animation `set` (0 or 1); a null image out of range.
QImage DrawCopyFrame(int set, int frame);

}  // namespace tandemo
