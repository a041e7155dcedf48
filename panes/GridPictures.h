#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace tandemo {

class GridView;
class PanePair;
class SmallIconList;

// Rows painted at most per call, from the grid's top row.
constexpr int kMaxPaintedRows = 36;
// Side of the drawing surface of the icon pictures, in pixels.
constexpr int kIconSurfaceSide = 27;

// Picture ids of the icon column: the icon's index in the small-icon list,
// doubled, plus 1 when the shortcut arrow is drawn over it.
inline qint32 IconPictureId(int iconIndex, bool shortcutArrow) {
    return iconIndex * 2 + (shortcutArrow ? 1 : 0);
}
inline int IconIndexOfPictureId(qint32 id) {
    return id / 2;
}
inline bool PictureIdHasArrow(qint32 id) {
    return (id & 1) != 0;
}

// Whether a name's extension (from its last ".") is exactly ".lnk"; the case
// counts: "RACCOURCI.LNK" gets no arrow.
bool HasShortcutExtension(const QString& name);

// Paints the pictures of the grid's visible rows, at most 36 from the top row,
// stopping at the first row that is not visible: the small icon of the row's
// path (with the shortcut arrow for ".lnk") in colIcon and the state picture
// in colState; each painted row gets rdPainted. Without `force`, rows already
// painted are skipped. An empty list paints nothing. Afterwards the current
// row and selection corner row are those from before, and the selection spans
// columns 2 to 6.
void PaintVisibleRowIcons(GridView& grid, bool force);

// The index of the item's icon in the small-icon list; 0 when the item does
// not exist (a vanished file). Only the entry's type and name are looked at,
// never its content.
int GetShellIconIndex(const QString& path, quint32 flags);
// Draws the small icon of `path` from `list` at (0, 0) of `surface`.
void DrawShellIcon(SmallIconList* list, const QString& path, QImage& surface);

// The picture of an icon-column id: the icon drawn at the top-left corner of
// a white 27 x 27 surface, with the shortcut arrow when the id carries it.
// Pictures are kept once drawn.
QPixmap IconCellPicture(qint32 pictureId);

// Installs the picture lookup of a pane's grid: colState ids are numbers of
// the state pictures, colIcon ids icon-column ids, and header ids numbers of
// the sort arrows. The pictures are those of `pair`, read at each lookup.
void InstallGridPictureLookup(GridView& grid, const PanePair& pair);

// Header colour of the grid of pane `pane` (0 top, any other value bottom):
// cyan (0, 255, 255) when focused, light grey (205, 205, 205) otherwise.
void ShowGridFocus(PanePair& pair, int pane, bool focused);

// Moves the grid's top row by `delta`, `times` times; a step the grid refuses
// is skipped. Newly visible rows are painted by the grid's scroll handler.
void ScrollGridRows(int delta, int times, GridView& grid);

}  // namespace tandemo
