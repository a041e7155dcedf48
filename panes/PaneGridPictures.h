#pragma once

#include <QObject>

namespace tandemo {

class FilePane;

// The check marks, the selection status, "select all", the header colour of
// the focused grid and the wheel of one pane's file grid. Each pane makes one
// in its constructor; it installs the grid's picture lookup and follows the
// grid's focus, scroll and wheel signals. The grid menu connects its entries
// to the public handlers below.
class PaneGridPictures : public QObject {
    Q_OBJECT
public:
    // Argument of the wheel events: one notch of the mouse wheel over the grid.
    static constexpr quint8 kWheelNotchArgument = 6;
    // Rows one notch scrolls.
    static constexpr int kRowsPerNotch = 3;

    explicit PaneGridPictures(FilePane& pane);

    // Paints the state pictures and icons of the grid's visible rows (every
    // visible row when `force`, else only those not painted yet).
    void PaintVisibleRowIcons(bool force);

    // Checks (mode 1), unchecks (0) or inverts (2) the rows of the grid's
    // current selection, or every row when `all`; repaints; writes panel 4
    // (the number of checked rows) and panel 5 (their size).
    void ApplyCheckMarks(quint8 mode, bool all);
    // Panel 6: the size of the rows of the grid's current selection.
    void ShowSelectionStatus();

    // --- Grid menu ("Grille") ---
    void menuChk_Click();            // "Cocher [C]" of "Sélection"
    void menuUnChk_Click();          // "Décocher [D]" of "Sélection"
    void menuInverseChk_Click();     // "Inverser [I]" of "Sélection"
    void menuChkAll_Click();         // "Cocher" of "Tout"
    void menuUnChkAll_Click();       // "Décocher" of "Tout"
    void menuInverseChkAll_Click();  // "Inverser" of "Tout"
    // "Tout Sélectionner" of "Tout": selects rows 1 to RowCount, saves them as
    // the pane's selection (SavedRow 1, SavedRowSel RowCount), writes panel 6.
    void menuSelectAll_Click();
    // "Largeur des colonnes par défaut" of "Options": default column widths of
    // the pane's mode (folder mode when "sous dossiers" is unchecked).
    void menuInitLargGrille_Click();

    // --- Grid events ---
    void MSHFlexGrid_GotFocus();   // header cyan
    void MSHFlexGrid_LostFocus();  // header grey
    void MSHFlexGrid_Scroll();     // paints the rows that came into view
    // Wheel events: `argument` 6 is one notch and scrolls three rows down
    // (WheelDown) or up (WheelUp); any other value does nothing.
    void MouseEvent1_WheelDown(quint8& argument);
    void MouseEvent1_WheelUp(quint8& argument);

private:
    // Whole notches reported by the grid: positive down the list.
    void OnWheel(int notches);

    FilePane& m_pane;
};

}  // namespace tandemo
