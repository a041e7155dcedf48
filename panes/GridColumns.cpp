/*
 * Gives a GridModel its column layout and look. InitGridColumns sets the seven column widths, with
 * the folder column's width chosen by mode, then applies the colours and calls SetGridHeaders to
 * fill row 0.
 */
#include "panes/GridColumns.h"

#include "common/GridModel.h"

namespace tandemo {

void InitGridColumns(GridModel& grid, bool folderMode) {
    grid.SetColWidth(colState, kWidthState);
    grid.SetColWidth(colIcon, kWidthIcon);
    grid.SetColWidth(colAttr, kWidthAttr);
    grid.SetColWidth(colName, kWidthName);
    grid.SetColWidth(colFolder, folderMode ? kWidthFolderHidden : kWidthFolderShown);
    grid.SetColWidth(colSize, kWidthSize);
    grid.SetColWidth(colDate, kWidthDate);

    // The colours are read, changed and written back, so any colour not set here, such as the
    // selection background, keeps the value the grid already holds.
    GridModel::Colors colors = grid.GridColors();
    colors.headerBack = 0xCDCDCD;
    colors.selectionText = 0xFFFFFF;
    colors.cellBack = 0xFFFFFF;
    colors.text = 0x404000;
    grid.SetGridColors(colors);

    SetGridHeaders(grid);
}

void SetGridHeaders(GridModel& grid) {
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetTextMatrix(0, colFolder, QStringLiteral("Dans le dossier"));
    grid.SetTextMatrix(0, colSize, QStringLiteral("Taille (octets)"));
    grid.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
}

}  // namespace tandemo
