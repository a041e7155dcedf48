#pragma once

#include <QHeaderView>
#include <QPoint>

#include "common/GridModel.h"
#include "panes/GridView.h"

namespace tandemo::test {

// The centre of a cell of the grid (`row` counts from 1 under the header
// row), in its viewport's coordinates.
inline QPoint CellCenter(GridView* v, int row, int col = colName) {
    return QPoint(v->columnViewportPosition(col) + v->columnWidth(col) / 2,
                  v->rowViewportPosition(row - 1) + v->rowHeight(row - 1) / 2);
}

// The centre of a column's header section, in the header's coordinates.
inline QPoint HeaderCenter(GridView* v, int col) {
    QHeaderView* h = v->horizontalHeader();
    return QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
}

}  // namespace tandemo::test
