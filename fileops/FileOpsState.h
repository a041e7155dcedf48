#pragma once

#include <array>

namespace tandemo {

// State of the file operations that both panes share.
struct FileOpsState {
    std::array<int, 2> gDropRow{};  // per pane index: the highlighted drop row
    int gDragIconMode = 0;          // the drag icon shown

    static FileOpsState& Instance() {
        static FileOpsState state;
        return state;
    }
    void Reset() { *this = FileOpsState{}; }
};

}  // namespace tandemo
