#pragma once

#include <QString>
#include <QtGlobal>

struct stat;

namespace tandemo {

// Attribute bits of an entry, as the grid keeps them in its per-row value:
// D a directory, R the owner's write bit is clear, H the name begins with ".",
// S neither a regular file nor a directory (fifo, socket, device, a link that
// does not lead to a folder).
enum FileAttribute : quint32 {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faDirectory = 0x10,
};
constexpr quint32 kAttributeMask = faReadOnly | faHidden | faSystem | faDirectory;

// Attribute bits of an entry from its lstat. `linkToFolder`: the entry is a
// symbolic link whose target is a folder; it then counts as a folder.
quint32 AttributesFromStat(const struct stat& st, bool hiddenName, bool linkToFolder);

// The four-character attribute text: "D" or "_", then "R", "H", "S" or "_".
// The 16 possible texts are built once and shared, so a listing of a million
// rows holds 16 strings, not a million.
const QString& AttributeText(quint32 attributes);

}  // namespace tandemo
