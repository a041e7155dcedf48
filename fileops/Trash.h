#pragma once

#include <QString>

namespace tandemo {

// Sends one item to the desktop's trash, following the freedesktop.org Trash
// standard, so that other trash tools list and restore it: the home
// trash ($XDG_DATA_HOME/Trash, made when missing) for an item on the home
// file system, else the trash at the top of its own file system
// ($topdir/.Trash/$uid when $topdir/.Trash is a real sticky folder, else
// $topdir/.Trash-$uid). The info file is created first (exclusively, under a
// name free in both files/ and info/), then the item is renamed into files/.
// A link is trashed as a link. An item that cannot be trashed stays where it
// is: never a permanent delete.
//
// Returns 0, or the errno of the failure.
int TrashItem(const QString& path);

// TrashItem as the transfer engine calls it: true on success.
bool TrashFile(const QString& path);

// The home trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when
// XDG_DATA_HOME is unset, empty or relative.
QString HomeTrashFolder();

}  // namespace tandemo
