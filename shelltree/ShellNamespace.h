#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "shelltree/ItemIdList.h"
#include "shelltree/ShellEnvironment.h"
#include "shelltree/ShellFolder.h"

namespace tandemo {

// The program's Desktop folder, made from the system's environment on first
// use and kept for the whole run (shared by both trees).
std::shared_ptr<ShellFolder> GetDesktopFolder();
// A Desktop folder over the given environment (the trees of a test use one).
std::shared_ptr<ShellFolder> MakeDesktopFolder(const ShellEnvironment& env);

// The folder's name for the item (SHGDN_INFOLDER: the name inside the folder);
// empty when the folder is null or does not know the item.
QString GetDisplayName(ShellFolder* folder, ConstPidl rel, quint32 flags);

// The folder of the item `rel` below `parent`. The empty list gives `parent`
// itself. When the item cannot be bound (vanished, unreadable, not a folder)
// the Desktop folder comes back, so the caller always has a usable folder;
// `bound` (when given) tells whether the item itself was bound, so a caller can
// refuse to show the Desktop's items in place of the item's.
std::shared_ptr<ShellFolder> GetShellFolder(const std::shared_ptr<ShellFolder>& parent,
                                            ConstPidl rel, bool* bound = nullptr);
// The folder that contains the item named by the absolute list `abs`, bound
// from `desktop`; null when `abs` has no parent (the Desktop's own list, unless
// allowDesktop, which then gives the Desktop).
std::shared_ptr<ShellFolder> GetParentShellFolder(ConstPidl abs, bool allowDesktop,
                                                  const std::shared_ptr<ShellFolder>& desktop);
std::shared_ptr<ShellFolder> GetParentShellFolder(ConstPidl abs, bool allowDesktop);

// The file-system path of the absolute list `abs`, where the empty list is the
// Desktop at `desktopPath`; empty for a virtual item ("Ordinateur"), for null
// and for a list that names no path. Every character of every name is kept.
QByteArray GetNativePathFromPidl(const QByteArray& desktopPath, ConstPidl abs);
QString GetPathFromPidl(const ShellFolder& desktop, ConstPidl abs);
QString GetPathFromPidl(ConstPidl abs);  // from the program's Desktop folder

}  // namespace tandemo
