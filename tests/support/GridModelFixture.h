#pragma once
// Grids shared by the headless tests of the file grid's data model.
#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include "common/GridModel.h"

namespace tandemo::test {

// Fills grid rows 1.. with a name "n<row>" and the value row * 10 + 1.
inline void FillRows(GridModel& m, int rows) {
    m.SetRows(rows);
    for (int r = 1; r < rows; ++r) {
        m.SetTextMatrix(r, colName, QStringLiteral("n%1").arg(r));
        m.SetTextMatrix(r, colSize, QString::number(r * 100));
        m.SetRowData(r, r * 10 + 1);
    }
}

// Everything a write may change, to compare before and after a refused write.
inline QStringList Snapshot(const GridModel& m) {
    QStringList s;
    s << QString::number(m.Rows());
    for (int r = 0; r < m.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < kGridColumns; ++c) {
            cells << m.TextMatrix(r, c) << QString::number(m.CellPicture(r, c))
                  << QString::number(m.CellForeColor(r, c));
        }
        s << cells.join(QLatin1Char('|')) + QLatin1Char('#') + QString::number(m.RowData(r));
    }
    for (int c = 0; c < kGridColumns; ++c) {
        s << QString::number(m.ColWidth(c));
    }
    s << QStringLiteral("%1,%2,%3,%4").arg(m.Row()).arg(m.Col()).arg(m.RowSel()).arg(m.ColSel());
    return s;
}

}  // namespace tandemo::test
