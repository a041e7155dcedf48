/*
 * Turns mouse and key events of a pane's GridView into pane actions. The constructor, parented to
 * the pane, connects the view's click, double-click, key-up and mouse signals to the handlers.
 * Most handlers first ask the PanePair whether a command may start, so a busy pane ignores that
 * input. Keys are mapped by KeyTableCommand to a GridKeyCommand, and most commands trigger the
 * matching grid-menu action, so keys and menu share one path and its enabled state. A header click
 * sorts a column as a job; opening a row either lists a folder into this pane or passes a file to
 * the opener service.
 */
#include "panes/GridInput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "common/GridModel.h"
#include "common/Launcher.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "common/Twips.h"
#include "panes/ColumnSort.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/PaneNavigation.h"
#include "panes/PanePair.h"
#include "panes/PanesState.h"
#include "panes/RowChecks.h"
#include "panes/ToolsFrame.h"

namespace tandemo {

// A stateless mapping. Return and Enter both open. C checks without Ctrl and copies with it, while
// A, V and X do nothing without Ctrl. D, I, Delete, F2 and F5 ignore Ctrl.
GridKeyCommand KeyTableCommand(int key, bool ctrl) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return GridKeyCommand::Open;
        case Qt::Key_Delete:
            return GridKeyCommand::DeleteSelection;
        case Qt::Key_A:
            return ctrl ? GridKeyCommand::SelectAll : GridKeyCommand::None;
        case Qt::Key_C:
            return ctrl ? GridKeyCommand::CopySelection : GridKeyCommand::Check;
        case Qt::Key_D:
            return GridKeyCommand::Uncheck;
        case Qt::Key_I:
            return GridKeyCommand::InvertChecks;
        case Qt::Key_V:
            return ctrl ? GridKeyCommand::Paste : GridKeyCommand::None;
        case Qt::Key_X:
            return ctrl ? GridKeyCommand::CutSelection : GridKeyCommand::None;
        case Qt::Key_F2:
            return GridKeyCommand::Rename;
        case Qt::Key_F5:
            return GridKeyCommand::Refresh;
        default:
            return GridKeyCommand::None;
    }
}

namespace {

// Entry rows of the grid: RowCount, kept in row 0's value.
int RowCount(const GridModel& grid) {
    // Row 0 is the header, so its row data is free to hold the count. With 3 entries, rows 1 to 3
    // are items and row 4 is the trailing empty one.
    return grid.RowData(0);
}

}  // namespace

// The pane's MSHFlexGrid must already exist here, since its signals are connected at once.
GridInput::GridInput(FilePane& pane) : QObject(&pane), m_pane(pane) {
    GridView* grid = pane.MSHFlexGrid;
    connect(grid, &GridView::Click, this, &GridInput::MSHFlexGrid_Click);
    connect(grid, &GridView::DblClick, this, &GridInput::MSHFlexGrid_DblClick);
    connect(grid, &GridView::KeyUp, this, &GridInput::MSHFlexGrid_KeyUp);
    connect(grid, &GridView::MouseDown, this, &GridInput::MSHFlexGrid_MouseDown);
    connect(grid, &GridView::MouseUp, this, &GridInput::MSHFlexGrid_MouseUp);
}

// --- Mouse ---

void GridInput::MSHFlexGrid_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    // A busy pane opens no menu and starts no drag.
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    const bool filled = !GridListIsEmpty(m_pane.Grid());
    // The content entries of the menu follow whether the list has rows, and are set before the
    // right-click menu can open.
    m_pane.Menu().SetContentMenusEnabled(filled);
    if (button == Qt::RightButton) {
        GridView* grid = m_pane.MSHFlexGrid;
        // The coordinates arrive in twips and are turned into widget pixels for mapToGlobal;
        // integer division drops any fraction.
        const QPoint at(x / kTwipsPerPixel, y / kTwipsPerPixel);
        // exec blocks until the menu closes, and a right click never starts the drag timer.
        m_pane.MenuGrid->exec(grid->mapToGlobal(at));
        return;
    }
    if (filled) {
        // A left press on a filled list starts the drag timer, and MouseUp stops it again, so the
        // timer can only fire while the button stays down.
        m_pane.TimerDrag->start();
    } else {
        m_pane.TimerDrag->stop();
    }
}

