/*
 * Turns an item's absolute list into an icon key chosen by the kind stored in its last item, then
 * turns that key into an index in the icon list.
 */
#include "shelltree/IconIndex.h"

#include "shelltree/ItemData.h"
#include "shelltree/ShellConstants.h"

namespace tandemo {

QString IconKeyOfPidl(ConstPidl abs, quint32 flags) {
    if (!abs)
        return {};
    ConstPidl last = GetLastItemID(abs);
    // An empty list has no last item and names the Desktop.
    if (!last)
        return IconKeys::kDesktop;
    const auto kind = ItemKindOf(last);
    if (!kind)
        return {};
    switch (*kind) {
        case ItemKind::Home:
            return IconKeys::kHome;
        case ItemKind::Computer:
            return IconKeys::kComputer;
        case ItemKind::Volume:
            return IconKeys::kDrive;
        case ItemKind::FileSystem:
            break;
    }
    // Only file-system folders have separate open and closed keys.
    return (flags & SHGFI_OPENICON) ? IconKeys::kFolderOpen : IconKeys::kFolder;
}

int GetIconIndex(IIconIndex* list, ConstPidl abs, quint32 flags) {
    const QString key = IconKeyOfPidl(abs, flags);
    if (!list || key.isEmpty())
        return 0;
    return list->IndexOfKey(key);
}

}  // namespace tandemo
