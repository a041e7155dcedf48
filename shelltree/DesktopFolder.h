#pragma once

#include <QByteArray>
#include <memory>

#include "shelltree/MountTable.h"
#include "shelltree/ShellEnvironment.h"
#include "shelltree/ShellFolder.h"

namespace tandemo {

class FileSystemFolder;

// "Bureau", the root of the namespace (the empty list). Its items, in order:
// "Dossier personnel" (the home folder), "Ordinateur" (the mounted volumes),
// then the sub-folders of the XDG desktop folder. Its path is the desktop
// folder's; the empty relative list names the Desktop itself.
class DesktopFolder final : public ShellFolder {
public:
    explicit DesktopFolder(ShellEnvironment env);

    std::shared_ptr<ShellFolder> BindChild(ConstPidl item) override;
    std::unique_ptr<EnumIDList> EnumObjects(quint32 flags) override;
    quint32 GetAttributesOf(ConstPidl rel, quint32 mask) override;
    QString GetDisplayNameOf(ConstPidl rel, quint32 flags) override;
    int CompareIDs(int column, ConstPidl rel1, ConstPidl rel2) override;
    QString Path() const override;

    const ShellEnvironment& Environment() const { return m_env; }

private:
    std::shared_ptr<const MountTable> Mounts() const;
    // The desktop folder bound afresh (it may have been made or replaced since);
    // null when it is missing. Its items are the Desktop's file-system items.
    std::shared_ptr<FileSystemFolder> DesktopFiles() const;

    ShellEnvironment m_env;
    QByteArray m_desktop;  // the desktop folder's path, as the system spells it
};

}  // namespace tandemo
