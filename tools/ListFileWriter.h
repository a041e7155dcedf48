#pragma once

#include <QString>
#include <functional>

#include "tools/ListConversion.h"

namespace tandemo {

class GridModel;
class IYield;

// What the writing of a list reaches outside the grid. Any member may be left
// empty; it is then skipped.
struct ListWriteContext {
    IYield* yield = nullptr;
    std::function<void(int value, int maximum)> setProgress;
    std::function<void(int value)> setProgressValue;
    // The starting position of the options was corrected to 1 (see ConvertListPath).
    std::function<void()> startCorrected;
    // True when the grid's rows were replaced while events ran.
    std::function<bool()> gridChanged;
};

// How a writing ended: 0, or the errno of the failure; `listChanged` when the
// grid changed under it.
struct ListWriteResult {
    int error = 0;
    bool listChanged = false;
    int written = 0;  // lines written
    bool ok() const { return error == 0 && !listChanged; }
};

// Writes the paths (folder and name cells) of the grid's entry rows, all of
// them or only the checked ones, in grid order, each converted with `options`
// and followed by CR LF, as the new content of `path`: the same bytes as the
// names, through a temporary file that replaces the file only once complete.
// Every 50 rows the bar moves and events run. On a failure the old file stays
// as it was.
ListWriteResult EnregistrerListe(const GridModel& grid, const QString& path, bool checkedOnly,
                                 ListConversion options, const ListWriteContext& ctx);

// The message that tells a failed writing, with the system's description.
QString ListWriteFailureText(const QString& path, const ListWriteResult& result);

}  // namespace tandemo
