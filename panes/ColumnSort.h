#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "panes/SortCollation.h"  // the order the sort uses, shared with the compare

namespace tandemo {

class GridModel;
class IQuestions;
class IYield;

// Picture ids of the sort arrows in a header cell, as the pane's picture lookup
// reads them: the arrow of direction code d (1 ascending, 2 descending, 3 none)
// is picture d + 2.
enum SortPicture : qint32 {
    kSortPictureUp = 3,     // a triangle pointing up: ascending
    kSortPictureDown = 4,   // a triangle pointing down: descending
    kSortPictureBlank = 5,  // no arrow
};

// Direction codes of a sort, and the "no arrow" mode of applicImageTri.
enum SortMode : quint8 { kSortAscending = 1, kSortDescending = 2, kSortNoArrow = 3 };

// What the sort reaches outside the grid: the user, the event loop, the stop
// flag and the top pane's busy state, status label and progress bar. Any
// member may be left empty; it is then skipped.
struct SortContext {
    IQuestions* questions = nullptr;
    IYield* yield = nullptr;
    const bool* stopRequested = nullptr;               // read only: the sort never clears it
    std::function<void(bool enable)> setPanesEnabled;  // busy switch with the progress bar
    std::function<void(int value, int maximum)> setProgress;
    std::function<void(int value)> setProgressValue;
    std::function<void(const QString& text)> setStatus;  // the status label
    std::function<void()> paintVisibleRowIcons;          // repaint, forced, of the sorted grid
};

// How one ordering run ended.
enum class SortOutcome { Sorted, Stopped, Failed };

// Sorts the entry rows of `grid` by `column` (0 to 6). A second sort of the same
// column goes the other way; another column, or `reset`, starts ascending and
// clears the previous column's arrow. The date column is ordered by its date
// keys. Returns true only when the user stopped the ordering: the grid then
// keeps its rows, no arrow is drawn and the direction is not toggled. A failed
// sort reports false, but it too draws no arrow and keeps the direction.
bool Trier(GridModel& grid, int column, bool reset, const SortContext& ctx);

// Orders the entry rows of `grid` by `column` in `direction` (stable: rows with
// equal keys keep their order) and writes them back; rows move whole (texts and
// per-row value, with rdPainted cleared), pictures stay with the position. The
// date column is ordered by its date keys, and a date cell not in the usual
// form shows its key turned back afterwards ("(??)" when it held no date).
// Shows its notice first; busy from two rows on. Called by Trier.
SortOutcome mshTrier(GridModel& grid, int column, quint8 direction, const SortContext& ctx);

// One progress step of a long job: counts `counter` up and, at its 1000th call,
// moves the progress bar to `value`, lets events run, starts the count again
// and answers whether a stop was requested. Otherwise answers false at once.
bool AffProgressBar(int value, int& counter, const SortContext& ctx);

// Sets (mode 1 up, 2 down) or clears (mode 3) the arrow of one header cell and
// respaces its text: four spaces before the text with an arrow, one without.
void applicImageTri(GridModel& grid, quint8 mode, int column, const SortContext& ctx);

}  // namespace tandemo
