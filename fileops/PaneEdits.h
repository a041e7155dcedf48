#pragma once

#include <QObject>
#include <QString>

#include "panes/PanesState.h"

namespace tandemo {

class FilePane;
class RenameBox;

// The grid menu's edits of single items in one pane: "Renommer" (F2), the
// new folder, text file and shortcut of "Nouveau", and, on the checked rows,
// "Attribut" and (top pane) "Supprimer accents (noms de fichiers)". None of
// them acts while a transfer or a job runs, nor while a rename box is open.
class PaneEdits : public QObject {
    Q_OBJECT
public:
    explicit PaneEdits(FilePane& pane);

    RenameBox& Rename() { return *m_renameBox; }

    // --- Grid menu ---
    void menuRename_Click();                // "Renommer", F2: the rename box on the current row
    void menuNewDir_Click();                // "Dossier": a new folder, then its rename box
    void menuNewFile_Click();               // "Fichier": a new empty text file, then its rename box
    void menuNewLink_Click();               // "Raccourci": a shortcut to the current row's item
    void menuAttrReadOnly_Click();          // "Lecture Seule" / "Protéger ( Lecture Seule)"
    void menuAttrNormal_Click();            // "Normal"
    void menuSupprAccentsFileName_Click();  // top pane: accents out of the checked names

    // Creates the new folder (text file) in the folder of the path box of the
    // pane `pane` when that pane's last listing succeeded, and appends its
    // row. False when nothing was created (a failure shows a message).
    bool NewFolder(PaneIndex& pane);
    bool NewTextFile(PaneIndex& pane);
    // A shortcut to the current row's item, beside it, and its row.
    void NewShortcut();
    // Writes the created item into the trailing empty row, appends a new empty
    // row, selects the item's row and paints it.
    void AddNewItemRow(const QString& path, bool isFolder);
    // Selects `row` alone, in the name column, scrolled to the top. The saved
    // selection stays as it was.
    void SelectRow(int row);

private:
    bool CommandsRefused() const;
    void ShowMessage(const QString& text) const;

    FilePane& m_pane;
    RenameBox* m_renameBox;
};

}  // namespace tandemo
