#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "common/GridModel.h"

namespace tandemo {

class FileOperations;
class FilePane;
class PanePair;

// Dragging rows from one pane's grid onto either grid. A left press held
// 220 ms (`TimerDrag`) starts a drag of the pane's saved selection: the paste
// list is written with it at once, the pointer shows the drag icon, and every
// 200 ms (`timerDragMove`) the row under the pointer is tracked: shown in
// green, the grid scrolled when it is the top row or a partly shown last row.
// Releasing the button over a grid drops the rows on the tracked row: copied
// (Ctrl held, or another file system) or moved into the target pane's folder,
// or into the folder of a folder row.
//
// The drag is the program's own (a mouse grab on the source grid, an override
// cursor, a hit test on release), not the desktop's drag and drop: rows never
// leave the program and nothing from outside is taken in.
class PaneDragDrop : public QObject {
    Q_OBJECT
public:
    // Text colours of the rows: the drop target's green, the grid's normal text.
    static constexpr GridRgb kDropColor = 0x00C000;
    static constexpr GridRgb kNormalColor = 0x404000;
    // The title of the drop's messages.
    static const QString kDropTitle;

    PaneDragDrop(FilePane& pane, FileOperations& operations);
    ~PaneDragDrop() override;

    // `TimerDrag` fired: the button was held 220 ms; the drag begins.
    void TimerDrag_Timer();
    // `timerDragMove` fired: one tracking step of this pane's drag.
    void timerDragMove_Timer();
    // A drop on this pane's grid: MshDrop.
    void MSHFlexGrid_DragDrop();

    // One tracking step of this pane's drag, at the pointer's position.
    void TrackDragMove();
    // This pane's drag icon from its saved selection and the Ctrl key.
    void SetDragIcon();
    // The number (1 to 5) of the drag icon of this pane's grid.
    int DragIcon() const { return m_dragIcon; }
    bool Dragging() const { return m_dragging; }

    // Colours the text of columns 2 to 6 of one row.
    static void SetRowTextColor(int row, GridRgb color, GridModel& grid);
    // Gives the drop target rows of both grids their normal colour back.
    static void ClearDropHighlight(PanePair& pair);
    // Carries out the drop on the tracked row.
    void MshDrop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeginDrag();
    void EndDrag();
    void SetGridDragIcon(int number);
    void Released(QPoint globalPos);
    // Either Ctrl key is down: as the last event of the drag said, or as the
    // window system says now.
    static bool CtrlHeld();
    PaneDragDrop* Other() const;  // the other pane's, if there is one

    FilePane& m_pane;
    FileOperations& m_operations;
    bool m_dragging = false;
    QPointer<QWidget> m_port;  // the grabbed viewport of this pane's grid
    int m_dragIcon = 2;
    QPoint m_pointer;  // global position of the pointer during the drag
    // Modifiers of the last mouse event of the drag (one drag at a time).
    static Qt::KeyboardModifiers s_modifiers;
};

}  // namespace tandemo
