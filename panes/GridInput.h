#pragma once

#include <QObject>
#include <QString>

namespace tandemo {

class FilePane;
struct SortContext;

// Commands of the grid's key table.
enum class GridKeyCommand {
    None,
    Open,  // Enter: as a double click on the current row
    DeleteSelection,
    SelectAll,
    Check,
    CopySelection,
    Uncheck,
    InvertChecks,
    Paste,
    CutSelection,
    Rename,
    Refresh,  // F5: the folder listed again, history untouched
};

// The command of a released key (Qt key code), with or without Ctrl held at its
// press. Shift and Alt make no difference; keys outside the table give None.
GridKeyCommand KeyTableCommand(int key, bool ctrl);

// The mouse and keys of one pane's file grid: the saved selection that the
// "Sélection" commands and the drag start act on, the header sort, opening an
// item (a folder is listed in the pane, a file opened by the desktop), the
// pop-up menu and the key table. The pane makes one and it follows the grid's
// signals, which come in the order press, release, click (and double click).
class GridInput : public QObject {
    Q_OBJECT
public:
    explicit GridInput(FilePane& pane);

    // A click (left button released on the press's grid): on an entry row the
    // selection is saved, clamped to the entry rows, and its size shown; on
    // the header the grid is sorted by the column under the mouse.
    void MSHFlexGrid_Click();
    // A double click on a row opens the current row's item (see OpenCurrentRow);
    // on the header it opens nothing.
    void MSHFlexGrid_DblClick();
    // A key released, with the modifiers held at its press (auto-repeat
    // releases never come here): the key table.
    void MSHFlexGrid_KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // A button pressed: the content menus follow the grid; the right button
    // opens the grid menu at the mouse (x, y in twips within the grid), any
    // other button arms the drag timer when the grid lists something.
    void MSHFlexGrid_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                               int y);
    // A button released: the drag timers stop and the selection is saved as
    // it stands.
    void MSHFlexGrid_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

    // Opens the item of the grid's current row: a folder row is listed in the
    // pane and enters its history (not while a transfer runs); a file row is
    // opened by the services' opener (the desktop's, through which the main
    // window opens a shortcut's target), also while a transfer runs.
    void OpenCurrentRow();

    // What the header sort reaches: the top pane's status label and progress
    // bar, the busy switch of both panes, the bottom pane's stop flag and the
    // forced repaint of this grid.
    SortContext MakeSortContext();

private:
    void HeaderClick(int column);
    void RunKeyCommand(GridKeyCommand command);

    FilePane& m_pane;
};

}  // namespace tandemo
