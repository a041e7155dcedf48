#pragma once

#include <QObject>
#include <QString>

namespace tandemo {

class FilePane;

// The in-place rename of one pane: its edit box `txtSaisie` opened over the
// name cell of the grid's current row. Enter commits, Esc cancels; while the
// box is open both panes are busy (without the animation and Stop). The box
// keeps the folder and name of the row it was opened on: the commit renames
// exactly that item.
class RenameBox : public QObject {
    Q_OBJECT
public:
    explicit RenameBox(FilePane& pane);

    // Opens the box over the current row's name cell with its whole text
    // selected; nothing on the header, the trailing empty row or without a
    // selection.
    void BeginRename();
    // Renames when `commit` (which becomes false when the box holds blanks
    // only), then closes the box and makes both panes ready again.
    void EndRename(bool& commit);
    bool IsOpen() const { return m_open; }

    // A character typed into the box (before the box takes it): Enter (13)
    // commits, Esc (27) cancels, and one of the nine forbidden characters
    // shows its message; it still reaches the box.
    void txtSaisie_KeyPress(int code);
    // A key released in the box: a forbidden character just typed is removed
    // (every occurrence) and the caret steps back one place.
    void txtSaisie_KeyUp();

    // The forbidden character waiting for the key release that removes it.
    QString RefusedChar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FilePane& m_pane;
    bool m_open = false;
    int m_row = 0;
    QString m_folder;
    QString m_name;
};

}  // namespace tandemo
