/*
 * Turns one pane's grid-menu entries for copy, cut, delete, paste and viewing into calls on the
 * shared paste list and the transfer runner. Each row command first asks RangeOf which rows its
 * menu allows. It then either writes the list through FillPasteList or, for delete, writes a
 * "Delete" list and runs it at once. Paste checks the list, the pane and the destination before
 * running the list into the pane's folder. Every path that writes the list or starts a transfer
 * first consults Blocked, which defers to PanePair::MayStart.
 */
#include "fileops/PaneFileCommands.h"

#include <QLineEdit>
#include <QMenu>

#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "fileops/PasteListWriter.h"
#include "fileops/TransferRunner.h"
#include "fileops/frmViewPaste.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"

namespace tandemo {

const QString PaneFileCommands::kPasteRefusedTitle = QStringLiteral("Tandemo : Coller");

PaneFileCommands::PaneFileCommands(FilePane& pane, TransferRunner& transfers)
    : QObject(&pane), m_pane(pane), m_transfers(transfers) {}

bool PaneFileCommands::Blocked(bool startsJob) const {
    // The list writers pass false and ask for a Rows command; delete and paste pass true and ask
    // for a Job command; the answer is MayStart's alone.
    return !m_pane.Pair().MayStart(startsJob ? PanePair::Command::Job : PanePair::Command::Rows);
}

void PaneFileCommands::FillPasteList(PasteAction action, int first, int last, bool onlyChecked,
                                     const QString& folder) {
    if (Blocked(false)) {
        return;
    }
    TransferRunner& transfers = m_transfers;
    // "Coller" is enabled only when the engine rewrote the list; when it returns false, because of
    // a 0 at either end, the paste state stays as it was.
    if (tandemo::FillPasteList(transfers.List(), action, first, last, m_pane.Grid(), onlyChecked,
                               folder)) {
        transfers.SetPasteEnabled(true);
    }
}

void PaneFileCommands::DeleteRows(int first, int last, bool onlyChecked, const QString& folder) {
    // Row 0 is the header, so a 0 at either end means no range, and returning here means no
    // transfer runs.
    if (Blocked(true) || first == 0 || last == 0) {
        return;
    }
    FillPasteList(paDelete, first, last, onlyChecked, folder);
    PanePair& pair = m_pane.Pair();
    m_transfers.Run(folder);  // the result text gives way to the listings
    // Both panes are listed again, since the deleted items may show in either; a null pane pointer
    // is skipped.
    for (FilePane* pane : {pair.frmTop(), pair.frmBottom2()}) {
        if (pane) {
            pane->Rechercher();
        }
    }
}

std::optional<PaneFileCommands::RowRange> PaneFileCommands::RangeOf(Rows rows) const {
    const GridMenu& menu = m_pane.Menu();
    // Row data 0 of the grid holds the number of item rows, so "All" and "Checked" run from 1 to
    // that count; for example, 12 items give rows 1 to 12.
    const int rowCount = m_pane.Grid().RowData(0);
    switch (rows) {
        // The saved rows may come in either order; the list writer walks them from the smaller.
        case Rows::Selection:
            if (menu.menuSel->isEnabled())
                return RowRange{m_pane.SavedRow, m_pane.SavedRowSel, false};
            break;
        case Rows::All:
            if (menu.menuAll->isEnabled())
                return RowRange{1, rowCount, false};
            break;
        case Rows::Checked:
            if (menu.menuItChk->isEnabled())
                return RowRange{1, rowCount, true};
            break;
    }
    // A disabled parent menu yields no range, so a key that triggers a disabled entry does
    // nothing.
    return std::nullopt;
}

void PaneFileCommands::ListRows(Rows rows, PasteAction action) {
    if (const auto range = RangeOf(rows)) {
        // The path box text is the source folder that every entry is made relative to.
        FillPasteList(action, range->first, range->last, range->onlyChecked,
                      m_pane.TxtPath->text());
    }
}

void PaneFileCommands::DeleteRowsOf(Rows rows) {
    if (const auto range = RangeOf(rows)) {
        DeleteRows(range->first, range->last, range->onlyChecked, m_pane.TxtPath->text());
    }
}

void PaneFileCommands::menuSelCopy_Click() {
    ListRows(Rows::Selection, paCopy);
}
void PaneFileCommands::menuSelCut_Click() {
    ListRows(Rows::Selection, paCut);
}
void PaneFileCommands::menuSelDel_Click() {
    DeleteRowsOf(Rows::Selection);
}
void PaneFileCommands::menuAllCopy_Click() {
    ListRows(Rows::All, paCopy);
}
void PaneFileCommands::menuAllCut_Click() {
    ListRows(Rows::All, paCut);
}
void PaneFileCommands::menuAllDel_Click() {
    DeleteRowsOf(Rows::All);
}
void PaneFileCommands::menuChkCopy_Click() {
    ListRows(Rows::Checked, paCopy);
}
void PaneFileCommands::menuChkCut_Click() {
    ListRows(Rows::Checked, paCut);
}
void PaneFileCommands::menuChkDel_Click() {
    DeleteRowsOf(Rows::Checked);
}

void PaneFileCommands::menuPaste_Click() {
    PanePair& pair = m_pane.Pair();
    TransferRunner& transfers = m_transfers;
    const PasteList& list = transfers.List();
    // Any one of these stops the paste: a refused Job, a disabled "Coller", an empty list, or a
    // pane whose gPaneListed flag is false.
    if (Blocked(true) || !m_pane.Menu().menuPaste->isEnabled() || list.Count() < 1 ||
        !PanesState::Instance().gPaneListed[m_pane.Index()]) {
        return;
    }
    const QString destination = m_pane.TxtPath->text();
    // A move never goes into its own source or below a listed folder, and no
    // transfer goes to an empty or relative destination.
    if (!MoveDestinationAllowed(list, destination)) {
        pair.services().questions.MsgBox(InvalidDestinationMessage(), MsgButtons::Ok,
                                         MsgIcon::Exclamation, kPasteRefusedTitle);
        return;
    }
    const QString result = transfers.Run(destination);
    // The runner's result text goes to status panel 4 of this pane only.
    m_pane.StatusBar1->SetPanel(4, result);
}

void PaneFileCommands::menuViewPaste_Click() {
    // Showing the window asks only for Command::Any, not through Blocked, so it is allowed in more
    // states than the list commands.
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    frmViewPaste& window = m_transfers.PasteListWindow();
    // raise brings the window to the front when it is already shown.
    window.show();
    window.raise();
}

}  // namespace tandemo
