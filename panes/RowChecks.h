#pragma once

#include <QString>
#include <QtGlobal>

namespace tandemo {

class GridModel;

// Modes of SetRowChecks.
enum RowCheckMode : quint8 {
    kUncheckRows = 0,
    kCheckRows = 1,
    kInvertRowChecks = 2,
};

// Whether the grid holds no entry: the name cell of row 1 is empty or holds
// nothing but spaces. (A real entry always has a name.)
bool GridListIsEmpty(const GridModel& grid);

// Checks, unchecks or inverts rows: every entry row (1 to RowCount) when
// `all`, else the rows of the grid's current selection (current row to
// selection corner, in either direction), limited to the entry rows. `count`
// (the pane's number of checked rows) is adjusted by the change, not
// recounted. Every changed row loses its painted flag so that the next paint
// draws its new state picture. Folder rows are checked like files. An empty
// list, or a mode other than 0, 1 or 2, changes nothing.
void SetRowChecks(quint8 mode, bool all, int& count, GridModel& grid);

// The total of the size cells of rows `first` to `last` (only the checked
// ones when `checkedOnly`) as a size text. "? octets" when a row of the range
// is missing or its size cell is not a number (the header, the trailing empty
// row); an empty range (first > last) gives the size text of 0.
QString SumRowSizes(int first, int last, const GridModel& grid, bool checkedOnly);

// When `doIt`: current cell (1, 2), selection corner (RowCount, 2).
void SelectAllRows(GridModel& grid, bool doIt);

}  // namespace tandemo
