/*
 * Paints one body cell of the file grid from the GridModel rather than from the Qt model's roles.
 * The view's index row is shifted by one because grid row 0 is the header, which is drawn
 * elsewhere. Each cell gets its background, then a picture in the state and icon columns through
 * the lookup the owning pane installs, then its text. The current cell also gets a dotted frame
 * while the widget has focus. Only sizeHint reads the Qt display role.
 */
#include "panes/GridDelegate.h"

#include <QPainter>
#include <QWidget>

#include "common/GridModel.h"

namespace tandemo {

namespace {

constexpr int kTextMarginPx = 2;

}  // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent)
    : QAbstractItemDelegate(parent), m_model(model) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const int row = index.row() + 1;  // grid row: row 0 is the header
    const int col = index.column();
    const GridRow* cells = m_model ? m_model->RowAt(row) : nullptr;
    // A row the model lacks, or a column outside kGridColumns, paints nothing at all, not even a
    // background.
    if (!cells || col < 0 || col >= kGridColumns) {
        return;
    }
    const GridModel::Colors& colors = m_model->GridColors();
    const bool selected = m_model->IsSelected(row, col);
    const QRect rect = option.rect;

    painter->save();
    // The clip keeps long text and wide pictures inside this cell.
    painter->setClipRect(rect);
    painter->fillRect(rect, QColor::fromRgb(selected ? colors.selectionBack : colors.cellBack));

    // The trailing empty row names no item: it shows no pictures.
    const bool trailing = row == m_model->Rows() - 1;
    if ((col == colState || col == colIcon) && !trailing) {
        const qint32 id = col == colState ? cells->statePicture : cells->iconPicture;
        if (id != kNoPicture && m_lookup) {
            // The lookup is only reached with a real id and an installed function; a null pixmap
            // it returns is simply not drawn.
            const QPixmap picture = m_lookup(row, col, id);
            if (!picture.isNull()) {
                painter->drawPixmap(rect.topLeft(), picture);
            }
        }
    }

    const QString& text = cells->text[static_cast<size_t>(col)];
    if (!text.isEmpty()) {
        painter->setFont(option.font);
        painter->setPen(
            QColor::fromRgb(selected ? colors.selectionText : m_model->CellForeColor(row, col)));
        // The text area is inset by kTextMarginPx on the left and 1 px on the right.
        painter->drawText(rect.adjusted(kTextMarginPx, 0, -1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    // The current cell carries a dotted frame while the grid has the focus.
    if (row == m_model->Row() && col == m_model->Col() && option.widget &&
        option.widget->hasFocus()) {
        QPen pen(QColor::fromRgb(selected ? colors.selectionText : colors.text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The frame is shrunk by one pixel on the right and bottom so its far edges fall inside
        // the clipped rectangle.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // The width is the text's advance plus the margin on both sides, e.g. a 60 px name gives 64
    // px; the height is one font line.
    return QSize(option.fontMetrics.horizontalAdvance(text) + 2 * kTextMarginPx,
                 option.fontMetrics.height());
}

}  // namespace tandemo
