#pragma once

#include <QString>
#include <functional>

#include "panes/ColumnSort.h"

namespace tandemo {

class GridModel;
class IClock;

// What a compared file tells about itself when an option needs it.
struct ComparedFile {
    qint64 length = 0;
    qint64 mtime = 0;  // last modification, whole seconds since the epoch
};

// The options of a comparison, read from the tools frame.
struct CompareOptions {
    bool duplicates = false;  // "Doublons": duplicates inside the top list alone
    bool sameDate = false;    // "Date-heure": also the same modification time, to the second
    bool sameSize = false;    // "Taille": also the same length
};

// What the comparison reaches outside the grids. `sort` carries the seams and
// the top pane's busy switch, status label and progress bar, which the sorts
// use too; its paint member is not used (see paintVisibleRowIcons). Any member
// may be left empty; it is then skipped.
struct CompareContext {
    explicit CompareContext(IClock& clock) : clock(clock) {}

    IClock& clock;
    SortContext sort;
    bool* stopRequested = nullptr;  // read during the run, cleared at its end
    std::function<void()> hideProgress;
    // Forced repaint of the visible rows of a grid: 0 top, 1 bottom.
    std::function<void(int grid)> paintVisibleRowIcons;
    // The end of a run, per grid (0 top, 1 bottom): its checked rows and the
    // text of its status panel 4.
    std::function<void(int grid, int checked, const QString& countText)> showCount;
    // The end text of the top pane's status panel 2.
    std::function<void(const QString& endText)> showEnd;
    // Reads a file's length and modification time; false when it cannot.
    // Left empty, the file system is asked.
    std::function<bool(const QString& path, ComparedFile& out)> statFile;
};

// How a run ended.
struct CompareOutcome {
    int matches = 0;       // pairs (or duplicates) marked
    bool stopped = false;  // the user stopped it
    double seconds = 0;    // its duration
};

// Compares the top grid's names with the bottom grid's (or, for duplicates,
// each top row with the next one) after sorting the grids by name, and marks
// every matching row checked and found; earlier marks are cleared first. Names
// are equal when the column sort's order holds them equal, so the walk over
// the sorted lists meets every pair. Ends with the repaint, the counts and the
// end text, the stop request cleared and the panes ready.
CompareOutcome CompareLists(GridModel& top, GridModel& bottom, const CompareOptions& options,
                            const CompareContext& ctx);

// " fichier(s) identique(s) " after the count.
QString CompareCountText(int matches);

}  // namespace tandemo
