#pragma once

#include <QByteArray>
#include <QString>

namespace tandemo {

class IClock;
struct TrashTarget;

// Sends one item to the desktop's trash, following the freedesktop.org Trash
// standard, so that other trash tools list and restore it (TrashPlaces says
// which trash): a batch of one item (TrashBatch), whose info file is on disk
// before the item moves. Items of one name take the names "name", "name.2",
// "name.3"... before the extension, each trash remembering where the
// numbering of a name stands (ResetTrashNumbering), and past 99,999 a random
// suffix. A link is trashed as a link; paths may be longer than PATH_MAX. An
// item that cannot be trashed stays where it is: never a permanent delete.
//
// Returns 0, or the errno of the failure as it happened (EROFS when the
// trash cannot be made on a read-only file system, ENOTDIR when a file
// stands where a trash folder belongs...).
int TrashItem(const QString& path, const IClock& clock);

// TrashItem as the transfer engine calls it: true on success.
bool TrashFile(const QString& path, const IClock& clock);

// The last step of trashing an item: gives its info file, written and on
// disk under the hidden name `infoFile` in the trash's info/ folder, the
// first name free in both files/ and info/, then moves `item` to that name
// in files/, never replacing anything. 0, or the errno of the failure; the
// item then stays where it is and its info file is gone. `path` is the
// item's path for the fault hooks.
int MoveIntoTrash(const QByteArray& item, const TrashTarget& target, const QByteArray& infoFile,
                  const QString& path);

// Forgets where the numbering of each name stands (each transfer run starts
// afresh; another program may have emptied the trash meanwhile).
void ResetTrashNumbering();

// The names the trash has tried for its items since the program started:
// one per item when its name is free, more when names were taken.
quint64 TrashNameAttempts();

// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when
// XDG_DATA_HOME is unset, empty or relative.
QString HomeTrashFolder();

}  // namespace tandemo
