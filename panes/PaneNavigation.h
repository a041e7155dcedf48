#pragma once

#include <QObject>
#include <QString>

namespace tandemo {

class FilePane;

// The path bar of a pane: the path box, the filter box, the sub-folder option
// and its search button, the parent button, the navigation history (list,
// previous, next and history buttons) and the tree click. It decides what
// enters the history and when the pane lists its folder.
class PaneNavigation : public QObject {
    Q_OBJECT
public:
    // Tips of the history button, which tell its state: closed, then open.
    static inline const QString kHistoryClosedTip = QStringLiteral("Historique de navigation");
    static inline const QString kHistoryOpenTip = QStringLiteral("Fermer l'historique");

    explicit PaneNavigation(FilePane& pane);

    // Appends the path box's text to the history and makes it the current entry.
    void AddPathToHistory();

    void TxtPath_KeyPress();  // Enter in the path box
    void TxtPath_Change();
    void txtfiltre_KeyPress();  // Enter in the filter box
    void cmdSearch_Click();
    void chkSubDir_Click();
    void cmdHisto_Click();
    void cmbHisto_Click(int index);
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdParent_Click();
    void TreeView1_NodeClick(const QString& folderPath);
    void menuRefresh_Click();

private:
    // Every command here lists a folder: none starts while a job or a
    // transfer runs.
    bool Refused() const;
    void SetCurrentEntry(int index);  // with the list's own reaction held off
    bool FolderMode() const;

    FilePane& m_pane;
};

}  // namespace tandemo
