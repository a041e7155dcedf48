#pragma once

#include <QString>
#include <memory>

#include "shelltree/ItemIdList.h"

namespace tandemo {

// An enumeration of the items of one folder.
class EnumIDList {
public:
    virtual ~EnumIDList() = default;
    // The next item as a new one-item relative list that the caller frees with
    // FreePidl; false (and rel null) at the end.
    virtual bool Next(Pidl& rel) = 0;
};

// A folder of the namespace: what the folder tree needs of it. Relative lists
// passed to it name items directly inside it (one item each), except for
// BindToObject, which walks a relative list of any length.
class ShellFolder {
public:
    virtual ~ShellFolder() = default;

    // The folder named by `rel` below this one: each item is bound in turn with
    // BindChild. Null when rel is null or empty, or when any step fails.
    virtual std::shared_ptr<ShellFolder> BindToObject(ConstPidl rel);
    // The folder of one item directly inside this one; null when the item is not
    // a folder that can be opened (vanished, unreadable, a file, a link).
    virtual std::shared_ptr<ShellFolder> BindChild(ConstPidl item) = 0;
    // The folder's items that `flags` (SHCONTF_*) ask for; null when the folder
    // cannot be read.
    virtual std::unique_ptr<EnumIDList> EnumObjects(quint32 flags) = 0;
    // Those bits of `mask` (SFGAO_*) that hold for the item.
    virtual quint32 GetAttributesOf(ConstPidl rel, quint32 mask) = 0;
    // The item's name inside this folder (SHGDN_*); empty when unknown.
    virtual QString GetDisplayNameOf(ConstPidl rel, quint32 flags) = 0;
    // Order of two items by name (column 0 is the only column): negative when
    // rel1 comes first, positive when rel2 does, 0 when equal or unknown.
    virtual int CompareIDs(int column, ConstPidl rel1, ConstPidl rel2) = 0;
    // The folder's own file-system path; empty for a virtual folder.
    virtual QString Path() const = 0;
};

}  // namespace tandemo
