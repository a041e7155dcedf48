/*
 * Reads a run grid's entry row count and paces the row loop of a run.
 */
#include "tools/ToolsRun.h"

#include "common/GridModel.h"
#include "common/Yield.h"

namespace tandemo {

int EntryRowCount(const GridModel& grid) {
    return grid.RowData(0);
}

bool RowPacer::StopBefore(int row) {
    // Calls one to four return false; the fifth resets the count, then moves the bar, yields and
    // reads Stop.
    if (++m_counter < 5) {
        return false;
    }
    m_counter = 0;
    if (m_hooks.setProgress) {
        m_hooks.setProgress(row);
    }
    if (m_hooks.yield) {
        m_hooks.yield->Yield();
    }
    return m_hooks.stopRequested && *m_hooks.stopRequested;
}

}  // namespace tandemo
