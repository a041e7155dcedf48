/*
 * Turns each row of a pane's grid into cell pictures: the small icon of the row's path, encoded as
 * a picture id that also carries the shortcut-arrow bit, and a state picture number. The lookup
 * installed on the view turns ids back into pixmaps at each paint: sort arrows for the header and
 * state pictures from the pair's images, icons drawn once and then kept for the rest of the run.
 * It also sets the header colour that marks the focused grid and steps the grid's top row.
 */
#include "panes/GridPictures.h"
#include "common/FileNames.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QPainter>
#include <algorithm>

#include "common/GridModel.h"
#include "common/Paths.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PaneImages.h"
#include "panes/PanePair.h"
#include "panes/RowChecks.h"
#include "panes/StatePicture.h"
#include "shelltree/ShellConstants.h"
#include "shelltree/SmallIconList.h"

namespace tandemo {

namespace {

// Colours given in GridRgb form, as the model's Colors hold them.
constexpr GridRgb kFocusedHeader = 0x00FFFF;
constexpr GridRgb kUnfocusedHeader = 0xCDCDCD;

}  // namespace

// A name that is exactly ".lnk" also counts.
bool HasShortcutExtension(const QString& name) {
    // The extension runs from the last "." to the end of the name.
    return name.endsWith(QLatin1String(".lnk"), Qt::CaseSensitive);
}

int GetShellIconIndex(const QString& path, quint32 flags) {
    // A vanished item shows the first icon of the list.
    if (path.isEmpty() || !EntryExists(path)) {
        return 0;
    }
    // SHGFI_SMALLICON is always added to the flags, and a negative index from the list becomes 0.
    return std::max(0, GetSystemImageList()->GetIconIndex(path, flags | SHGFI_SMALLICON));
}

void DrawShellIcon(SmallIconList* list, const QString& path, QImage& surface) {
    // With no list or no surface nothing is drawn. A vanished path draws icon 0.
    if (!list || surface.isNull()) {
        return;
    }
    const QPixmap icon = list->Pixmap(GetShellIconIndex(path, SHGFI_SMALLICON));
    if (icon.isNull()) {
        return;
    }
    QPainter painter(&surface);
    painter.drawPixmap(0, 0, icon);
}

QPixmap IconCellPicture(qint32 pictureId) {
    // Icon indexes stay valid for the run, so a drawn picture stays right.
    static QHash<qint32, QPixmap> drawn;
    const auto it = drawn.constFind(pictureId);
    if (it != drawn.constEnd()) {
        return it.value();
    }
    // Negative ids and failed draws are never stored, so they are tried again at each lookup.
    if (pictureId < 0) {
        return QPixmap();
    }
    // For example, id 7 gives icon index 3, with the arrow.
    const QPixmap icon = GetSystemImageList()->Pixmap(IconIndexOfPictureId(pictureId));
    if (icon.isNull()) {
        return QPixmap();
    }
    QImage surface(kIconSurfaceSide, kIconSurfaceSide, QImage::Format_ARGB32);
    // The white fill shows through the icon's transparent parts.
    surface.fill(Qt::white);
    {
        QPainter painter(&surface);
        painter.drawPixmap(0, 0, icon);
    }
    if (PictureIdHasArrow(pictureId)) {
        DrawShortcutOverlay(surface);
    }
    QPixmap picture = QPixmap::fromImage(surface);
    drawn.insert(pictureId, picture);
    return picture;
}

void InstallGridPictureLookup(GridView& grid, const PanePair& pair) {
    // Only a pointer to the pair is kept, so the pair must outlive the grid's lookup. Missing
    // images give an empty picture.
    const PanePair* owner = &pair;
    grid.SetPictureLookup([owner](int row, int col, qint32 id) -> QPixmap {
        const PaneImages* images = owner->Images();
        // Row 0 is the header, where ids are sort-arrow numbers. Other cells outside colState and
        // colIcon have no picture.
        if (row == 0) {
            return images ? images->Picture(PaneImages::ImgListTri, id) : QPixmap();
        }
        if (col == colState) {
            return images ? images->Picture(PaneImages::imgListFileAttr, id) : QPixmap();
        }
        if (col == colIcon) {
            return IconCellPicture(id);
        }
        return QPixmap();
    });
}

void PaintVisibleRowIcons(GridView& grid, bool force) {
    GridModel* model = grid.Model();
    if (!model || GridListIsEmpty(*model)) {
        return;
    }
    const int first = grid.TopRow();
    // RowCount may still be the previous listing's while the rows are being
    // replaced (the view scrolls back during the reset): the trailing empty
    // row, the model's last, is never painted.
    const int last =
        std::min({first + kMaxPaintedRows - 1, int(model->RowData(0)), model->Rows() - 2});
    const int keptRow = model->Row();
    const int keptRowSel = model->RowSel();
    for (int i = first; i <= last; ++i) {
        // Visible rows are contiguous from the top row, so the first hidden row ends the run.
        if (!grid.RowIsVisible(i)) {
            break;
        }
        const GridRow* row = model->RowAt(i);
        if (!row) {
            break;
        }
        const qint32 value = row->rowData;
        if (!force && (value & rdPainted)) {
            continue;
        }
        const QString name = row->text[colName];
        const int icon = GetShellIconIndex(RowPath(*row), SHGFI_SMALLICON);
        // For example, icon 5 for "a.lnk" gives picture id 11.
        model->SetCellPicture(i, colIcon, IconPictureId(icon, HasShortcutExtension(name)));
        model->SetCellPicture(i, colState, StatePictureNumber(value));
        // OR-ing the bit keeps the row's other data bits.
        model->SetRowData(i, value | rdPainted);
    }
    // The selection always spans the text columns after a paint.
    model->SetRow(keptRow);
    model->SetRowSel(keptRowSel);
    model->SetCol(colName);
    model->SetColSel(colAttr);
}

void ShowGridFocus(PanePair& pair, int pane, bool focused) {
    // Any value other than kTopPane selects the bottom pane.
    FilePane* target = pair.Pane(pane == kTopPane ? kTopPane : kBottomPane);
    if (!target) {
        return;
    }
    GridModel& grid = target->Grid();
    // Only the header background changes; the other colours are written back as they were.
    GridModel::Colors colors = grid.GridColors();
    colors.headerBack = focused ? kFocusedHeader : kUnfocusedHeader;
    grid.SetGridColors(colors);
}

void ScrollGridRows(int delta, int times, GridView& grid) {
    // A count of zero or less does nothing. Each step reads the top row again, so a refused step
    // leaves the next step starting from the same row.
    for (int t = 0; t < times; ++t) {
        grid.SetTopRow(grid.TopRow() + delta);
    }
}

}  // namespace tandemo
