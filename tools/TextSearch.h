#pragma once

#include <QStringList>

namespace tandemo {

class GridModel;
class ToolFiles;
struct ToolsRunHooks;

struct TextSearchResult {
    int found = 0;         // files holding at least one search text
    bool stopped = false;  // Stop ended the row loop early
    double seconds = 0;    // duration of the run
};

// "Voir les fichiers": reads the file of every entry row (folder rows are
// passed over) and marks `rdFound` on those holding at least one of the
// search texts (those empty as typed are skipped). Every file searched loses
// its replaced, painted and found marks first; in check mode also its check
// mark, and the found files are checked; `checkedCount` is then the number of
// checked rows of the grid. A file that cannot be read keeps its marks and
// gets an entry in `errors`. Nothing is ever written.
TextSearchResult ViewFilesContaining(GridModel& grid, const QStringList& searchTexts, bool check,
                                     int& checkedCount, const ToolsRunHooks& hooks,
                                     QStringList& errors, ToolFiles& files);

}  // namespace tandemo
