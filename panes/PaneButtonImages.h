#pragma once

#include <QImage>
#include <QSize>

namespace tandemo {

// Pictures of the panes' buttons, header arrows and drag icons, drawn on a
// transparent ground.

constexpr QSize kSortArrowSize(13, 13);
constexpr QSize kHistoryPictureSize(17, 22);
constexpr QSize kDragIconSize(32, 32);
constexpr QSize kButtonPictureSize(16, 16);

// A transparent picture of the given size (the "no arrow" header picture).
QImage DrawBlankPicture(QSize size);

// The header arrow of a sorted column: a triangle pointing up (ascending) or
// down (descending).
QImage DrawSortArrow(bool ascending);

// The history button: a clock over a small triangle that points down while the
// history list is closed (a click opens it) and up while it is open.
QImage DrawHistoryPicture(bool open);

// The drag icons, by number:
//   1 no drop target, 2 one row, 3 several rows,
//   4 one row with Ctrl (copy), 5 several rows with Ctrl (copy).
// A null image for any other number.
QImage DrawDragIcon(int number);

// Path bar buttons: back (arrow to the left), forward (arrow to the right),
// parent folder (a folder with an arrow up), and the search help ("?").
enum class NavArrow { Previous, Next };
QImage DrawNavArrow(NavArrow direction);
QImage DrawParentFolderPicture();
QImage DrawHelpPicture();

}  // namespace tandemo
