/*
 * Connects the transfer engine to the two panes and their windows. Run builds a TransferContext
 * from the paste list, the progress window's State, this object as host and the pair's services.
 * It sets the pair's gTransferRunning around CollerLesFichiers, then emits Ended. The host methods
 * pass the engine's requests on to the progress window, made on first use, or to the top and
 * bottom panes, where a missing pane counts as absent. CancelForClose stops a run through that
 * same window state and the pair's stop request.
 */
#include "fileops/TransferRunner.h"

#include <QCheckBox>

#include "common/Questions.h"
#include "common/Services.h"
#include "fileops/PasteList.h"
#include "fileops/TransferEngine.h"
#include "fileops/frmCopy.h"
#include "fileops/frmViewPaste.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PanePair.h"
#include "panes/ToolsFrame.h"

namespace tandemo {

TransferRunner::TransferRunner(PanePair& pair, PasteList& pasteList)
    : QObject(&pair), m_pair(pair), m_list(pasteList) {}

TransferRunner::~TransferRunner() = default;

frmCopy& TransferRunner::ProgressWindow() {
    if (!m_progress) {
        m_progress = std::make_unique<frmCopy>(m_pair.services().clock);
    }
    return *m_progress;
}

frmViewPaste& TransferRunner::PasteListWindow() {
    if (!m_viewPaste) {
        m_viewPaste = std::make_unique<frmViewPaste>(&m_list);
    }
    return *m_viewPaste;
}

bool TransferRunner::Running() const {
    return m_pair.gTransferRunning;
}

QString TransferRunner::Run(const QString& destination) {
    const Services& s = m_pair.services();
    // A second call while a run is under way returns an empty string at once and leaves the paste
    // list and window untouched.
    if (Running()) {
        return QString();
    }
    frmCopy& window = ProgressWindow();
    const TransferContext context{m_list,     window.State, *this,  s.questions,
                                  s.myMsgBox, s.clock,      s.yield};
    m_pair.gTransferRunning = true;
    const QString result = CollerLesFichiers(destination, context);
    m_pair.gTransferRunning = false;
    Q_EMIT Ended();
    return result;
}

void TransferRunner::CancelForClose() {
    if (!Running()) {
        return;
    }
    frmCopy& window = ProgressWindow();
    // All of these are set so the run stops whatever it is waiting on: the cancel flags reach the
    // copy loop, clearing Paused lets a paused run see them, and Abort answers an open question.
    window.State.CancelRequested = true;
    window.State.CopyCancel = 1;
    window.State.Paused = false;
    m_pair.RequestStop();  // a folder walk under way stops early too
    m_pair.services().myMsgBox.Abort();
}

void TransferRunner::SetPasteEnabled(bool enabled) {
    for (FilePane* pane : {m_pair.frmTop(), m_pair.frmBottom2()}) {
        if (pane) {
            pane->Menu().menuPaste->setEnabled(enabled);
        }
    }
}

// --- What the engine asks of the windows and panes ---

void TransferRunner::ShowProgress() {
    ProgressWindow().BeginRun();
}

void TransferRunner::HideProgress() {
    ProgressWindow().EndRun();
}

void TransferRunner::SetFileLabel(const QString& text) {
    ProgressWindow().SetLabFile(text);
}

void TransferRunner::SetFileBar(int percent, bool visible) {
    ProgressWindow().SetFileBar(percent, visible);
}

bool TransferRunner::CopyFullPath() const {
    const FilePane* top = m_pair.frmTop();
    // With no top pane or no replace frame, the full path is used; a partly checked box also
    // counts as checked.
    if (!top || !top->FrameReplace) {
        return true;
    }
    return top->FrameReplace->chkCopyFullPath->checkState() != Qt::Unchecked;
}

void TransferRunner::PasteDisabled() {
    SetPasteEnabled(false);
}

QString TransferRunner::PaneFolder(int pane) const {
    const FilePane* p = m_pair.Pane(pane);
    return p ? p->TxtPath->text() : QString();
}

void TransferRunner::RelistPane(int pane) {
    if (FilePane* p = m_pair.Pane(pane)) {
        p->Rechercher();
    }
}

bool TransferRunner::StopRequested() const {
    // Only the bottom pane's flag is read here and cleared below; a missing bottom pane reads as
    // no stop.
    const FilePane* bottom = m_pair.frmBottom2();
    return bottom && bottom->StopRequested;
}

void TransferRunner::ClearStopRequest() {
    if (FilePane* bottom = m_pair.frmBottom2()) {
        bottom->StopRequested = false;
    }
}

}  // namespace tandemo
