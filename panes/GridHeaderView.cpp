/*
 * Draws the grid's header row from row 0 of the GridModel instead of the header's own model data.
 * The height is fixed at the pixel value given to the constructor. Each section gets the model's
 * header background, an optional picture vertically centred at its left, the header text, and a
 * right and bottom line in kHeaderLineColor.
 */
#include "panes/GridHeaderView.h"

#include <QPainter>

#include "common/GridModel.h"

namespace tandemo {

namespace {

constexpr int kTextMarginPx = 2;
constexpr QRgb kHeaderLineColor = 0x808080;

}  // namespace

GridHeaderView::GridHeaderView(GridModel* model, int heightPx, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model), m_heightPx(heightPx) {}

QSize GridHeaderView::sizeHint() const {
    // Only the height is fixed; the width stays what QHeaderView computes.
    return QSize(QHeaderView::sizeHint().width(), m_heightPx);
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const GridRow* header = m_model ? m_model->RowAt(0) : nullptr;
    // Sections beyond the grid's columns, or with an empty rectangle, are left unpainted.
    if (!header || logicalIndex < 0 || logicalIndex >= kGridColumns || !rect.isValid()) {
        return;
    }
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, QColor::fromRgb(m_model->GridColors().headerBack));

    // Drawing is skipped when the id is kNoPicture or no lookup has been installed.
    const qint32 id = m_model->CellPicture(0, logicalIndex);
    if (id != kNoPicture && m_lookup) {
        const QPixmap picture = m_lookup(0, logicalIndex, id);
        if (!picture.isNull()) {
            // Vertical centring: a 16 px picture in a 22 px section lands 3 px below the top.
            const int y = rect.top() + (rect.height() - picture.height()) / 2;
            painter->drawPixmap(rect.left() + 1, y, picture);
        }
    }

    const QString& text = header->text[static_cast<size_t>(logicalIndex)];
    if (!text.isEmpty()) {
        // The header keeps the usual button text colour unless the cell has its own.
        QColor color = palette().color(QPalette::ButtonText);
        if (header->foreColors &&
            (*header->foreColors)[static_cast<size_t>(logicalIndex)] != kGridDefaultColor) {
            color = QColor::fromRgb(m_model->CellForeColor(0, logicalIndex));
        }
        painter->setPen(color);
        painter->drawText(rect.adjusted(kTextMarginPx, 0, -1, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    painter->setPen(QColor::fromRgb(kHeaderLineColor));
    // Only the right and bottom edges are drawn: one section's right line is the next section's
    // left edge, so each border is drawn once.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

}  // namespace tandemo
