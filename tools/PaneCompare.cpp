/*
 * Connects the "Comparer" and "Doublons" buttons to one run of tandemo::CompareLists over the top
 * and bottom grids. The run gets a context of callbacks, so the compare routine touches the panes
 * only through them: hiding the bar, repainting row icons, setting checked counts and writing
 * status panels. Both buttons pass through MayStart. The run is bracketed by JobStarted and
 * JobEnded.
 */
#include "tools/PaneCompare.h"

#include <QLabel>
#include <QProgressBar>

#include "common/Questions.h"
#include "common/Services.h"
#include "panes/FilePane.h"
#include "panes/GridInput.h"
#include "panes/PaneGridPictures.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/ToolsFrame.h"
#include "tools/CompareLists.h"

namespace tandemo {

namespace {

const QString kSameFolderTitle = QStringLiteral("Tamdemo : comparer des répertoires : ATTENTION !");
const QString kSameFolderText = QStringLiteral(
    "Vous allez comparer au sein d'un même réperoire !\r\n"
    "Cela semble risqué et inutile.\r\n\r\n"
    "Etes-vous sûr(e) de vouloir continuer ?");

}  // namespace

PaneCompare::PaneCompare(FilePane& top) : QObject(&top), m_top(top) {
    ToolsFrame* tools = top.FrameReplace;
    connect(tools->cmdCmp, &QPushButton::clicked, this, &PaneCompare::cmdCmp_Click);
    connect(tools->cmdDouble, &QPushButton::clicked, this, &PaneCompare::cmdDouble_Click);
}

bool PaneCompare::MayStart() const {
    const PanePair& pair = m_top.Pair();
    // A bottom pane is also needed, since every run reads its grid and its stop flag.
    return pair.MayStart(PanePair::Command::Job) && pair.frmBottom2();
}

void PaneCompare::cmdCmp_Click() {
    if (!MayStart()) {
        return;
    }
    FilePane* bottom = m_top.Pair().frmBottom2();
    // The texts as typed, compared exactly: not the folders they name.
    if (m_top.TxtPath->text() == bottom->TxtPath->text()) {
        // Only an explicit Yes goes on; No or closing the box cancels the compare.
        if (m_top.Pair().services().questions.MsgBox(kSameFolderText, MsgButtons::YesNo,
                                                     MsgIcon::Exclamation,
                                                     kSameFolderTitle) != MsgAnswer::Yes) {
            return;
        }
    }
    CompareLists(false);
}

void PaneCompare::cmdDouble_Click() {
    if (MayStart()) {
        CompareLists(true);
    }
}

void PaneCompare::CompareLists(bool duplicates) {
    PanePair& pair = m_top.Pair();
    FilePane* bottom = pair.frmBottom2();
    ToolsFrame* tools = m_top.FrameReplace;
    // The main window waits for the run before it closes (it asks it to stop).
    pair.JobStarted();

    CompareContext ctx(pair.services().clock);
    ctx.sort = m_top.Input().MakeSortContext();
    ctx.stopRequested = &bottom->StopRequested;
    QProgressBar* bar = m_top.VokProgressBar1;
    ctx.hideProgress = [bar] { bar->hide(); };
    // The grid index picks the pane through the pair; a pane without grid pictures gets no
    // repaint.
    ctx.paintVisibleRowIcons = [&pair](int grid) {
        if (PaneGridPictures* pictures = pair.Pane(grid)->GridPictures()) {
            pictures->PaintVisibleRowIcons(true);
        }
    };
    ctx.showCount = [&pair](int grid, int checked, const QString& text) {
        FilePane* pane = pair.Pane(grid);
        // The count is stored in the pane as well as shown, so that pane's later status panels use
        // the compared count.
        pane->CheckedCount = checked;
        pane->StatusBar1->SetPanel(4, text);
    };
    FilePane* top = &m_top;
    ctx.showEnd = [top](const QString& text) { top->StatusBar1->SetPanel(2, text); };

    CompareOptions options;
    options.duplicates = duplicates;
    // The options are read from the check boxes at each run, so a change applies to the next
    // click.
    options.sameDate = tools->chkCmpDate->isChecked();
    options.sameSize = tools->ChkCmpSize->isChecked();
    tandemo::CompareLists(m_top.Grid(), bottom->Grid(), options, ctx);
    // Reached whether the compare finished or was stopped, so the main window is never left
    // waiting.
    pair.JobEnded();
}

}  // namespace tandemo
