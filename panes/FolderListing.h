#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tandemo {

class GridModel;
class IQuestions;
class IClock;
class IYield;

// What a listing needs from its surroundings: the missing-folder message box,
// the clock for its duration, the yield to the event loop, the shared stop
// flag (read at each folder and each name, cleared at the end), the status
// label that shows its progress, and the hiding of the Stop button once the
// walk is over. Any of them may be left empty.
struct ListingContext {
    explicit ListingContext(IClock& clock) : clock(clock) {}

    IClock& clock;
    IQuestions* questions = nullptr;
    IYield* yield = nullptr;
    bool* stopRequested = nullptr;
    std::function<void(const QString&)> setStatus;
    std::function<void()> hideStop;
};

// Lists `folder` into `grid`: in folder mode (withSubFolders false) the
// entries of the folder itself, folders first when `withFolders`; with
// sub-folders, every matching file of the folder and of all folders below it,
// breadth first. `filter` is one wildcard pattern (WildcardPattern). Names
// beginning with "." are never listed; symbolic links are never descended.
// `count` receives the number of rows written; `folderQueue` is the work list
// of folders still to visit (emptied first). Returns false, after a message
// box, when `folder` is not an existing folder given by an absolute path; the
// grid then holds the header row and the empty row only. A stopped walk keeps
// what it found and returns true.
bool SearchFolderTree(const QString& folder, const QString& filter, bool withSubFolders, int& count,
                      QStringList& folderQueue, GridModel& grid, ListingContext& ctx,
                      bool withFolders);

}  // namespace tandemo
