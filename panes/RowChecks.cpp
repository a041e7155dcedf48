/*
 * Works on the entry rows of a file grid, rows 1 to the count held in row 0's row value.
 * SetRowChecks changes the check flag of a range and updates the caller's checked count by
 * arithmetic instead of recounting. SumRowSizes totals size cells into a size text. SelectAllRows
 * spans the selection over every entry row in the name column. SetRowChecks stops early on an
 * empty list, and SumRowSizes on a missing or unreadable row.
 */
#include "panes/RowChecks.h"

#include <algorithm>

#include "common/GridModel.h"
#include "common/TextFormat.h"

namespace tandemo {

namespace {

const QString kUnknownSize = QStringLiteral("? octets");

bool OnlySpaces(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// The number in a size cell. Cells hold plain digits, read here without the
// general conversion (a sum over a million rows stays quick); anything else
// goes through the general one.
bool ReadSize(const QString& text, double& size) {
    if (text.isEmpty() || text.size() > 15) {
        bool ok = false;
        size = text.toDouble(&ok);
        return ok;
    }
    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            bool ok = false;
            size = text.toDouble(&ok);
            return ok;
        }
        // Example: "407" builds 4, then 40, then 407.
        value = value * 10 + (c.unicode() - '0');
    }
    size = double(value);
    return true;
}

}  // namespace

bool GridListIsEmpty(const GridModel& grid) {
    const GridRow* first = grid.RowAt(1);
    return !first || OnlySpaces(first->text[colName]);
}

void SetRowChecks(quint8 mode, bool all, int& count, GridModel& grid) {
    if (GridListIsEmpty(grid)) {
        return;
    }
    const int rowCount = grid.RowData(0);
    int first = 1;
    int last = rowCount;
    if (!all) {
        first = std::min(grid.Row(), grid.RowSel());
        last = std::max(grid.Row(), grid.RowSel());
        // Only entry rows carry check marks: the header and the trailing empty
        // row never count as checked files.
        first = std::max(first, 1);
        last = std::min(last, rowCount);
    }
    // Also bounds last by the grid's real last row, in case the count in row 0 runs past it.
    last = std::min(last, grid.Rows() - 1);
    if (first > last) {
        return;
    }
    int checked = 0;
    for (int i = first; i <= last; ++i) {
        if (grid.RowData(i) & rdChecked) {
            ++checked;
        }
    }
    // Example: 5 rows with 2 checked. Inverting adds 5 - 2*2 = 1 to count: 3 rows become checked
    // and 2 become unchecked.
    const int n = last - first + 1;
    switch (mode) {
        case kUncheckRows:
            count -= checked;
            break;
        case kCheckRows:
            count += n - checked;
            break;
        case kInvertRowChecks:
            count += n - 2 * checked;
            break;
        // Returning before the loop leaves both count and the rows untouched for an unknown mode.
        default:
            return;
    }
    for (int i = first; i <= last; ++i) {
        qint32 value = grid.RowData(i);
        if (mode == kUncheckRows) {
            value &= ~(rdChecked | rdPainted);
        } else if (mode == kCheckRows) {
            value = (value | rdChecked) & ~rdPainted;
        } else {
            value = (value ^ rdChecked) & ~rdPainted;
        }
        grid.SetRowData(i, value);
    }
}

QString SumRowSizes(int first, int last, const GridModel& grid, bool checkedOnly) {
    double total = 0;
    for (int i = first; i <= last; ++i) {
        const GridRow* row = grid.RowAt(i);
        if (!row) {
            return kUnknownSize;
        }
        // An unchecked row is skipped before its size is read, so a non-numeric size cell only
        // makes the total unknown on a row that counts.
        if (checkedOnly && !(row->rowData & rdChecked)) {
            continue;
        }
        double size = 0;
        if (!ReadSize(row->text[colSize], size)) {
            return kUnknownSize;
        }
        total += size;
    }
    return FormatSize(total);
}

void SelectAllRows(GridModel& grid, bool doIt) {
    if (!doIt) {
        return;
    }
    grid.SetCol(colName);
    grid.SetColSel(colName);
    grid.SetRow(1);
    grid.SetRowSel(grid.RowData(0));
}

}  // namespace tandemo
