#pragma once

#include <QImage>

namespace tandemo {

// Side of a state picture of the grid, in pixels.
constexpr int kStatePictureSide = 17;

// Draws state picture `pictureNumber` (1 to 65, numbered as StatePictureNumber
// gives them) as an opaque 17 x 17 image; a null image for any other number.
//
// The look: a white square with a frame one pixel in from the edge, black, or
// grey for a hidden row; a read-only row has a red frame two pixels wide that
// reaches the edge, pale red when also hidden. A system row carries a blue "S",
// a checked row a check mark over it (grey when hidden). A found row has the
// same marks over a sea-green gradient, blue for a replaced file. Hidden rows
// draw everything paler. Picture 1, and codes 8 to 15 of a row not found, are
// all white.
QImage DrawStatePicture(int pictureNumber);

}  // namespace tandemo
