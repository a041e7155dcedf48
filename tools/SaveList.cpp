/*
 * Handles the top pane's "save list" menu entry and the writing that follows. The click checks
 * that a job may start and that the grid has rows, then asks for a path through the injected
 * dialog. It then shows a lazily created options window for that path. The window's Ok callback
 * runs EnregistrerListeFile, which checks the same conditions again and brackets the writing with
 * SideJobStarted and SideJobEnded on the pane pair. While EnregistrerListe runs, the grid is
 * watched for resets and row changes, and progress goes to the window's bar; afterwards the result
 * is reported and the file may be opened.
 */
#include "tools/SaveList.h"

#include "common/GridModel.h"
#include "common/Launcher.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/PanePair.h"
#include "panes/RowChecks.h"
#include "tools/ListFileWriter.h"
#include "tools/SaveFileDialog.h"
#include "tools/frmSaveList.h"

namespace tandemo {

// Parented to the top pane as a QObject; when the menu has no save-list action, nothing is
// connected and only a direct call reaches the click handler.
SaveList::SaveList(FilePane& top, ISaveFileDialog& dialog)
    : QObject(&top), m_top(top), m_dialog(dialog) {
    if (QAction* entry = top.Menu().menuSaveList) {
        connect(entry, &QAction::triggered, this, &SaveList::menuSaveList_Click);
    }
}

SaveList::~SaveList() = default;

// The click and the Ok both go through this check, which asks the pane pair whether a Job command
// may start now.
bool SaveList::MayStart() const {
    return m_top.Pair().MayStart(PanePair::Command::Job);
}

void SaveList::menuSaveList_Click() {
    if (!MayStart()) {
        return;
    }
    // An empty grid ends the click with a message before any dialog is shown.
    if (GridListIsEmpty(m_top.Grid())) {
        m_top.Pair().services().questions.MsgBox(
            QStringLiteral("La liste est vide.\n\nIl n'y a rien à enregistrer"), MsgButtons::Ok,
            MsgIcon::None, kAppTitle);
        return;
    }
    // An empty path means the user cancelled the dialog.
    const QString path = AskFile();
    if (path.isEmpty()) {
        return;
    }
    // The window is made once, on the first click that gets a path, and reused afterwards. Its
    // onOk is therefore bound only once.
    if (!m_window) {
        m_window = std::make_unique<frmSaveList>(&m_top);
        m_window->onOk = [this] { EnregistrerListeFile(); };
    }
    m_window->ShowFor(path);
}

QString SaveList::AskFile() {
    IQuestions& questions = m_top.Pair().services().questions;
    // Answering No to the replace question opens the dialog again, so this returns only with an
    // accepted path or with an empty one on cancel.
    for (;;) {
        const QString path = m_dialog.GetSaveFileName(
            &m_top, QStringLiteral("Enregistrer la liste de recherche sous..."),
            QStringLiteral("Text file (*.txt)"), QStringLiteral("txt"));
        if (path.isEmpty()) {
            return QString();
        }
        // Any existing item, hidden ones included, is replaced only after the question.
        if (!EntryExists(path)) {
            return path;
        }
        // The question shows only the name part of the path, not its folder.
        if (questions.MsgBox(QStringLiteral("Le fichier ") + SplitPath(path).name +
                                 QStringLiteral(" existe déjà !\n\nVoulez-vous remplacer le "
                                                "fichier existant ?"),
                             MsgButtons::YesNo, MsgIcon::Exclamation,
                             QStringLiteral("Confirmer l'écrasement d'un fichier")) ==
            MsgAnswer::Yes) {
            return path;
        }
    }
}

void SaveList::EnregistrerListeFile() {
    GridModel& grid = m_top.Grid();
    frmSaveList* window = m_window.get();
    // Ok starts no writing inside another job or a transfer.
    if (!window || !MayStart() || GridListIsEmpty(grid)) {
        return;
    }
    PanePair& pair = m_top.Pair();
    const Services& services = pair.services();
    // The main window waits for the writing before it closes; the bottom pane
    // stays usable meanwhile (the top pane is disabled while the window shows).
    pair.SideJobStarted();
    window->Montrer(false);

    // A listing may replace the rows while events run (the top pane is given
    // back when the options window is closed): the writing then fails.
    bool changed = false;
    // The lambdas capture the local flag by reference, so every connection is disconnected below,
    // before this function returns.
    const auto markChanged = [&changed] { changed = true; };
    const QMetaObject::Connection watches[] = {
        connect(&grid, &QAbstractItemModel::modelAboutToBeReset, this, markChanged),
        connect(&grid, &QAbstractItemModel::rowsAboutToBeRemoved, this, markChanged),
        connect(&grid, &QAbstractItemModel::rowsAboutToBeInserted, this, markChanged)};

    // The writer gets a yield to run events during the work, two progress setters for the window's
    // bar, a hook that sets the start field to "1" when it corrects the start, and a query for
    // whether the grid changed.
    ListWriteContext ctx;
    ctx.yield = &services.yield;
    QProgressBar* bar = window->VokProgressBar1;
    ctx.setProgress = [bar](int value, int maximum) {
        bar->setRange(0, maximum);
        bar->setValue(value);
    };
    ctx.setProgressValue = [bar](int value) { bar->setValue(value); };
    QLineEdit* start = window->txtStart;
    ctx.startCorrected = [start] { start->setText(QStringLiteral("1")); };
    ctx.gridChanged = [&changed] { return changed; };
    // The path comes from the window's label, which ShowFor set from the path that AskFile
    // returned.
    const QString path = window->labFich->text();
    const ListWriteResult result =
        EnregistrerListe(grid, path, window->CheckedOnly(), window->Options(), ctx);
    for (const QMetaObject::Connection& watch : watches) {
        disconnect(watch);
    }

    if (!result.ok()) {
        services.questions.MsgBox(ListWriteFailureText(path, result), MsgButtons::Ok,
                                  MsgIcon::Exclamation, kAppTitle);
    } else if (services.questions.MsgBox(
                   QStringLiteral("La liste a été enregistrée avec succès\n\nVoulez voir ce "
                                  "fichier ?"),
                   MsgButtons::YesNo, MsgIcon::Information,
                   QStringLiteral("Enregistrement de la liste des fichiers")) == MsgAnswer::Yes) {
        services.opener.Open(path);
    }
    // The window is shown again and unloaded before the side job ends, so the pair sees the job
    // finished only after the window is gone.
    window->Montrer(true);
    window->Form_Unload();
    pair.SideJobEnded();
}

}  // namespace tandemo
