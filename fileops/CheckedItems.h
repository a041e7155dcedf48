#pragma once

#include <functional>

namespace tandemo {

class GridModel;
class IQuestions;

// Sets (`readOnly` true) or clears the read-only attribute of the items of the
// checked rows (rows 1 to RowCount with the checked flag). Folders and
// symbolic links are skipped; a row whose item changed follows it in its
// read-only flag and loses its "rewritten by the replace" flag; failures are
// skipped silently. Returns false, having done nothing, when the grid lists
// nothing; the caller then repaints nothing.
bool ChangerAttribut(GridModel& grid, bool readOnly);

// What the accent removal reaches beside the grid: the question and the
// failure messages, the busy switch of both panes (false: busy, true: ready)
// and the forced repaint of the grid's visible rows.
struct AccentRemovalContext {
    IQuestions* questions = nullptr;
    std::function<void(bool enable)> setPanesEnabled;
    std::function<void()> paintVisibleRowIcons;
};

// Renames the items of the checked rows, files and folders, to their names
// without accents (RemoveAccents), each under the first free name, after a
// question; a failed rename shows the failure message and the others go on.
// Does nothing, without a question, when the grid lists nothing (the command
// that calls it refuses while a transfer runs). Returns whether the panes were
// made busy (and ready again).
bool RemoveAccentsFromFileNames(GridModel& grid, const AccentRemovalContext& ctx);

}  // namespace tandemo
