#pragma once

#include <QString>

namespace tandemo {

// Path helpers. The separator is "/"; "\" is an ordinary name character on
// Linux and is never taken for a separator. Comparisons are exact.

// The path ending with "/" (an empty text gives "/").
QString AddTrailingBackslash(const QString& path);

// The text from its last "." to its end, the dot included; empty without a dot.
// The last dot of the whole text counts, also one inside a folder name.
QString GetExtension(const QString& text);

// The text before its last "."; the whole text when it has no ".".
QString RemoveExtension(const QString& text);

// A path cut after its last "/": the folder part keeps the "/".
struct PathParts {
    QString folder;
    QString name;
};
PathParts SplitPath(const QString& path);

// Whether anything stands at `path`: a file, a folder, a hidden item, or a
// link (a dangling one too).
bool EntryExists(const QString& path);

// The first free path among base + extension, then base + "(2)" + extension,
// "(3)" and so on. A candidate is taken when no entry of that name exists,
// nor one that equals it ignoring letter case.
QString UniqueName(const QString& base, const QString& extension);

// The folder that holds `path`: "/a/b" gives "/a", "/a" gives "/", "/" stays
// "/"; a trailing "/" is dropped first. A bare name comes back unchanged.
QString ParentFolder(const QString& path);

// The mount point of the volume that holds `path` (of its nearest existing
// folder when the path does not exist yet); empty when none can be found.
QString DriveRootOf(const QString& path);

}  // namespace tandemo
