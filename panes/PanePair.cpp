/*
 * Links the top and bottom panes and keeps the counters and flags that decide which commands may
 * start. The job and side-job counters rise through the header's Started calls and fall in
 * JobEnded and SideJobEnded, which emit AllJobsEnded when both reach zero. MayStart reads the
 * counters together with gTransferRunning. SetPanesEnabled switches both panes between busy and
 * ready, saving the focused control on becoming busy and putting it back on becoming ready.
 * TimerParcourir_Timer advances the busy animation and the blinking Stop button by one step.
 */
#include "panes/PanePair.h"

#include <QApplication>

#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PaneImages.h"
#include "panes/ToolsFrame.h"
#include "shelltree/FolderTree.h"

namespace tandemo {

PanePair::PanePair(Services services, QObject* parent) : QObject(parent), m_services(services) {}

void PanePair::SetPanes(FilePane* top, FilePane* bottom) {
    m_top = top;
    m_bottom = bottom;
}

void PanePair::ForgetPane(const FilePane* pane) {
    // Only a matching pointer is cleared. SetPanesEnabled, the timer step and RequestStop check
    // for null before they touch a pane.
    if (m_top == pane)
        m_top = nullptr;
    if (m_bottom == pane)
        m_bottom = nullptr;
}

void PanePair::JobEnded() {
    // The counter never goes below zero, so an extra JobEnded does nothing. AllJobsEnded fires
    // only when both counters are zero: a job ending while a side job runs emits nothing, and the
    // side job's end emits it.
    if (m_jobsRunning > 0 && --m_jobsRunning == 0 && JobsRunning() == 0) {
        Q_EMIT AllJobsEnded();
    }
}

void PanePair::SideJobEnded() {
    if (m_sideJobsRunning > 0 && --m_sideJobsRunning == 0 && JobsRunning() == 0) {
        Q_EMIT AllJobsEnded();
    }
}

bool PanePair::MayStart(Command command) const {
    // A running job refuses every command. Otherwise, with a transfer running, Any is allowed
    // while Rows and Job are refused. The final return covers a value outside the enum.
    if (Busy()) {
        return false;
    }
    const bool transfer = gTransferRunning;
    switch (command) {
        case Command::Any:
            return true;
        case Command::Rows:
            return !transfer;
        case Command::Job:
            return !transfer && !SideJobRunning();
    }
    return false;
}

void PanePair::RequestStop() {
    if (m_bottom)
        m_bottom->StopRequested = true;
}

namespace {

void EnablePathBar(FilePane* pane, bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             pane->cmdSearch, pane->txtfiltre, pane->TxtPath, pane->TreeView1, pane->MSHFlexGrid,
             pane->chkSubDir, pane->cmdParent, pane->cmdPrev, pane->cmdHisto, pane->cmdNext,
             pane->cmbHisto}) {
        // Only these listed controls are switched; the pane widget itself keeps its state.
        w->setEnabled(enable);
    }
}

}  // namespace

void PanePair::SetPanesEnabled(bool enable, int progressBar) {
    if (!m_top || !m_bottom) {
        return;
    }
    // Focus is saved only on the switch from ready to busy. A second disable while already busy
    // keeps the control saved the first time.
    if (!enable && !m_panesBusy) {
        // The focused control of the panes; while the window is not active
        // (a question box just closed), the one it gets back when it is.
        const auto inPanes = [this](QWidget* w) {
            return w && (m_top->isAncestorOf(w) || m_bottom->isAncestorOf(w));
        };
        QWidget* focus = QApplication::focusWidget();
        if (!inPanes(focus))
            focus = m_top->window()->focusWidget();
        if (!inPanes(focus))
            focus = m_bottom->window()->focusWidget();
        // A control outside the panes is not saved, so RestoreFocus leaves it alone.
        m_focusBeforeBusy = inPanes(focus) ? focus : nullptr;
    }
    m_panesBusy = !enable;
    const bool renaming = gRenaming;
    ToolsFrame* tools = m_top->FrameReplace;
    tools->PictureParcourir->setVisible(!enable);
    // The timer runs only when the panes are busy and no rename box is open. Becoming ready always
    // stops it.
    if (!enable && !renaming) {
        m_top->TimerParcourir->start();
    } else {
        m_top->TimerParcourir->stop();
    }
    tools->labMessage->setVisible(!enable);
    // While busy, these replace and compare tools are hidden and the message label is shown
    // instead.
    for (QWidget* w : std::initializer_list<QWidget*>{
             tools->Label2_1, tools->Label2_2, tools->cmbReplace[0], tools->cmbReplace[1],
             tools->cmdClearItem, tools->cmdClearAll, tools->cmdSave, tools->cmdLoad,
             tools->cmdViewReplace, tools->cmdReplaceInFile, tools->cmdCmp}) {
        w->setVisible(enable);
    }
    tools->setEnabled(enable);
    for (QWidget* w : std::initializer_list<QWidget*>{tools->cmdDouble, tools->chkCmpDate,
                                                      tools->ChkCmpSize, tools->chkCopyFullPath}) {
        w->setVisible(enable);
    }
    // progressBar picks which pane's bar follows the busy state; 0 leaves both bars as they are.
    if (progressBar == 1)
        m_top->VokProgressBar1->setVisible(!enable);
    EnablePathBar(m_top, enable);
    m_bottom->cmdStop->setVisible(!enable && !renaming);
    EnablePathBar(m_bottom, enable);
    if (progressBar == 2)
        m_bottom->VokProgressBar1->setVisible(!enable);
    // Focus is restored after the path bars are enabled again, since a disabled control cannot
    // take it.
    if (enable) {
        RestoreFocus();
    }
}

void PanePair::RestoreFocus() {
    QWidget* focus = m_focusBeforeBusy;
    // The saved pointer is cleared before use so each busy period restores focus at most once. The
    // QPointer is null if the control was deleted meanwhile.
    m_focusBeforeBusy = nullptr;
    if (focus && focus->isEnabled() && focus->isVisible()) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

void PanePair::TimerParcourir_Timer() {
    if (!m_top || !m_bottom) {
        return;
    }
    // The frame number rises before drawing and resets to 0 after frame 16, so from 0 the pictures
    // shown run 1, 2, ..., 16, 1, and so on.
    ++m_top->AnimFrame;
    if (m_images) {
        m_top->FrameReplace->PictureParcourir->setPixmap(
            m_images->Picture(PaneImages::ImgListSearch, m_top->AnimFrame));
    }
    if (m_top->AnimFrame == 16) {
        m_top->AnimFrame = 0;
    }
    // The Stop button blinks between its red and the button face.
    QPushButton* stop = m_bottom->cmdStop;
    const QColor face = QApplication::palette().color(QPalette::Button);
    QPalette p = stop->palette();
    // The button's current colour decides the next one: if it equals the application's face, it
    // turns light red; anything else turns back to the face.
    p.setColor(QPalette::Button, p.color(QPalette::Button) == face ? QColor(255, 128, 128) : face);
    stop->setPalette(p);
}

}  // namespace tandemo