void GridInput::MSHFlexGrid_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    m_pane.TimerDrag->stop();
    m_pane.timerDragMove->stop();
    const GridModel& grid = m_pane.Grid();
    // Both ends of the selection are recorded on every release, whether or not a drag took place.
    m_pane.SavedRow = grid.Row();
    m_pane.SavedRowSel = grid.RowSel();
}

void GridInput::MSHFlexGrid_Click() {
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    GridView* view = m_pane.MSHFlexGrid;
    // MouseRow 0 is the header, so a click there sorts by MouseCol instead of selecting.
    if (view->MouseRow() == 0) {
        HeaderClick(view->MouseCol());
        return;
    }
    // The trailing empty row never stays in the selection.
    GridModel& grid = m_pane.Grid();
    const int rowCount = RowCount(grid);
    // Both ends are clamped to the last entry: with 10 entries, a click on the empty row 11 leaves
    // Row and RowSel at 10. With no entries both end at 0.
    if (grid.Row() > rowCount) {
        grid.SetRow(rowCount);
    }
    if (grid.RowSel() > rowCount) {
        grid.SetRowSel(rowCount);
    }
    m_pane.SavedRow = grid.Row();
    m_pane.SavedRowSel = grid.RowSel();
    if (PaneGridPictures* pictures = m_pane.GridPictures()) {
        pictures->ShowSelectionStatus();
    }
}

void GridInput::HeaderClick(int column) {
    PanePair& pair = m_pane.Pair();
    // A sort needs the Job permission, not only Any.
    if (!pair.MayStart(PanePair::Command::Job)) {
        return;
    }
    FilePane* bottom = pair.frmBottom2();
    GridModel& grid = m_pane.Grid();
    // The main window waits for a sort before it closes (it asks it to stop).
    pair.JobStarted();
    // Trier's result is read as whether the sort was stopped.
    const bool stopped = Trier(grid, column, false, MakeSortContext());
    // After a stopped sort the bottom pane keeps its row and saved selection;
    // the top pane always goes back to the first row.
    if (!stopped || m_pane.IsTop()) {
        // Both ends of the selection go to the first entry, while SavedRowSel is set to 0.
        grid.SetRow(1);
        grid.SetRowSel(1);
        m_pane.SavedRow = 1;
        m_pane.SavedRowSel = 0;
        if (PaneGridPictures* pictures = m_pane.GridPictures()) {
            pictures->PaintVisibleRowIcons(false);
        }
    }
    // The sort only reads the stop request; it ends with the sort.
    if (bottom) {
        // The stop flag lives on the bottom pane and is shared by both panes' jobs. Clearing it
        // here keeps a Stop press made during this sort from stopping the next job.
        bottom->StopRequested = false;
    }
    pair.JobEnded();
}

SortContext GridInput::MakeSortContext() {
    PanePair& pair = m_pane.Pair();
    FilePane* top = pair.frmTop();
    FilePane* bottom = pair.frmBottom2();
    const Services& services = pair.services();
    // The callbacks capture raw pointers to the pair, the top pane's widgets and this pane, so the
    // context is only usable while those exist.
    SortContext ctx;
    ctx.questions = &services.questions;
    ctx.yield = &services.yield;
    // Without a bottom pane the sort gets a null stop flag.
    ctx.stopRequested = bottom ? &bottom->StopRequested : nullptr;
    PanePair* pairPtr = &pair;
    ctx.setPanesEnabled = [pairPtr](bool enable) { pairPtr->SetPanesEnabled(enable, 1); };
    if (top) {
        QProgressBar* bar = top->VokProgressBar1;
        ctx.setProgress = [bar](int value, int maximum) {
            // A negative maximum is clamped to 0, which gives an empty range.
            bar->setRange(0, std::max(0, maximum));
            bar->setValue(value);
        };
        ctx.setProgressValue = [bar](int value) { bar->setValue(value); };
        // Progress and status go to the top pane's widgets whichever pane sorts. The status
        // callback exists only when the top pane has its tools frame.
        if (top->FrameReplace) {
            QLabel* label = top->FrameReplace->labMessage;
            ctx.setStatus = [label](const QString& text) { label->setText(text); };
        }
    }
    FilePane* pane = &m_pane;
    ctx.paintVisibleRowIcons = [pane] {
        // GridPictures is read when the callback runs, not when the context is built.
        if (PaneGridPictures* pictures = pane->GridPictures()) {
            pictures->PaintVisibleRowIcons(true);
        }
    };
    return ctx;
}

