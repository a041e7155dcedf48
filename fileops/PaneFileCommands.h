#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "fileops/PasteList.h"

namespace tandemo {

class FilePane;
class TransferRunner;

// The copy, cut, delete and paste commands of one pane's grid, over the
// program's one paste list: "Sélection", "Tout" and "Items Cochés" >
// "Copier", "Couper", "Supprimer", "Coller" and "Voir la liste des fichiers à
// copier". Each hangs on its entry of the grid menu, which the key table
// triggers too. None acts
// while the panes are busy; those that write the list or start a transfer do
// nothing while a transfer runs, and those that start a transfer nothing
// while the saved list is written.
class PaneFileCommands : public QObject {
    Q_OBJECT
public:
    PaneFileCommands(FilePane& pane, TransferRunner& transfers);

    // Rewrites the paste list from rows `first` to `last` of this pane's grid
    // (see the engine's FillPasteList) and enables "Coller" in both panes.
    // Nothing when either row is 0 or a transfer runs.
    void FillPasteList(PasteAction action, int first, int last, bool onlyChecked,
                       const QString& folder);
    // Sends the items of those rows to the trash through the transfer, then
    // lists both panes again. No question but the transfer's own.
    void DeleteRows(int first, int last, bool onlyChecked, const QString& folder);

    void menuSelCopy_Click();
    void menuSelCut_Click();
    void menuSelDel_Click();
    void menuAllCopy_Click();
    void menuAllCut_Click();
    void menuAllDel_Click();
    void menuChkCopy_Click();
    void menuChkCut_Click();
    void menuChkDel_Click();
    // "Coller": runs the paste list into this pane's folder and shows the
    // result in panel 4.
    void menuPaste_Click();
    // Shows the paste-list window.
    void menuViewPaste_Click();

    // The title of the message that refuses a paste's destination.
    static const QString kPasteRefusedTitle;

private:
    enum class Rows { Selection, All, Checked };
    struct RowRange {
        int first;
        int last;
        bool onlyChecked;
    };
    // The rows a command of `rows` acts on; none when its parent menu
    // ("Sélection", "Tout", "Items Cochés") is disabled.
    std::optional<RowRange> RangeOf(Rows rows) const;
    void ListRows(Rows rows, PasteAction action);
    void DeleteRowsOf(Rows rows);
    // A job runs, or a transfer runs: nothing writes the list or starts one;
    // `startsJob` (a delete or a paste starts a transfer): nor while the
    // saved list is written.
    bool Blocked(bool startsJob) const;

    FilePane& m_pane;
    TransferRunner& m_transfers;
};

}  // namespace tandemo
