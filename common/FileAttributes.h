#pragma once

#include <QString>
#include <QtGlobal>

struct stat;

namespace tandemo {

// Attribute bits of an entry, as the grid keeps them in its per-row value:
// D a directory, R the owner's write bit is clear, H the name begins with ".",
// S neither a regular file nor a directory (fifo, socket, device, or a link
// to one).
enum FileAttribute : quint32 {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faDirectory = 0x10,
};
constexpr quint32 kAttributeMask = faReadOnly | faHidden | faSystem | faDirectory;

// Attribute bits of an entry from its lstat `st`. For a symbolic link,
// `target` is the stat of what it points to (nullptr when it points nowhere):
// a link counts as what it points to, so a link to a folder is a folder and a
// link to a file a file. A link that points nowhere (a dangling one, or one
// whose target cannot be reached) is the user's own plain item, as a shortcut
// is: never a folder, never read-only, never system; hidden by its name only.
quint32 AttributesFromStat(const struct stat& st, bool hiddenName, const struct stat* target);

// The four-character attribute text: "D" or "_", then "R", "H", "S" or "_".
// The 16 possible texts are built once and shared, so a listing of a million
// rows holds 16 strings, not a million.
const QString& AttributeText(quint32 attributes);

}  // namespace tandemo
