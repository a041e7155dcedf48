#pragma once

#include <QObject>
#include <QStringList>

namespace tandemo {

class FilePane;

// The search and replacement lists of the top pane's tools frame: pairs of
// texts kept aligned item by item. The search list ends with the item
// "Ajouter une recherche"; picking it adds an empty pair. A pick in either
// list makes that pair current in both; each keystroke in either text field
// edits the current pair. Also keeps the find and replace commands' enabled
// state.
class ToolsFramePairs : public QObject {
    Q_OBJECT
public:
    static inline const QString kSentinel = QStringLiteral("Ajouter une recherche");

    explicit ToolsFramePairs(FilePane& top);

    // Selection handling: item `picked` of list `index` (0 search, 1
    // replacement) was picked by the user.
    void cmbReplace_Click(int index, int picked);
    // Edit handling: the text field of list `index` changed by the user.
    void cmbReplace_Change(int index);

    // Enables "Voir les fichiers" (button and menu entries) when the top grid
    // lists something and a search text is not empty; disables "Remplacer !"
    // and its menu entry in every case: a new find must enable them.
    void UpdateReplaceButtons();
    // Enables or disables "Remplacer !" and "Remplacer dans les fichiers".
    void SetReplaceEnabled(bool enabled);

    // The pairs' texts, in list order (the sentinel left out).
    QStringList SearchTexts() const;
    QStringList ReplacementTexts() const;

    int ReplacePairIndex = 0;  // the current pair

private:
    FilePane& m_top;
};

}  // namespace tandemo
