#pragma once

#include <QAbstractItemDelegate>
#include <QPixmap>
#include <functional>

namespace tandemo {

class GridModel;

// Turns a cell's picture id into the picture to draw. The grid does not know
// what an id means: the pane that owns the pictures installs the lookup.
// Arguments: grid row (0 = header), column, picture id (never kNoPicture).
using GridPictureLookup = std::function<QPixmap(int row, int col, qint32 pictureId)>;

// Paints the cells of the file grid from the GridModel: background, the
// pictures of the two picture columns, the text in the cell's own colour, and
// the selection block between the current cell and the selection corner.
class GridDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel* model, QObject* parent = nullptr);

    void SetPictureLookup(GridPictureLookup lookup) { m_lookup = std::move(lookup); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GridModel* m_model;
    GridPictureLookup m_lookup;
};

}  // namespace tandemo
