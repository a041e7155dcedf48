/*
 * Handles one pane's grid menu commands that edit single items or the checked rows. Each handler
 * first gives up while a transfer, a job or a rename box is under way. A new folder or text file
 * is created through the NewItems functions, written into the grid's trailing row and selected,
 * and the rename box then opens on it because SelectRow made it the current row. A shortcut is
 * added the same way but gets no rename. Attribute changes and accent removal act on the checked
 * rows and then repaint the visible row icons.
 */
#include "fileops/PaneEdits.h"

#include <QLineEdit>

#include "common/GridModel.h"
#include "common/Questions.h"
#include "fileops/CheckedItems.h"
#include "fileops/FileOpsState.h"
#include "fileops/NewItems.h"
#include "fileops/RenameBox.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PaneGridPictures.h"
#include "panes/PanePair.h"

namespace tandemo {

PaneEdits::PaneEdits(FilePane& pane)
    : QObject(&pane), m_pane(pane), m_renameBox(new RenameBox(pane)) {}

bool PaneEdits::CommandsRefused() const {
    const PanePair& pair = m_pane.Pair();
    // A transfer, a busy pair or an open rename box each refuse every command here.
    return pair.gTransferRunning || pair.Busy() || pair.gRenaming;
}

void PaneEdits::ShowMessage(const QString& text) const {
    m_pane.Pair().services().questions.MsgBox(text, MsgButtons::Ok, MsgIcon::None, kAppTitle);
}

// --- Rename ---

void PaneEdits::menuRename_Click() {
    if (CommandsRefused()) {
        return;
    }
    m_renameBox->BeginRename();
}

// --- New items ---

void PaneEdits::menuNewDir_Click() {
    if (CommandsRefused()) {
        return;
    }
    PaneIndex pane = m_pane.Index();
    // The rename box opens only when the folder was created and its row is current.
    if (NewFolder(pane)) {
        menuRename_Click();
    }
}

void PaneEdits::menuNewFile_Click() {
    if (CommandsRefused()) {
        return;
    }
    PaneIndex pane = m_pane.Index();
    if (NewTextFile(pane)) {
        menuRename_Click();
    }
}

void PaneEdits::menuNewLink_Click() {
    if (CommandsRefused()) {
        return;
    }
    NewShortcut();
}

bool PaneEdits::NewFolder(PaneIndex& pane) {
    FilePane* owner = m_pane.Pair().Pane(pane);
    // A missing pane or a failed listing makes nothing and shows no message.
    if (!owner || !PanesState::Instance().gPaneListed[pane]) {
        return false;
    }
    // The folder comes from the path box; if that text is not absolute, the message names the
    // box's text.
    const NewItem item = CreateNewFolder(owner->TxtPath->text());
    if (item.error != 0) {
        ShowMessage(NewItemFailureText(NewItemKind::Folder, item.path));
        return false;
    }
    AddNewItemRow(item.path, true);
    return true;
}

bool PaneEdits::NewTextFile(PaneIndex& pane) {
    FilePane* owner = m_pane.Pair().Pane(pane);
    if (!owner || !PanesState::Instance().gPaneListed[pane]) {
        return false;
    }
    const NewItem item = CreateNewTextFile(owner->TxtPath->text());
    if (item.error != 0) {
        ShowMessage(NewItemFailureText(NewItemKind::TextFile, item.path));
        return false;
    }
    AddNewItemRow(item.path, false);
    return true;
}

void PaneEdits::NewShortcut() {
    const GridModel& grid = m_pane.Grid();
    const int row = grid.Row();
    const QString name = grid.TextMatrix(row, colName);
    // Row 0, the trailing empty row and any row beyond the item count in RowData(0) are refused:
    // with 5 items, row 6 is refused. A blank name is refused too.
    if (row < 1 || row > grid.RowData(0) || name.trimmed().isEmpty()) {
        return;
    }
    const QString target = grid.TextMatrix(row, colFolder) + name;
    // The row's directory flag decides whether the whole name or the name without its extension is
    // used.
    const NewItem item = CreateShortcut(target, grid.RowData(row) & rdDirectory);
    if (item.error != 0) {
        ShowMessage(NewItemFailureText(NewItemKind::Shortcut, item.path));
        return;
    }
    // The shortcut's row is added as a file and is not renamed.
    AddNewItemRow(item.path, false);
}

void PaneEdits::AddNewItemRow(const QString& path, bool isFolder) {
    SelectRow(AppendItemRow(m_pane.Grid(), path, isFolder));
    if (PaneGridPictures* pictures = m_pane.GridPictures()) {
        pictures->PaintVisibleRowIcons(false);
    }
}

void PaneEdits::SelectRow(int row) {
    GridModel& grid = m_pane.Grid();
    grid.SetCol(colName);
    grid.SetColSel(colName);
    grid.SetRow(row);
    grid.SetRowSel(row);
    m_pane.MSHFlexGrid->SetTopRow(row);
}

// --- Checked items ---

void PaneEdits::menuAttrReadOnly_Click() {
    if (CommandsRefused()) {
        return;
    }
    // The icons are repainted only when ChangerAttribut reports a change and the pane has
    // pictures.
    if (ChangerAttribut(m_pane.Grid(), true) && m_pane.GridPictures()) {
        m_pane.GridPictures()->PaintVisibleRowIcons(true);
    }
}

void PaneEdits::menuAttrNormal_Click() {
    if (CommandsRefused()) {
        return;
    }
    if (ChangerAttribut(m_pane.Grid(), false) && m_pane.GridPictures()) {
        m_pane.GridPictures()->PaintVisibleRowIcons(true);
    }
}

void PaneEdits::menuSupprAccentsFileName_Click() {
    PanePair& pair = m_pane.Pair();
    // A job of its own (it renames every checked file under the busy
    // switch): never inside another one, the writing of the saved list
    // included.
    if (CommandsRefused() || !pair.MayStart(PanePair::Command::Job) || !m_pane.IsTop()) {
        return;
    }
    FilePane* pane = &m_pane;
    AccentRemovalContext ctx;
    ctx.questions = &pair.services().questions;
    // The run enables and disables both panes through the pair.
    ctx.setPanesEnabled = [&pair](bool enable) { pair.SetPanesEnabled(enable, 0); };
    // The run does not yield: the grid shows the visible rows as the last
    // repaint leaves them, so each rename only asks for one, done once the
    // run ends (the pictures do not depend on a name's accents meanwhile).
    bool repaint = false;
    ctx.paintVisibleRowIcons = [&repaint] { repaint = true; };
    const bool ran = RemoveAccentsFromFileNames(m_pane.Grid(), ctx);
    PaneGridPictures* pictures = pane->GridPictures();
    // One repaint after the run covers every rename that asked for one.
    if (repaint && pictures) {
        pictures->PaintVisibleRowIcons(true);
    }
    // Focus goes back to the grid only when the run took place.
    if (ran) {
        m_pane.MSHFlexGrid->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tandemo
