/*
 * Carries the check-mark, selection, column-width, focus and wheel handlers of one pane's file
 * grid, working through the FilePane it is given and is parented to. The constructor installs the
 * grid's picture lookup and connects the grid's focus, scroll and wheel signals to handlers here.
 * Check-mark and select-all commands first ask the pair's MayStart guard with Command::Any, so
 * they do nothing while a job runs. After each change, status bar panels 4, 5 and 6 are rewritten
 * from the grid model.
 */
#include "panes/PaneGridPictures.h"

#include <QApplication>
#include <QPointer>

#include "common/GridModel.h"
#include "panes/FilePane.h"
#include "panes/GridColumns.h"
#include "panes/GridPictures.h"
#include "panes/GridView.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/RowChecks.h"

namespace tandemo {

// The object is parented to the pane and is deleted with it, so the m_pane reference lives as long
// as this object does.
PaneGridPictures::PaneGridPictures(FilePane& pane) : QObject(&pane), m_pane(pane) {
    GridView* grid = m_pane.MSHFlexGrid;
    InstallGridPictureLookup(*grid, m_pane.Pair());
    connect(grid, &GridView::GotFocus, this, &PaneGridPictures::MSHFlexGrid_GotFocus);
    connect(grid, &GridView::LostFocus, this, &PaneGridPictures::MSHFlexGrid_LostFocus);
    connect(grid, &GridView::Scroll, this, &PaneGridPictures::MSHFlexGrid_Scroll);
    connect(grid, &GridView::Wheel, this, &PaneGridPictures::OnWheel);
}

void PaneGridPictures::PaintVisibleRowIcons(bool force) {
    tandemo::PaintVisibleRowIcons(*m_pane.MSHFlexGrid, force);
}

void PaneGridPictures::ApplyCheckMarks(quint8 mode, bool all) {
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    GridModel& grid = m_pane.Grid();
    // The pane takes no input while it marks and repaints. Disabling it takes
    // the focus away from the grid, so the focus goes back where it was.
    const bool disable = !m_pane.testAttribute(Qt::WA_ForceDisabled);
    QPointer<QWidget> focus = QApplication::focusWidget();
    // Only a focus inside this pane is remembered; focus elsewhere is left alone. The QPointer
    // turns null if that widget is deleted during the marking.
    if (focus && !m_pane.isAncestorOf(focus)) {
        focus = nullptr;
    }
    if (disable) {
        m_pane.setEnabled(false);
    }
    SetRowChecks(mode, all, m_pane.CheckedCount, grid);
    // Force is true because the marks changed on rows that were already painted.
    PaintVisibleRowIcons(true);
    m_pane.StatusBar1->SetPanel(
        4, QString::number(m_pane.CheckedCount) + QStringLiteral(" fichier(s) coché(s) "));
    if (disable) {
        m_pane.setEnabled(true);
        if (focus && focus->isEnabled()) {
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
    // Panel 5 covers rows 1 to RowData(0), the whole list, with the last flag true, where the
    // selection sum in ShowSelectionStatus passes false.
    m_pane.StatusBar1->SetPanel(5, SumRowSizes(1, grid.RowData(0), grid, true));
}

void PaneGridPictures::ShowSelectionStatus() {
    const GridModel& grid = m_pane.Grid();
    int r1 = grid.Row();
    int r2 = grid.RowSel();
    // Row and RowSel are the two ends of the selection, in either order. For example, Row 9 and
    // RowSel 4 become the range 4 to 9.
    if (r1 > r2) {
        std::swap(r1, r2);
    }
    // One row (r1 == r2) gets the single-file lead.
    const QString lead =
        r1 == r2 ? QStringLiteral("Fichier sélectionné : ") : QStringLiteral("Sélection : ");
    m_pane.StatusBar1->SetPanel(6, lead + SumRowSizes(r1, r2, grid, false) + QLatin1Char(' '));
}

// The mode constants follow the header's 1 check, 0 uncheck and 2 invert. With `all` false, the
// command acts only on the current selection.
void PaneGridPictures::menuChk_Click() {
    ApplyCheckMarks(kCheckRows, false);
}
void PaneGridPictures::menuUnChk_Click() {
    ApplyCheckMarks(kUncheckRows, false);
}
void PaneGridPictures::menuInverseChk_Click() {
    ApplyCheckMarks(kInvertRowChecks, false);
}
void PaneGridPictures::menuChkAll_Click() {
    ApplyCheckMarks(kCheckRows, true);
}
void PaneGridPictures::menuUnChkAll_Click() {
    ApplyCheckMarks(kUncheckRows, true);
}
void PaneGridPictures::menuInverseChkAll_Click() {
    ApplyCheckMarks(kInvertRowChecks, true);
}

void PaneGridPictures::menuSelectAll_Click() {
    if (!m_pane.Pair().MayStart(PanePair::Command::Any)) {
        return;
    }
    GridModel& grid = m_pane.Grid();
    SelectAllRows(grid, true);
    // The saved bounds mirror the selection just made, row 1 to the count held in RowData(0), so a
    // later restore of the saved selection covers the whole list.
    m_pane.SavedRow = 1;
    m_pane.SavedRowSel = grid.RowData(0);
    ShowSelectionStatus();
}

void PaneGridPictures::menuInitLargGrille_Click() {
    // Folder mode is on when the sub-folder option is unchecked, the same test as
    // PaneNavigation::FolderMode.
    InitGridColumns(m_pane.Grid(), !m_pane.chkSubDir->isChecked());
}

void PaneGridPictures::MSHFlexGrid_GotFocus() {
    ShowGridFocus(m_pane.Pair(), m_pane.Index(), true);
}

void PaneGridPictures::MSHFlexGrid_LostFocus() {
    ShowGridFocus(m_pane.Pair(), m_pane.Index(), false);
}

void PaneGridPictures::MSHFlexGrid_Scroll() {
    // With force false, only rows not painted yet are painted, so a scroll costs only the newly
    // visible rows.
    PaintVisibleRowIcons(false);
}

void PaneGridPictures::MouseEvent1_WheelDown(quint8& argument) {
    // The argument is taken by reference but left unchanged here.
    if (argument == kWheelNotchArgument) {
        ScrollGridRows(1, kRowsPerNotch, *m_pane.MSHFlexGrid);
    }
}

void PaneGridPictures::MouseEvent1_WheelUp(quint8& argument) {
    if (argument == kWheelNotchArgument) {
        ScrollGridRows(-1, kRowsPerNotch, *m_pane.MSHFlexGrid);
    }
}

void PaneGridPictures::OnWheel(int notches) {
    // Each notch comes to the pane as one wheel event of argument 6.
    for (int i = 0; i < notches; ++i) {
        quint8 argument = kWheelNotchArgument;
        MouseEvent1_WheelDown(argument);
    }
    for (int i = 0; i > notches; --i) {
        quint8 argument = kWheelNotchArgument;
        MouseEvent1_WheelUp(argument);
    }
}

}  // namespace tandemo
