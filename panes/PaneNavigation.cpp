/*
 * Handles one pane's path bar. The constructor connects each widget signal to a handler that
 * usually checks the pair's guard, updates the path box and the history, and asks the pane to list
 * its folder through Rechercher. The history is the cmbHisto combo box: AddPathToHistory appends
 * to it, and SetCurrentEntry moves its current index while PanesState's gEventsEnabled is off. The
 * previous and next buttons are shown or hidden by comparing the current index with the list's
 * ends. In sub-folder mode, the parent button and tree clicks only set the path; listing waits for
 * the search button.
 */
#include "panes/PaneNavigation.h"

#include <QKeyEvent>

#include "common/Paths.h"
#include "common/TextFormat.h"
#include "panes/FilePane.h"
#include "panes/GridColumns.h"
#include "panes/PaneImages.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"
#include "panes/ToolsFrame.h"
#include "shelltree/FolderTree.h"

namespace tandemo {

PaneNavigation::PaneNavigation(FilePane& pane) : QObject(&pane), m_pane(pane) {
    connect(pane.TxtPath, &QLineEdit::returnPressed, this, &PaneNavigation::TxtPath_KeyPress);
    connect(pane.TxtPath, &QLineEdit::textChanged, this, &PaneNavigation::TxtPath_Change);
    connect(pane.txtfiltre, &QLineEdit::returnPressed, this, &PaneNavigation::txtfiltre_KeyPress);
    connect(pane.cmdSearch, &QPushButton::clicked, this, &PaneNavigation::cmdSearch_Click);
    connect(pane.chkSubDir, &QCheckBox::toggled, this, &PaneNavigation::chkSubDir_Click);
    connect(pane.cmdHisto, &QToolButton::clicked, this, &PaneNavigation::cmdHisto_Click);
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so moves made by
    // the code below do not reach cmbHisto_Click this way.
    connect(pane.cmbHisto, &QComboBox::activated, this, &PaneNavigation::cmbHisto_Click);
    connect(pane.cmdPrev, &QToolButton::clicked, this, &PaneNavigation::cmdPrev_Click);
    connect(pane.cmdNext, &QToolButton::clicked, this, &PaneNavigation::cmdNext_Click);
    connect(pane.cmdParent, &QToolButton::clicked, this, &PaneNavigation::cmdParent_Click);
    connect(pane.TreeView1, &FolderTree::NodeClicked, this, &PaneNavigation::TreeView1_NodeClick);
}

bool PaneNavigation::Refused() const {
    return !m_pane.Pair().MayStart(PanePair::Command::Job);
}

bool PaneNavigation::FolderMode() const {
    return !m_pane.chkSubDir->isChecked();
}

void PaneNavigation::SetCurrentEntry(int index) {
    PanesState& state = PanesState::Instance();
    // While the shared flag is off, AddPathToHistory, cmbHisto_Click and the previous and next
    // handlers return at once. Setting the index here therefore records and lists nothing.
    state.gEventsEnabled = false;
    m_pane.cmbHisto->setCurrentIndex(index);
    state.gEventsEnabled = true;
}

void PaneNavigation::AddPathToHistory() {
    // Nothing is recorded while the shared flag is off.
    if (!PanesState::Instance().gEventsEnabled) {
        return;
    }
    QComboBox* histo = m_pane.cmbHisto;
    histo->addItem(m_pane.TxtPath->text());
    // Previous appears once there are two entries. Next is hidden because the new entry is the
    // last one. For example, a third path makes the list 3 long, with index 2 current.
    if (histo->count() > 1) {
        m_pane.cmdPrev->show();
    }
    m_pane.cmdNext->hide();
    SetCurrentEntry(histo->count() - 1);
}

void PaneNavigation::TxtPath_KeyPress() {
    if (Refused())
        return;
    AddPathToHistory();
    m_pane.Rechercher();
}

void PaneNavigation::TxtPath_Change() {
    m_pane.TxtPath->setToolTip(m_pane.TxtPath->text());
}

void PaneNavigation::txtfiltre_KeyPress() {
    // Enter in the filter box lists the same path again, so no history entry is added.
    if (Refused())
        return;
    m_pane.Rechercher();
}

void PaneNavigation::cmdSearch_Click() {
    if (Refused())
        return;
    AddPathToHistory();
    m_pane.Rechercher();
}

void PaneNavigation::chkSubDir_Click() {
    const bool subFolders = m_pane.chkSubDir->isChecked();
    // The search button shows only in sub-folder mode, where parent and tree clicks do not list on
    // their own.
    m_pane.cmdSearch->setVisible(subFolders);
    if (m_pane.IsTop()) {
        // The full-path option sits in the top pane's tools frame, so only the top pane toggles
        // it.
        m_pane.FrameReplace->chkCopyFullPath->setVisible(subFolders);
    }
    // Columns go back to the new mode's default widths each time the option toggles.
    InitGridColumns(m_pane.Grid(), !subFolders);
}

void PaneNavigation::cmdHisto_Click() {
    QToolButton* button = m_pane.cmdHisto;
    PaneImages* images = m_pane.Pair().Images();
    // The tooltip doubles as the open or closed state: a closed tip means this click opens the
    // list.
    const bool open = button->toolTip() == kHistoryClosedTip;
    button->setToolTip(open ? kHistoryOpenTip : kHistoryClosedTip);
    m_pane.cmbHisto->setVisible(open);
    if (open) {
        // The list overlaps the tree and the grid, which were made after it.
        m_pane.cmbHisto->raise();
    }
    if (images) {
        // Without images, the icon stays as it was. Picture 2 is history open and picture 1 is
        // history closed.
        button->setIcon(images->Picture(PaneImages::imgListHisto, open ? 2 : 1));
    }
}

void PaneNavigation::cmbHisto_Click(int index) {
    if (Refused() || !PanesState::Instance().gEventsEnabled || index < 0)
        return;
    QComboBox* histo = m_pane.cmbHisto;
    // The buttons follow the chosen index: Previous for any entry after the first, Next for any
    // before the last. For example, index 1 of 3 shows both.
    m_pane.cmdPrev->setVisible(index > 0);
    m_pane.cmdNext->setVisible(index < histo->count() - 1);
    m_pane.TxtPath->setText(histo->itemText(index));
    m_pane.Rechercher();
}

void PaneNavigation::cmdPrev_Click() {
    QComboBox* histo = m_pane.cmbHisto;
    // Index 0 has no earlier entry, and -1 means an empty list.
    if (Refused() || !PanesState::Instance().gEventsEnabled || histo->currentIndex() <= 0) {
        return;
    }
    SetCurrentEntry(histo->currentIndex() - 1);
    m_pane.cmdNext->show();
    // This reads the index after the move, so stepping from 1 to 0 hides Previous.
    m_pane.cmdPrev->setVisible(histo->currentIndex() > 0);
    m_pane.TxtPath->setText(histo->currentText());
    m_pane.Rechercher();
}

void PaneNavigation::cmdNext_Click() {
    QComboBox* histo = m_pane.cmbHisto;
    if (Refused() || !PanesState::Instance().gEventsEnabled ||
        histo->currentIndex() >= histo->count() - 1) {
        return;
    }
    SetCurrentEntry(histo->currentIndex() + 1);
    m_pane.TxtPath->setText(histo->currentText());
    // Next hides on reaching the last entry. Previous is shown after the listing because an entry
    // now lies before the current one.
    if (histo->currentIndex() == histo->count() - 1) {
        m_pane.cmdNext->hide();
    }
    m_pane.Rechercher();
    m_pane.cmdPrev->show();
}

void PaneNavigation::cmdParent_Click() {
    if (Refused())
        return;
    // The parent path replaces the box's text even in sub-folder mode, where it waits there for
    // the search button.
    m_pane.TxtPath->setText(ParentFolder(m_pane.TxtPath->text()));
    if (FolderMode()) {
        AddPathToHistory();
        m_pane.Rechercher();
    }
}

void PaneNavigation::TreeView1_NodeClick(const QString& folderPath) {
    if (Refused())
        return;
    m_pane.TxtPath->setText(folderPath);
    // The mount point stands where a drive letter stood.
    const QString root = folderPath.isEmpty() ? QString() : DriveRootOf(folderPath);
    // Panel 7 shows the root and its free space. An empty path gives an empty root.
    m_pane.StatusBar1->SetPanel(
        7, root + QStringLiteral(" Espace libre : ") + GetFreeSpaceText(root) + QLatin1Char(' '));
    if (FolderMode()) {
        AddPathToHistory();
        m_pane.Rechercher();
    }
}

void PaneNavigation::menuRefresh_Click() {
    if (Refused())
        return;
    // This lists the current path again without touching the history.
    m_pane.Rechercher();
}

}  // namespace tandemo
