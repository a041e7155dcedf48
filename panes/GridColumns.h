#pragma once

namespace tandemo {

class GridModel;

// Column widths in twips.
constexpr int kWidthState = 300;
constexpr int kWidthIcon = 300;
constexpr int kWidthName = 3240;
constexpr int kWidthFolderHidden = 5;  // folder mode: the column is in effect hidden
constexpr int kWidthFolderShown = 3000;
constexpr int kWidthSize = 1500;
constexpr int kWidthDate = 1800;
constexpr int kWidthAttr = 650;

// Sets the column widths for folder mode or sub-folder mode, the grid's
// colours, then the header texts. Neither clears nor lists. The selection
// background is left to the view, which takes the system highlight colour.
void InitGridColumns(GridModel& grid, bool folderMode);

// Writes the four header texts of row 0 (columns 2 to 5).
void SetGridHeaders(GridModel& grid);

}  // namespace tandemo
