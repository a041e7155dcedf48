#pragma once

#include <QString>
#include <functional>

namespace tandemo {

// Points where the file operations ask whether a failure is to be injected,
// so that tests can show how the engine handles errors that a test machine
// (running as root, on one file system) cannot produce for real.
enum class FaultPoint {
    MoveRename,    // the rename of a move
    TrashFlush,    // the flush of a batch's info files (the path of an info folder)
    TrashRename,   // the rename of an item into the trash, its info file on disk
    SourceUnlink,  // the deletion of a moved file's source after its copy
    SourceLooked,  // the moved file's source found unchanged, right before it goes
    SourceAside,   // the moved file's source renamed aside, before its last look (an
                   // event only: the answer is not used)
    FolderSync,    // the flush of a folder that a copy has just written into
};

// Returns the errno to fail with at `point` for `path`, or 0 to go on.
using FaultHook = std::function<int(FaultPoint point, const QString& path)>;

// Installs `hook` (an empty one removes it). Only tests install one.
void SetFaultHook(FaultHook hook);
// The injected errno at `point` for `path`; 0 without a hook.
int InjectedFault(FaultPoint point, const QString& path);

}  // namespace tandemo
