/*
 * BindToObject walks a relative list of several items: it binds the first item with BindChild,
 * then recurses on the rest through that child.
 */
#include "shelltree/ShellFolder.h"

namespace tandemo {

std::shared_ptr<ShellFolder> ShellFolder::BindToObject(ConstPidl rel) {
    if (GetItemIDSize(rel) < 2)
        return nullptr;
    std::shared_ptr<ShellFolder> child = BindChild(rel);
    ConstPidl rest = GetNextItemID(rel);
    if (!child || GetItemIDSize(rest) < 2)
        return child;
    return child->BindToObject(rest);
}

}  // namespace tandemo
