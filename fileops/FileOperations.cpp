/*
 * Wires file commands to the two panes of a pane pair. The constructor makes one transfer runner
 * for both panes. For each pane that exists, it builds a command object, an edit object and a
 * drag-drop object, stores them under the pane's index, and connects the pane's grid-menu actions
 * to them. Commands, Edits and DragDrop return what Attach stored for a pane. The object is
 * parented to the pair, so AttachFileOperations hands back a reference that the pair, not the
 * caller, owns.
 */
#include "fileops/FileOperations.h"

#include <QAction>
#include <QMenu>

#include "fileops/FileOpsState.h"
#include "fileops/PaneDragDrop.h"
#include "fileops/PaneEdits.h"
#include "fileops/PaneFileCommands.h"
#include "fileops/PasteList.h"
#include "fileops/TransferRunner.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PanePair.h"

namespace tandemo {

FileOperations::FileOperations(PanePair& pair)
    : QObject(&pair), m_pair(pair), m_transfers(new TransferRunner(pair, PasteList::Instance())) {
    // Parented here so that the runner goes with the operations object when the pair deletes it.
    m_transfers->setParent(this);
    // Both grids drag rows with the one-row drag icon until a drag says otherwise.
    FileOpsState::Instance().gDragIconMode = 2;
    // A missing pane gets no command objects and no menu connections.
    for (FilePane* pane : {pair.frmTop(), pair.frmBottom2()}) {
        if (pane) {
            Attach(*pane);
        }
    }
}

FileOperations::~FileOperations() = default;

PaneFileCommands* FileOperations::Commands(PaneIndex pane) const {
    return m_panes[pane].commands;
}
PaneEdits* FileOperations::Edits(PaneIndex pane) const {
    return m_panes[pane].edits;
}
PaneDragDrop* FileOperations::DragDrop(PaneIndex pane) const {
    return m_panes[pane].dragDrop;
}

void FileOperations::Attach(FilePane& pane) {
    auto* commands = new PaneFileCommands(pane, *m_transfers);
    auto* edits = new PaneEdits(pane);
    m_panes[pane.Index()] = {commands, edits, new PaneDragDrop(pane, *this)};

    const GridMenu& menu = pane.Menu();
    // Unlike edit below, it connects without a null check, so the command entries are taken as
    // present in each pane's menu.
    const auto command = [commands](QAction* entry, void (PaneFileCommands::*handler)()) {
        connect(entry, &QAction::triggered, commands, handler);
    };
    // The accent removal is the top pane's only.
    const auto edit = [edits](QAction* entry, void (PaneEdits::*handler)()) {
        if (entry) {
            connect(entry, &QAction::triggered, edits, handler);
        }
    };
    command(menu.menuPaste, &PaneFileCommands::menuPaste_Click);
    command(menu.menuSelCopy, &PaneFileCommands::menuSelCopy_Click);
    command(menu.menuSelCut, &PaneFileCommands::menuSelCut_Click);
    command(menu.menuSelDel, &PaneFileCommands::menuSelDel_Click);
    command(menu.menuAllCopy, &PaneFileCommands::menuAllCopy_Click);
    command(menu.menuAllCut, &PaneFileCommands::menuAllCut_Click);
    command(menu.menuAllDel, &PaneFileCommands::menuAllDel_Click);
    command(menu.menuChkCopy, &PaneFileCommands::menuChkCopy_Click);
    command(menu.menuChkCut, &PaneFileCommands::menuChkCut_Click);
    command(menu.menuChkDel, &PaneFileCommands::menuChkDel_Click);
    command(menu.menuViewPaste, &PaneFileCommands::menuViewPaste_Click);
    edit(menu.menuRename, &PaneEdits::menuRename_Click);
    edit(menu.menuNewDir, &PaneEdits::menuNewDir_Click);
    edit(menu.menuNewFile, &PaneEdits::menuNewFile_Click);
    edit(menu.menuNewLink, &PaneEdits::menuNewLink_Click);
    edit(menu.menuAttrReadOnly, &PaneEdits::menuAttrReadOnly_Click);
    edit(menu.menuAttrNormal, &PaneEdits::menuAttrNormal_Click);
    edit(menu.menuSupprAccentsFileName, &PaneEdits::menuSupprAccentsFileName_Click);
}

// The new object is owned by the pair through its QObject parent, so the returned reference lives
// as long as the pair.
FileOperations& AttachFileOperations(PanePair& pair) {
    return *new FileOperations(pair);
}

}  // namespace tandemo
