#pragma once

#include <QTableView>

#include "panes/GridDelegate.h"
#include "panes/KeyChords.h"

namespace tandemo {

class GridModel;
class GridHeaderView;

// The file grid on screen: a QTableView over a GridModel. Grid row 0 is the
// view's header; grid rows 1.. are the model's rows. The selection is the
// model's block between the current cell and the selection corner, which the
// mouse and the keys move. Rows, coordinates and sizes that the pane reads
// and writes are in grid rows and twips (15 twips a pixel).
//
// The view does not scroll on the wheel: it reports notches (`Wheel`) and
// the pane scrolls. A key is reported at its release with the modifiers held
// at its press; releases from auto-repeat, and releases of keys pressed
// before the grid had the keyboard, are not reported.
// Mouse events come in the order press, release, click; a double click gives
// press, release, click, double click, release.
class GridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeightPx = 16;  // 240 twips

    explicit GridView(GridModel* model, QWidget* parent = nullptr);
    ~GridView() override;

    GridModel* Model() const { return m_model; }
    // Installs the lookup that turns picture ids into pictures (cells and header).
    void SetPictureLookup(GridPictureLookup lookup);

    // First visible entry row; writing it scrolls (as far as the grid allows).
    // A row outside 1 .. Rows() - 1 is refused.
    int TopRow() const;
    void SetTopRow(int row);
    // Last entry row shown, even partly; TopRow() - 1 when no entry row is shown.
    int LastVisibleRow() const;
    // Whether the row is shown, even partly, in the grid window (row 0: the header).
    bool RowIsVisible(int row) const;

    // The cell under the pointer at the last mouse event: row 0 on the header,
    // -1 where there is no cell.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // The current cell's rectangle within the grid, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Places the grid within its parent, in twips; a negative width or height
    // keeps the old one.
    void SetGeometryTwips(int left, int top, int width, int height);

Q_SIGNALS:
    void GotFocus();
    void LostFocus();
    void Click();
    void DblClick();
    // A key released; `modifiers` are those held when it was pressed.
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // Position within the grid, in twips.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Scroll();  // the top row changed
    // Whole wheel notches: positive when the wheel turns towards the user
    // (down the list), negative when it turns away.
    void Wheel(int notches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyColWidth(int col);
    void ApplyAllColWidths();
    void OnSectionResized(int col, int oldSize, int newSize);
    void TrackBodyCell(QPoint viewportPos);
    void TrackHeaderCell(QPoint headerPos);
    void SelectBodyCell(QPoint viewportPos, bool extend);
    void ExtendToPointer(QPoint viewportPos);
    void Pressed(QWidget* source, QMouseEvent* event);
    void Released(QWidget* source, QMouseEvent* event);
    void DoubleClicked(QWidget* source, QMouseEvent* event);
    void HandleWheel(QWheelEvent* event);
    void EnsureCellVisible(int row, int col);
    QRect CurrentCellRect() const;
    QPoint ToTwips(QWidget* source, QPoint pos) const;

    GridModel* m_model;
    GridDelegate* m_delegate;
    GridHeaderView* m_header;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_selecting = false;         // the left button drags the selection corner
    bool m_leftPressed = false;       // a left press on the grid waits for its release
    bool m_afterDoubleClick = false;  // the next release ends a double click
    bool m_headerResized = false;     // a column was resized during the press
    bool m_applyingWidths = false;    // the view itself resizes the columns
    int m_wheelRemainder = 0;         // eighths of a degree not yet a whole notch
    KeyChords m_keysDown;             // keys pressed on the grid, not yet released
};

}  // namespace tandemo
