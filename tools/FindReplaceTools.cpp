/*
 * Wires the top pane's tools-frame buttons and grid-menu entries to the find and replace runs, and
 * drives each run on the pane pair. A run is refused unless the pair's MayStart allows a job.
 * StartJob then marks the job, disables the panes and resets the bar. The find or replace routine
 * runs with hooks for yielding, stopping and progress. Afterwards come the end panels, the replace
 * button's state and the error list. Errors gathered in the pair's List2 are shown in one "Infos"
 * window that is made on first need and reused; the help window is likewise made once.
 */
#include "tools/FindReplaceTools.h"

#include <QAction>
#include <QProgressBar>

#include "common/Clock.h"
#include "common/Launcher.h"
#include "common/Questions.h"
#include "common/TextFormat.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PaneGridPictures.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/ToolsFrame.h"
#include "tools/ErrorList.h"
#include "tools/ReplaceInFiles.h"
#include "tools/TextSearch.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsFramePairs.h"
#include "tools/ToolsRun.h"
#include "tools/frmAideSearch.h"
#include "tools/frmInfos.h"

namespace tandemo {

// m_pairs is built from m_top, which the header declares before it, so that reference is bound
// before ToolsFramePairs receives it; reordering those members would hand it an unbound reference.
FindReplaceTools::FindReplaceTools(PanePair& pair, QString programDir, ToolFiles* files)
    : QObject(&pair),
      m_pair(pair),
      m_top(*pair.frmTop()),
      m_programDir(std::move(programDir)),
      m_pairs(new ToolsFramePairs(m_top)) {
    // A given ToolFiles is borrowed; otherwise one is owned through m_ownFiles. Either way the
    // runs reach files only through m_files.
    if (files) {
        m_files = files;
    } else {
        m_ownFiles = std::make_unique<ToolFiles>();
        m_files = m_ownFiles.get();
    }
    ToolsFrame* tools = m_top.FrameReplace;
    connect(tools->cmdViewReplace, &QPushButton::clicked, this,
            &FindReplaceTools::cmdViewReplace_Click);
    connect(tools->cmdReplaceInFile, &QPushButton::clicked, this,
            &FindReplaceTools::cmdReplaceInFile_Click);
    connect(tools->CmdAideSearch, &QToolButton::clicked, this,
            &FindReplaceTools::CmdAideSearch_Click);
    // The grid menu's entries press the buttons: a disabled button (the panes
    // busy, or the command not ready) does nothing.
    const GridMenu& menu = m_top.Menu();
    connect(menu.menuViewReplace, &QAction::triggered, tools->cmdViewReplace, &QPushButton::click);
    connect(menu.menuReplaceInFile, &QAction::triggered, tools->cmdReplaceInFile,
            &QPushButton::click);
    // The replace buttons are refreshed after each listing of the top pane, since a new listing
    // changes which rows the tools act on.
    connect(&m_top, &FilePane::ListingEnded, m_pairs, &ToolsFramePairs::UpdateReplaceButtons);
}

// Both windows are made with no parent passed, so they are deleted here. m_infos is a QPointer: a
// window already destroyed leaves it null, and deleting null does nothing.
FindReplaceTools::~FindReplaceTools() {
    delete m_help;
    delete m_infos.data();
}

void FindReplaceTools::cmdViewReplace_Click() {
    // A refused start shows no question at all.
    if (!m_pair.MayStart(PanePair::Command::Job)) {
        return;
    }
    const MsgAnswer answer = m_pair.services().questions.MsgBox(
        QStringLiteral("Rechercher dans la liste les fichiers contenant le(s) texte(s) :\n\n\n"
                       "Voulez-vous cocher les fichiers trouvés en même temps ?\n\n"
                       "(les fichiers trouvés seront marqués en vert)"),
        MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Rechercher le(s) texte(s) :"));
    if (answer == MsgAnswer::Yes) {
        ViewFilesContaining(true);
    } else if (answer == MsgAnswer::No) {
        ViewFilesContaining(false);
    }
}

void FindReplaceTools::StartJob(int rowCount) {
    m_pair.JobStarted();
    m_pair.SetPanesEnabled(false, 1);
    // The maximum is at least 1: with zero entry rows the range is 0..1 rather than 0..0, which
    // QProgressBar would draw as a busy indicator.
    m_top.VokProgressBar1->setRange(0, std::max(rowCount, 1));
    m_top.VokProgressBar1->setValue(0);
}

void FindReplaceTools::WriteEndPanels(int count, double seconds) {
    PaneStatusBar* status = m_top.StatusBar1;
    status->SetPanel(4,
                     QString::number(m_top.CheckedCount) + QStringLiteral(" fichier(s) coché(s) "));
    status->SetPanel(5, QString::number(count) + QStringLiteral(" contenant la recherche "));
    // The end text depends on the bottom pane's stop flag, so both runs call this before they
    // reset that flag.
    const bool stopped = m_pair.frmBottom2()->StopRequested;
    status->SetPanel(2, (stopped ? QStringLiteral("Recherche stoppée à ")
                                 : QStringLiteral("Recherche terminée en ")) +
                            SecondesToTime(seconds, false));
}

void FindReplaceTools::ViewFilesContaining(bool check) {
    FilePane* bottom = m_pair.frmBottom2();
    GridModel& grid = m_top.Grid();
    StartJob(EntryRowCount(grid));
    ToolsRunHooks hooks(m_pair.services().clock);
    hooks.yield = &m_pair.services().yield;
    // The bottom pane's Stop button sets this flag; the search reads it through the hooks to end
    // early.
    hooks.stopRequested = &bottom->StopRequested;
    hooks.setProgress = [this](int row) { m_top.VokProgressBar1->setValue(row); };
    const TextSearchResult result = tandemo::ViewFilesContaining(
        grid, m_pairs->SearchTexts(), check, m_top.CheckedCount, hooks, m_pair.List2, *m_files);
    m_top.VokProgressBar1->hide();
    m_top.GridPictures()->PaintVisibleRowIcons(true);
    WriteEndPanels(result.found, result.seconds);
    // Reset after WriteEndPanels has read it, so the next run does not start already stopped.
    bottom->StopRequested = false;
    m_pair.SetPanesEnabled(true, 1);
    // "Remplacer !" is enabled only when at least one file holds a search text.
    m_pairs->SetReplaceEnabled(result.found > 0);
    ShowErrorList(kFindErrorsHeading);
    m_pair.JobEnded();
}

void FindReplaceTools::cmdReplaceInFile_Click() {
    if (m_pair.MayStart(PanePair::Command::Job)) {
        ReplaceInFiles();
    }
}

void FindReplaceTools::ReplaceInFiles() {
    FilePane* bottom = m_pair.frmBottom2();
    GridModel& grid = m_top.Grid();
    const Services& services = m_pair.services();
    StartJob(EntryRowCount(grid));
    ToolsRunHooks hooks(services.clock);
    hooks.yield = &services.yield;
    hooks.stopRequested = &bottom->StopRequested;
    hooks.setProgress = [this](int row) { m_top.VokProgressBar1->setValue(row); };
    const ToolsFramePairs* pairs = m_pairs;
    const ReplaceResult result = tandemo::ReplaceInFiles(
        grid, pairs->SearchTexts(), pairs->ReplacementTexts(), m_top.TxtPath->text(), hooks,
        services.myMsgBox, &services.questions, m_pair.List2, *m_files);
    m_top.VokProgressBar1->hide();
    // Without a backup folder the run ends here, with no end panels, no error list and no
    // question; errors it gathered stay in List2 until a later ShowErrorList.
    if (result.backupFolder.isEmpty()) {
        bottom->StopRequested = false;
        m_pair.SetPanesEnabled(true, 1);
        m_pair.JobEnded();
        return;
    }
    m_top.GridPictures()->PaintVisibleRowIcons(true);
    WriteEndPanels(result.rewritten, result.seconds);
    bottom->StopRequested = false;
    m_pair.SetPanesEnabled(true, 1);
    // As after a find, the replace button stays enabled only when at least one file was rewritten.
    m_pairs->SetReplaceEnabled(result.rewritten > 0);
    // The error list is the only word of the files left as they were: the
    // last question is asked over it, so that it stays in sight while the
    // question waits, and it is active above the main window once answered
    // (window managers differ in which window they activate then).
    const bool errorsShown = ShowErrorList(kReplaceErrorsHeading);
    const MsgAnswer answer = services.questions.MsgBoxOver(
        errorsShown ? m_infos.data() : nullptr,
        QStringLiteral("Les fichiers originaux ont été copiés dans :\n") + result.backupFolder +
            QStringLiteral("\n\nVoulez-vous voir ce dossier ?"),
        MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Remplacements effectués"));
    if (errorsShown) {
        BringInfosToFront();
    }
    // Only an explicit Yes opens the backup folder; No leaves it closed.
    if (answer == MsgAnswer::Yes) {
        services.opener.Open(result.backupFolder);
    }
    m_pair.JobEnded();
}

bool FindReplaceTools::ShowErrorList(const QString& heading) {
    QStringList& errors = m_pair.List2;
    if (errors.isEmpty()) {
        return false;
    }
    // The heading's time comes from the clock service, so tests can fix it.
    const QDateTime now = m_pair.services().clock.Now();
    // If the window was closed and destroyed, the QPointer is null and a new one is made.
    if (!m_infos) {
        m_infos = new frmInfos();
    }
    m_infos->SetText(ErrorListText(heading, now, errors));
    m_infos->show();
    // A window left open by an earlier run may lie below the main window.
    BringInfosToFront();
    // Emptied once shown, so the next run's list starts empty and a second call shows nothing.
    errors.clear();
    return true;
}

// raise alone restacks without giving focus; activateWindow gives it focus too.
void FindReplaceTools::BringInfosToFront() {
    if (m_infos) {
        m_infos->raise();
        m_infos->activateWindow();
    }
}

void FindReplaceTools::CmdAideSearch_Click() {
    if (!m_help) {
        // Made on the first click and kept for later clicks, which only show and raise it.
        m_help = new frmAideSearch(m_programDir);
    }
    m_help->show();
    m_help->raise();
}

}  // namespace tandemo
