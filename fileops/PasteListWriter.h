#pragma once

#include <QString>

#include "fileops/PasteList.h"

namespace tandemo {

class GridModel;

// Rewrites the paste list from rows `first` to `last` of a pane's grid (in
// either order, walked upwards from the smaller), for `action`. `folder` is the
// pane's folder (its path box); "/" is appended when missing and it becomes the
// source folder. A row is listed when it is checked (or `onlyChecked` is
// false), has a name, and its folder cell lies in `folder` (exact comparison:
// the folder ends with "/", so the match stops at a separator); its entry is its
// path relative to `folder`. The size cells of the listed rows add up to the
// list's total; a cell that is not a number adds nothing. A 0 at either end
// writes nothing and returns false; otherwise the list is rewritten whole
// (whatever it held) and true is returned.
bool FillPasteList(PasteList& list, PasteAction action, int first, int last, const GridModel& grid,
                   bool onlyChecked, const QString& folder);

}  // namespace tandemo