void GridInput::MSHFlexGrid_DblClick() {
    // On the header the pointer names no item: the current row is not the
    // one the user pointed at.
    if (m_pane.MSHFlexGrid->MouseRow() == 0) {
        return;
    }
    OpenCurrentRow();
}

void GridInput::OpenCurrentRow() {
    PanePair& pair = m_pane.Pair();
    if (!pair.MayStart(PanePair::Command::Any)) {
        return;
    }
    const GridModel& grid = m_pane.Grid();
    const int r = grid.Row();
    // The header and the trailing empty row name no item.
    if (r < 1 || r > RowCount(grid)) {
        return;
    }
    const QString path = RowPath(grid, r);
    // A row counts as a folder when its attribute text starts with 'D'. Folders are listed into
    // this pane; any other path goes to the opener service.
    if (grid.TextMatrix(r, colAttr).startsWith(QLatin1Char('D'))) {
        // Listing a folder is a job, so it also needs the Job permission beyond the Any checked
        // above.
        if (!pair.MayStart(PanePair::Command::Job)) {
            return;
        }
        // Rechercher lists the folder named in the path box, so the box is set before it is
        // called.
        m_pane.TxtPath->setText(path);
        m_pane.Navigation().AddPathToHistory();
        m_pane.Rechercher();
        return;
    }
    pair.services().opener.Open(path);
}

// --- Keys ---

void GridInput::MSHFlexGrid_KeyUp(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl is the only modifier passed on; Shift and Alt make no difference.
    RunKeyCommand(KeyTableCommand(key, modifiers.testFlag(Qt::ControlModifier)));
}

void GridInput::RunKeyCommand(GridKeyCommand command) {
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    // Each key chooses its entry of the grid menu, as a click on it would
    // (a disabled entry does nothing).
    const GridMenu& menu = m_pane.Menu();
    QAction* entry = nullptr;
    switch (command) {
        case GridKeyCommand::None:
            break;
        case GridKeyCommand::Open:
            // Open is the only command that does not go through a menu entry.
            OpenCurrentRow();
            break;
        case GridKeyCommand::DeleteSelection:
            entry = menu.menuSelDel;
            break;
        case GridKeyCommand::SelectAll:
            entry = menu.menuSelectAll;
            break;
        case GridKeyCommand::Check:
            entry = menu.menuChk;
            break;
        case GridKeyCommand::CopySelection:
            entry = menu.menuSelCopy;
            break;
        case GridKeyCommand::Uncheck:
            entry = menu.menuUnChk;
            break;
        case GridKeyCommand::InvertChecks:
            entry = menu.menuInverseChk;
            break;
        case GridKeyCommand::Paste:
            entry = menu.menuPaste;
            break;
        case GridKeyCommand::CutSelection:
            entry = menu.menuSelCut;
            break;
        case GridKeyCommand::Rename:
            entry = menu.menuRename;
            break;
        case GridKeyCommand::Refresh:
            entry = menu.menuRefresh;
            break;
    }
    // None and Open leave entry null, so no menu action is triggered for them.
    if (entry) {
        entry->trigger();
    }
}

}  // namespace tandemo
