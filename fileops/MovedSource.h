#pragma once

#include <QString>

namespace tandemo {

struct SourceStamp;

// What RemoveMovedSource answers when the source is no longer the file that
// was copied (another file took its name, or it changed since the copy
// began): it stays where it is.
constexpr int kSourceChanged = -1;

// Where the source of a move ended when it was not the copied file any more.
struct MovedSourceResult {
    int error = 0;  // 0, kSourceChanged or an errno (see RemoveMovedSource)
    // Set only when another program's file was renamed aside by the move and
    // its name was taken meanwhile by a newer save: the path that file now
    // has, a free visible name beside the original ("doc(2).txt"), or its
    // hidden name when no free name could be given to it.
    QString otherVersion;
    bool otherVersionHidden = false;
};

// Removes the source `path` of a move between file systems once its copy is
// in place, only when its name still leads to the file `stamp` describes,
// unchanged: the file is looked at, renamed aside in its folder under a
// hidden `.tandemo-moved-…` name, looked at again and only then removed, so
// that a file another program puts at the name meanwhile is never the one
// removed. Such a file gets its name back; when a newer save has taken the
// name meanwhile, the newer save stays there and the other file gets the
// first free name of the "(2)", "(3)" form beside it, never replacing
// anything. `error` is 0 when the source was removed, or was gone already
// (the copy is in place); kSourceChanged when the file changed; else an
// errno.
MovedSourceResult RemoveMovedSource(const QString& path, const SourceStamp& stamp);

// The message about the source `sourcePath` of a move that another program
// changed meanwhile (`result.error` kSourceChanged): where each of its
// versions is, its copy being at `destinationPath`.
QString MovedSourceMessage(const QString& sourcePath, const QString& destinationPath,
                           const MovedSourceResult& result);

}  // namespace tandemo
