#pragma once

#include <QString>

namespace tandemo {

class IClock;

// Sends one item to the desktop's trash, following the freedesktop.org Trash
// standard, so that other trash tools list and restore it: the home
// trash ($XDG_DATA_HOME/Trash, made when missing) for an item on the home
// file system, else the trash at the top of its own file system
// ($topdir/.Trash/$uid when $topdir/.Trash is a real sticky folder, else
// $topdir/.Trash-$uid). The info file is created first (exclusively, under a
// name free in both files/ and info/) and flushed to disk, then the item is
// renamed into files/. The info file's DeletionDate is `clock`'s local time.
// Items of one name take the names "name", "name.2",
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

// Forgets where the numbering of each name stands (each transfer run starts
// afresh; another program may have emptied the trash meanwhile).
void ResetTrashNumbering();

// The info-file names the trash has tried since the program started: one
// per item when its name is free, more when names were taken.
quint64 TrashNameAttempts();

// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when
// XDG_DATA_HOME is unset, empty or relative.
QString HomeTrashFolder();

}  // namespace tandemo
