#pragma once

#include <array>

namespace tandemo {

// State of the main window and file panes that both panes share.
// One instance lives for the program (`PanesState::Instance()`); tests reset it.
struct PanesState {
    bool gEventsEnabled = false;        // history and list events armed
    std::array<bool, 2> gPaneListed{};  // per pane index: the last listing succeeded
    int gSortColumn = 0;                // the last sorted column (0 at start)
    bool gSortAscending = false;        // the next sort direction (descending at start)

    static PanesState& Instance() {
        static PanesState state;
        return state;
    }
    void Reset() { *this = PanesState{}; }
};

// Index of a pane in the two-element shared state.
enum PaneIndex : int { kTopPane = 0, kBottomPane = 1 };

}  // namespace tandemo
