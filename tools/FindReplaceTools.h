#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "tools/frmInfos.h"

namespace tandemo {

class FilePane;
class PanePair;
class ToolFiles;
class ToolsFramePairs;
class frmAideSearch;

// The top pane's text tools: "Voir les fichiers" (find the files holding a
// search text), "Remplacer !" (replace the texts in the checked and found
// files, with backups), the search help and the error list window, with the
// search and replacement pairs of the tools frame. Made by the main window
// once both panes exist; it wires itself to the tools frame's buttons, makes
// the grid menu's entries press those buttons, and refreshes the buttons at
// the end of each listing of the top pane.
class FindReplaceTools : public QObject {
    Q_OBJECT
public:
    // `programDir` holds the help file. `files` replaces the real file
    // operations (tests); the tools then use it without owning it.
    FindReplaceTools(PanePair& pair, QString programDir, ToolFiles* files = nullptr);
    ~FindReplaceTools() override;

    // "Voir les fichiers": asks whether to check the found files (Yes: check
    // mode, No: marks only, Cancel: nothing), then runs the find.
    void cmdViewReplace_Click();
    void ViewFilesContaining(bool check);
    // "Remplacer !".
    void cmdReplaceInFile_Click();
    void ReplaceInFiles();
    // Shows the error list under `heading` in "Tandemo - Infos", above the
    // other windows and active, and empties it; nothing when the list is
    // empty. True when it showed the window.
    bool ShowErrorList(const QString& heading);
    // Shows the help window, made at its first showing.
    void CmdAideSearch_Click();

    ToolsFramePairs& Pairs() const { return *m_pairs; }
    frmAideSearch* HelpWindow() const { return m_help; }
    frmInfos* InfosWindow() const { return m_infos; }

private:
    void StartJob(int rowCount);
    void WriteEndPanels(int count, double seconds);
    // Puts "Tandemo - Infos" above the other windows and activates it.
    void BringInfosToFront();

    PanePair& m_pair;
    FilePane& m_top;
    QString m_programDir;
    ToolsFramePairs* m_pairs;
    std::unique_ptr<ToolFiles> m_ownFiles;
    ToolFiles* m_files = nullptr;
    frmAideSearch* m_help = nullptr;
    QPointer<frmInfos> m_infos;
};

}  // namespace tandemo
