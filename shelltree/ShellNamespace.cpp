/*
 * Builds folders and paths from item lists, rooted at one Desktop folder shared for the run.
 * GetShellFolder and GetParentShellFolder bind lists through ShellFolder::BindToObject and fall
 * back to the Desktop. GetNativePathFromPidl walks a list item by item with ItemKindOf and
 * ItemNameOf to build a path as raw bytes, which GetPathFromPidl turns into text.
 */
#include "shelltree/ShellNamespace.h"
#include "common/FileNames.h"

#include <QFile>

#include "shelltree/DesktopFolder.h"
#include "shelltree/FileSystemFolder.h"
#include "shelltree/ItemData.h"

namespace tandemo {

std::shared_ptr<ShellFolder> GetDesktopFolder() {
    // Made once, on the first call; later calls share the same folder.
    static const std::shared_ptr<ShellFolder> gDesktopFolder =
        MakeDesktopFolder(ShellEnvironment::FromSystem());
    return gDesktopFolder;
}

std::shared_ptr<ShellFolder> MakeDesktopFolder(const ShellEnvironment& env) {
    return std::make_shared<DesktopFolder>(env);
}

QString GetDisplayName(ShellFolder* folder, ConstPidl rel, quint32 flags) {
    if (!folder || !rel)
        return {};
    return folder->GetDisplayNameOf(rel, flags);
}

std::shared_ptr<ShellFolder> GetShellFolder(const std::shared_ptr<ShellFolder>& parent,
                                            ConstPidl rel, bool* bound) {
    std::shared_ptr<ShellFolder> folder;
    if (parent && rel)
        folder = GetItemIDSize(rel) == 0 ? parent : parent->BindToObject(rel);
    if (bound)
        *bound = folder != nullptr;
    return folder ? folder : GetDesktopFolder();
}

std::shared_ptr<ShellFolder> GetParentShellFolder(ConstPidl abs, bool allowDesktop,
                                                  const std::shared_ptr<ShellFolder>& desktop) {
    Pidl parent = GetParentPidl(abs, allowDesktop);
    if (!parent)
        return nullptr;
    // This is called without `bound`, so a parent list that cannot be bound yields the Desktop
    // rather than null.
    std::shared_ptr<ShellFolder> folder = GetShellFolder(desktop, parent);
    // The parent list is needed only for the bind and is freed here.
    FreePidl(parent);
    return folder;
}

std::shared_ptr<ShellFolder> GetParentShellFolder(ConstPidl abs, bool allowDesktop) {
    return GetParentShellFolder(abs, allowDesktop, GetDesktopFolder());
}

QByteArray GetNativePathFromPidl(const QByteArray& desktopPath, ConstPidl abs) {
    if (!abs)
        return {};
    QByteArray path = desktopPath;
    for (ConstPidl q = abs; GetItemIDSize(q) >= 2; q = GetNextItemID(q)) {
        const auto kind = ItemKindOf(q);
        if (!kind)
            return {};
        const QByteArray name = ItemNameOf(q);
        switch (*kind) {
            case ItemKind::FileSystem:
                // A file-system item needs a path to extend. After a Computer item the path is
                // empty, so the walk fails unless a Home or Volume item comes first.
                if (path.isEmpty() || !IsEntryName(name))
                    return {};
                path = FileSystemFolder::JoinPath(path, name);
                break;
            case ItemKind::Home:
            case ItemKind::Volume:
                // Home and volume items carry absolute paths that replace the path built so far.
                // For example, Computer, then Volume "/mnt/usb", then "docs" joins "docs" under
                // "/mnt/usb".
                if (!name.startsWith('/') || name.contains('\0'))
                    return {};
                path = name;
                break;
            case ItemKind::Computer:
                // The computer is virtual, and an empty path marks it.
                path.clear();
                break;
        }
    }
    // An empty list returns desktopPath unchanged.
    return path;
}

QString GetPathFromPidl(const ShellFolder& desktop, ConstPidl abs) {
    return DecodeFileName(GetNativePathFromPidl(EncodeFileName(desktop.Path()), abs));
}

QString GetPathFromPidl(ConstPidl abs) {
    return GetPathFromPidl(*GetDesktopFolder(), abs);
}

}  // namespace tandemo
