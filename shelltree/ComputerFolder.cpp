/*
 * Presents the mounted volumes as Volume items, each named by its mount point, and binds a volume
 * to a FileSystemFolder. Every call that needs the mount table reads it again from
 * m_mountInfoPath, so no table is kept between calls. Items of any other kind, or with a malformed
 * path, are rejected through VolumePathOf.
 */
#include "shelltree/ComputerFolder.h"
#include "common/FileNames.h"

#include <QFile>

#include "shelltree/FileSystemFolder.h"
#include "shelltree/FolderScan.h"
#include "shelltree/IdListEnumerator.h"
#include "shelltree/ItemData.h"
#include "shelltree/MountTable.h"
#include "shelltree/NameOrder.h"
#include "shelltree/ShellConstants.h"

namespace tandemo {

namespace {

// Returns empty for a non-volume item, a relative path or a path containing NUL. Every caller
// treats empty as "not one of mine".
QByteArray VolumePathOf(ConstPidl rel) {
    if (ItemKindOf(rel) != ItemKind::Volume)
        return {};
    const QByteArray path = ItemNameOf(rel);
    return path.startsWith('/') && !path.contains('\0') ? path : QByteArray();
}

}  // namespace

ComputerFolder::ComputerFolder(QString mountInfoPath) : m_mountInfoPath(std::move(mountInfoPath)) {}

std::shared_ptr<ShellFolder> ComputerFolder::BindChild(ConstPidl item) {
    const QByteArray path = VolumePathOf(item);
    if (path.isEmpty())
        return nullptr;
    // The table loaded at bind time is handed to the volume's folder, and that folder passes it on
    // to every child it binds.
    auto mounts = std::make_shared<const MountTable>(MountTable::Load(m_mountInfoPath));
    return FileSystemFolder::Open(path, /*followLink=*/true, std::move(mounts));
}

std::unique_ptr<EnumIDList> ComputerFolder::EnumObjects(quint32 flags) {
    std::vector<IdListEnumerator::Entry> entries;
    if (flags & SHCONTF_FOLDERS) {
        // Without a readable mount table only "/" is known. (Asking Qt for the
        // volumes would query each mount's size, which blocks on a dead server.)
        const MountTable table = MountTable::Load(m_mountInfoPath);
        // An unreadable table still yields one item, "/".
        const std::vector<QByteArray> volumes =
            table.IsValid() ? table.Volumes() : std::vector<QByteArray>{QByteArray("/")};
        for (const QByteArray& v : volumes)
            entries.push_back({ItemKind::Volume, v});
    }
    return std::make_unique<IdListEnumerator>(std::move(entries));
}

quint32 ComputerFolder::GetAttributesOf(ConstPidl rel, quint32 mask) {
    const QByteArray path = VolumePathOf(rel);
    if (path.isEmpty() || !(mask & SFGAO_HASSUBFOLDER))
        return 0;
    // A volume on, or reached through, a network mount is not read.
    const MountTable table = MountTable::Load(m_mountInfoPath);
    // The network checks come first, so a remote volume claims sub-folders without being opened.
    // Only a local volume is scanned, following a final link.
    if (table.IsRemoteOrFuse(path) || table.IsBelowRemoteMount(path) ||
        HasSubFolder(AT_FDCWD, path, /*followLink=*/true))
        return SFGAO_HASSUBFOLDER;
    return 0;
}

QString ComputerFolder::GetDisplayNameOf(ConstPidl rel, quint32 /*flags*/) {
    return DecodeFileName(VolumePathOf(rel));
}

// An invalid item compares as equal. "/" sorts before every other path: "/" against "/media" gives
// -1, and "/media" against "/" gives 1.
int ComputerFolder::CompareIDs(int /*column*/, ConstPidl rel1, ConstPidl rel2) {
    const QByteArray a = VolumePathOf(rel1);
    const QByteArray b = VolumePathOf(rel2);
    if (a.isEmpty() || b.isEmpty())
        return 0;
    if (a == b)
        return 0;
    if (a == "/" || b == "/")
        return a == "/" ? -1 : 1;
    return CompareEntryNames(a, b);
}

}  // namespace tandemo
