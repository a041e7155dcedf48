#include "tools/ToolsRun.h"

#include "common/Yield.h"
#include "common/GridModel.h"

namespace tandemo {

int EntryRowCount(const GridModel& grid) {
    return grid.RowData(0);
}

QString RowPath(const GridModel& grid, int row) {
    const GridRow* r = grid.RowAt(row);
    return r ? r->text[colFolder] + r->text[colName] : QString();
}

bool RowPacer::StopBefore(int row) {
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
