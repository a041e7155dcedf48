#pragma once

#include <QString>
#include <functional>

namespace tandemo {

class GridModel;
class IClock;
class IYield;

// What a run of the find or the replace needs from around it: the yield, the
// clock, the Stop flag and the progress bar. Every fifth row the run moves
// the bar to the row, yields and reads the flag.
struct ToolsRunHooks {
    explicit ToolsRunHooks(IClock& clock) : clock(clock) {}

    IClock& clock;
    IYield* yield = nullptr;
    const bool* stopRequested = nullptr;
    std::function<void(int)> setProgress;
};

// Rows of the run's grid: RowCount entry rows, kept in row 0's value.
int EntryRowCount(const GridModel& grid);

// The row pacing of both runs: counts rows and, at every fifth, moves the
// bar, yields and tells whether Stop was pressed.
class RowPacer {
public:
    explicit RowPacer(const ToolsRunHooks& hooks) : m_hooks(hooks) {}
    // True when the run must leave its row loop before `row`.
    bool StopBefore(int row);

private:
    const ToolsRunHooks& m_hooks;
    int m_counter = 0;
};

}  // namespace tandemo
