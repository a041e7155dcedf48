#pragma once

#include <QString>
#include <memory>

#include "shelltree/ShellFolder.h"

namespace tandemo {

// "Ordinateur": a virtual folder (no path) whose items are the mounted volumes,
// "/" first. The mount table is read afresh at each enumeration, so a volume
// mounted later shows the next time a tree reads this folder.
class ComputerFolder final : public ShellFolder {
public:
    explicit ComputerFolder(QString mountInfoPath);

    std::shared_ptr<ShellFolder> BindChild(ConstPidl item) override;
    std::unique_ptr<EnumIDList> EnumObjects(quint32 flags) override;
    quint32 GetAttributesOf(ConstPidl rel, quint32 mask) override;
    // A volume is named by its mount point ("/", "/media/cle").
    QString GetDisplayNameOf(ConstPidl rel, quint32 flags) override;
    int CompareIDs(int column, ConstPidl rel1, ConstPidl rel2) override;
    QString Path() const override { return QString(); }

private:
    QString m_mountInfoPath;
};

}  // namespace tandemo
