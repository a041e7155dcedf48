/*
 * Runs a drag of rows between the two panes' grids without the desktop's drag and drop.
 * TimerDrag_Timer starts it: it restores the saved selection, grabs the mouse on the grid's
 * viewport under an override cursor, starts `timerDragMove` and fills the paste list. While the
 * grab lasts, eventFilter records the pointer and modifiers, and each tick of TrackDragMove
 * hit-tests both grids and stores the tracked row per pane in the shared `gDropRow`. On release,
 * Released ends the grab and queues MshDrop on the object of the grid under the pointer, which
 * reads `gDropRow`, picks move or copy and runs the transfer.
 */
#include "fileops/PaneDragDrop.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>

#include "common/FileAttributes.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "fileops/FileCopy.h"
#include "fileops/FileOperations.h"
#include "fileops/FileOpsState.h"
#include "fileops/PaneFileCommands.h"
#include "fileops/PasteList.h"
#include "fileops/TransferRunner.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneImages.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"

namespace tandemo {

const QString PaneDragDrop::kDropTitle = QStringLiteral("Tandemo : MshDrop");
Qt::KeyboardModifiers PaneDragDrop::s_modifiers;

namespace {

// Marks a pane with no tracked row; when both entries hold it, MshDrop drops nothing.
constexpr int kNoDropRow = -1;

// The data cell of `view` under the global point: its grid row, or 0 when the
// point is on no data cell (the header, the picture column 0, outside).
int DataRowAt(GridView* view, QPoint globalPos) {
    if (!view || !view->isVisible()) {
        return 0;
    }
    QWidget* port = view->viewport();
    const QPoint p = port->mapFromGlobal(globalPos);
    if (!port->rect().contains(p)) {
        return 0;
    }
    const int r = view->rowAt(p.y());
    const int c = view->columnAt(p.x());
    // rowAt counts from 0 and gives -1 below the last row, and grid rows start at 1: view row 4 in
    // column 3 gives grid row 5, while column 0 (the pictures) or no row gives 0.
    return (r >= 0 && c > 0) ? r + 1 : 0;
}

bool RowFullyVisible(GridView* view, int row) {
    // The view's index is the grid row minus one.
    const QRect rect = view->visualRect(view->model()->index(row - 1, 0));
    return rect.top() >= 0 && rect.bottom() < view->viewport()->height();
}

}  // namespace

PaneDragDrop::PaneDragDrop(FilePane& pane, FileOperations& operations)
    : QObject(&pane), m_pane(pane), m_operations(operations) {
    connect(pane.TimerDrag, &QTimer::timeout, this, &PaneDragDrop::TimerDrag_Timer);
    connect(pane.timerDragMove, &QTimer::timeout, this, &PaneDragDrop::timerDragMove_Timer);
}

PaneDragDrop::~PaneDragDrop() {
    // Releases the grab and pops the override cursor if the object goes while a drag runs.
    EndDrag();
}

PaneDragDrop* PaneDragDrop::Other() const {
    return m_operations.DragDrop(m_pane.IsTop() ? kBottomPane : kTopPane);
}

bool PaneDragDrop::CtrlHeld() {
    // Either source is enough, so Ctrl counts even when no mouse event reported it during this
    // drag.
    return ((s_modifiers | QGuiApplication::queryKeyboardModifiers()) & Qt::ControlModifier) != 0;
}

// --- The drag ---

void PaneDragDrop::TimerDrag_Timer() {
    PanePair& pair = m_pane.Pair();
    // With no saved selection (row 0) or while another job may not start, the timer is stopped so
    // it fires no more and no drag begins.
    if (!pair.MayStart(PanePair::Command::Job) || m_pane.SavedRow == 0 || m_pane.SavedRowSel == 0) {
        m_pane.TimerDrag->stop();
        return;
    }
    // A release before the first tracking step drops nothing.
    FileOpsState::Instance().gDropRow = {kNoDropRow, kNoDropRow};
    // The keys of the last drag's release do not count for this one.
    s_modifiers = Qt::NoModifier;
    GridModel& grid = m_pane.Grid();
    if (!m_pane.IsTop()) {
        grid.SetCol(2);
        grid.SetColSel(2);
    }
    // The drag carries the saved selection, which the grid shows again.
    grid.SetRow(m_pane.SavedRow);
    grid.SetRowSel(m_pane.SavedRowSel);
    // While no drag runs, SetDragIcon only stores the icon number, and BeginDrag then shows it as
    // the first cursor; the order matters.
    SetDragIcon();
    BeginDrag();
    m_pane.TimerDrag->stop();
    // From here on, each tick tracks the row under the pointer.
    m_pane.timerDragMove->start();
    // The list is written as a copy; MshDrop rewrites its operation once move or copy is known.
    m_operations.Commands(m_pane.Index())
        ->FillPasteList(paCopy, m_pane.SavedRow, m_pane.SavedRowSel, false, m_pane.TxtPath->text());
}

void PaneDragDrop::BeginDrag() {
    // Prevents a second grab and a second pushed cursor that EndDrag would pop only once.
    if (m_dragging) {
        return;
    }
    m_dragging = true;
    // A tick before the first move tracks the place of the press.
    m_pointer = QCursor::pos();
    m_port = m_pane.MSHFlexGrid->viewport();
    m_port->installEventFilter(this);
    // While the grab lasts, the viewport gets every mouse event, even over the other grid, so the
    // filter sees the whole drag.
    m_port->grabMouse();
    const PaneImages* images = m_pane.Pair().Images();
    const QPixmap icon = images ? images->Picture(PaneImages::imgListDrag, m_dragIcon) : QPixmap();
    // Pushed once per drag and popped once by EndDrag; the `m_dragging` guards keep the two calls
    // paired. The picture's hot spot is its top left corner.
    QGuiApplication::setOverrideCursor(icon.isNull() ? QCursor(Qt::DragMoveCursor)
                                                     : QCursor(icon, 0, 0));
}

void PaneDragDrop::EndDrag() {
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    // `m_port` is null when the viewport is gone; there is then nothing to release.
    if (m_port) {
        m_port->removeEventFilter(this);
        m_port->releaseMouse();
    }
    QGuiApplication::restoreOverrideCursor();
}

bool PaneDragDrop::eventFilter(QObject* watched, QEvent* event) {
    // Outside a drag, or for other objects, events pass through untouched.
    if (!m_dragging || watched != m_port) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseMove: {
            // The grid does not extend its selection while rows are dragged.
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_pointer = mouse->globalPosition().toPoint();
            s_modifiers = mouse->modifiers();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only the left button's release ends the drag; other buttons are ignored and the drag
            // goes on.
            if (mouse->button() == Qt::LeftButton) {
                m_pointer = mouse->globalPosition().toPoint();
                s_modifiers = mouse->modifiers();
                Released(m_pointer);
            }
            return false;  // the grid ends its press as usual
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

void PaneDragDrop::Released(QPoint globalPos) {
    // The grab ends before the hit test, so a later return leaves no cursor or grab behind.
    EndDrag();
    // The grid under the release receives the drop (on the row last
    // tracked), once the release is handled; released elsewhere, nothing is
    // transferred and the dragged rows stay in the paste list.
    PanePair& pair = m_pane.Pair();
    FilePane* target = nullptr;
    for (FilePane* pane : {pair.frmTop(), pair.frmBottom2()}) {
        if (!pane) {
            continue;
        }
        // Anywhere on the grid: its cells, its header or its scroll bars.
        GridView* view = pane->MSHFlexGrid;
        // Unlike tracking, any part of the grid counts here; the drop still uses the row last
        // tracked, not this point.
        if (view->isVisible() && view->rect().contains(view->mapFromGlobal(globalPos))) {
            target = pane;
        }
    }
    if (!target) {
        ClearDropHighlight(pair);
        return;
    }
    if (PaneDragDrop* drop = m_operations.DragDrop(target->Index())) {
        // The queued call runs on the target pane's object after the release event is done; a
        // release before the first tick finds `gDropRow` reset and drops nothing.
        QTimer::singleShot(0, drop, &PaneDragDrop::MSHFlexGrid_DragDrop);
    }
}

void PaneDragDrop::timerDragMove_Timer() {
    // The timer stops once the button is up and no drag runs; this last tick still tracks.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) && !m_dragging) {
        m_pane.timerDragMove->stop();
    }
    TrackDragMove();
}

// --- Tracking ---

void PaneDragDrop::TrackDragMove() {
    PanePair& pair = m_pane.Pair();
    // The previous tick's row gets its normal colour back before a new one is chosen.
    ClearDropHighlight(pair);
    auto& dropRow = FileOpsState::Instance().gDropRow;
    // The first grid with a data cell under the pointer wins, and the step ends there.
    for (FilePane* pane : {pair.frmBottom2(), pair.frmTop()}) {
        if (!pane) {
            continue;
        }
        GridView* view = pane->MSHFlexGrid;
        const int row = DataRowAt(view, m_pointer);
        if (row <= 0) {
            continue;
        }
        dropRow[pane->Index()] = row;
        // Only one pane keeps a tracked row, so MshDrop finds at most one target.
        dropRow[pane->IsTop() ? kBottomPane : kTopPane] = kNoDropRow;
        SetDragIcon();
        SetRowTextColor(row, kDropColor, pane->Grid());
        // The pointer on the top row scrolls up; on a partly shown last row, down.
        if (row == view->TopRow()) {
            view->SetTopRow(view->TopRow() - 1);
        }
        if (!RowFullyVisible(view, row)) {
            view->SetTopRow(view->TopRow() + 1);
        }
        return;
    }
    // Over no data cell, both panes show icon 1 and the tracked rows are cleared, so a release
    // there moves nothing.
    FileOpsState& ops = FileOpsState::Instance();
    if (ops.gDragIconMode != 1) {
        ops.gDragIconMode = 1;
        SetGridDragIcon(1);
        if (PaneDragDrop* other = Other()) {
            other->SetGridDragIcon(1);
        }
    }
    dropRow = {kNoDropRow, kNoDropRow};
}

void PaneDragDrop::SetDragIcon() {
    const int base = CtrlHeld() ? 2 : 0;
    // One row gives icon 2 and several rows give 3; Ctrl adds 2, giving 4 or 5. Icon 1 is the one
    // shown over no row.
    const int icon = base + (m_pane.SavedRow == m_pane.SavedRowSel ? 2 : 3);
    FileOpsState& ops = FileOpsState::Instance();
    // The cursor changes only when the number differs from the shared mode, not on every tick.
    if (icon != ops.gDragIconMode) {
        ops.gDragIconMode = icon;
        SetGridDragIcon(icon);
    }
}

void PaneDragDrop::SetGridDragIcon(int number) {
    m_dragIcon = number;
    // Without a drag the number is only stored; BeginDrag shows it later.
    if (!m_dragging) {
        return;
    }
    if (const PaneImages* images = m_pane.Pair().Images()) {
        const QPixmap icon = images->Picture(PaneImages::imgListDrag, number);
        if (!icon.isNull()) {
            QGuiApplication::changeOverrideCursor(QCursor(icon, 0, 0));
        }
    }
}

void PaneDragDrop::SetRowTextColor(int row, GridRgb color, GridModel& grid) {
    // Row 0 and rows outside the grid are ignored; a row whose name cell already has the colour is
    // left as is.
    if (row < 1 || row >= grid.Rows() || grid.CellForeColor(row, colName) == color) {
        return;
    }
    for (int c = colName; c <= colAttr; ++c) {
        grid.SetCellForeColor(row, c, color);
    }
}

void PaneDragDrop::ClearDropHighlight(PanePair& pair) {
    const auto& dropRow = FileOpsState::Instance().gDropRow;
    for (FilePane* pane : {pair.frmTop(), pair.frmBottom2()}) {
        // Entries of -1 or 0 have no coloured row to reset.
        if (pane && dropRow[pane->Index()] > 0) {
            SetRowTextColor(dropRow[pane->Index()], kNormalColor, pane->Grid());
        }
    }
}

// --- The drop ---

void PaneDragDrop::MSHFlexGrid_DragDrop() {
    MshDrop();
}

void PaneDragDrop::MshDrop() {
    PanePair& pair = m_pane.Pair();
    ClearDropHighlight(pair);
    // A copy taken now, after the highlight is cleared, is what the whole drop uses.
    const auto dropRow = FileOpsState::Instance().gDropRow;
    PanesState& state = PanesState::Instance();
    if ((dropRow[kTopPane] < 0 && dropRow[kBottomPane] < 0) ||
        !pair.MayStart(PanePair::Command::Job)) {
        return;
    }
    // The bottom pane wins when it holds a row; after tracking only one pane does.
    const int targetIndex = dropRow[kBottomPane] >= 0 ? kBottomPane : kTopPane;
    FilePane* target = pair.Pane(targetIndex);
    if (!target) {
        return;
    }
    IQuestions& questions = pair.services().questions;
    const auto refuse = [&questions] {
        questions.MsgBox(InvalidDestinationMessage(), MsgButtons::Ok, MsgIcon::Exclamation,
                         kDropTitle);
    };
    // A pane whose last listing failed takes no drop.
    if (!state.gPaneListed[targetIndex]) {
        refuse();
        return;
    }
    TransferRunner& transfers = m_operations.Transfers();
    PasteList& list = transfers.List();
    const QString folder = target->TxtPath->text();
    // Ctrl copies; otherwise rows move within one file system and are
    // copied to another.
    const bool move = !CtrlHeld() && SameVolume(list.Item(plSourceFolder), folder);
    list.SetItem(plOperation, PasteList::OperationWord(move ? paCut : paCopy));
    // A folder row under the pointer is the destination; a file row, a
    // vanished item or the empty last row leave the pane's folder.
    const GridModel& grid = target->Grid();
    const int row = dropRow[targetIndex];
    QString sub;
    const auto attributes = GetAttributes(RowPath(grid, row));
    // GetAttributes gives nothing for an item that has gone, and the empty last row has no name,
    // so both keep the pane's own folder.
    if (attributes && (*attributes & faDirectory) && !grid.TextMatrix(row, colName).isEmpty()) {
        sub = grid.TextMatrix(row, colName);
    }
    const QString destination = AddTrailingBackslash(folder) + sub;
    // A refused destination shows the message and starts no transfer.
    if (!MoveDestinationAllowed(list, destination)) {
        refuse();
        return;
    }
    const QString result = transfers.Run(destination);
    // The run's result text goes into panel 4 of the target pane's status bar.
    target->StatusBar1->SetPanel(4, result);
}

}  // namespace tandemo
