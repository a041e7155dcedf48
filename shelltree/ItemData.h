#pragma once

#include <QByteArray>
#include <optional>

#include "shelltree/ItemIdList.h"

namespace tandemo {

// The data of one item identifier of our namespace: a kind byte, then the name
// bytes exactly as the system gives them (for a file-system item, the directory
// entry's name; no length cap, no text conversion).
//
//   cb (16 bits) | kind (8 bits) | name (cb - 3 bytes)
enum class ItemKind : quint8 {
    FileSystem = 1,  // a folder inside its parent folder; name: the entry name
    Home = 2,        // "Dossier personnel"; name: the home folder's absolute path
    Computer = 3,    // "Ordinateur", no path; name: empty
    Volume = 4,      // a mounted volume under "Ordinateur"; name: its mount point
};

// Largest name one item can hold (its `cb` is 16 bits).
inline constexpr int kMaxItemName = 0xFFFF - 3;

// A new one-item list (item + terminator) from the shell allocator; null when
// the name is too long for one item or allocation fails.
Pidl MakeItemID(ItemKind kind, const QByteArray& name);
// The kind of the item at p; nothing for null, the terminator, an item too
// short to hold a kind, or an unknown kind.
std::optional<ItemKind> ItemKindOf(ConstPidl item);
// The name bytes of the item at p; empty when it has no kind byte.
QByteArray ItemNameOf(ConstPidl item);
// True for a name that can stand for one directory entry: not empty, not "."
// or "..", no "/" and no NUL.
bool IsEntryName(const QByteArray& name);

}  // namespace tandemo
