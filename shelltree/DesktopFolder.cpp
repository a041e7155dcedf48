/*
 * Serves the namespace root: two virtual items (home and computer), then the sub-folders of the
 * desktop folder. Each method first decodes the item's kind and then switches on it. The desktop
 * folder is never held open; DesktopFiles binds it again whenever its file-system items are bound
 * or asked about. Mounts reads the mount table afresh on each call. Volume items belong to
 * ComputerFolder and get null or empty answers here.
 */
#include "shelltree/DesktopFolder.h"
#include "common/FileNames.h"

#include <unistd.h>

#include <QFile>

#include "shelltree/ComputerFolder.h"
#include "shelltree/FileSystemFolder.h"
#include "shelltree/FolderScan.h"
#include "shelltree/IdListEnumerator.h"
#include "shelltree/ItemData.h"
#include "shelltree/NameOrder.h"
#include "shelltree/ShellConstants.h"

namespace tandemo {

namespace {

// Order of the Desktop's items: the home folder, the computer, then folders.
int Rank(ItemKind kind) {
    switch (kind) {
        case ItemKind::Home:
            return 0;
        case ItemKind::Computer:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

// An empty desktopPath leaves m_desktop empty, and then the Desktop has no file-system items at
// all.
DesktopFolder::DesktopFolder(ShellEnvironment env)
    : m_env(std::move(env)), m_desktop(EncodeFileName(m_env.desktopPath)) {}

std::shared_ptr<const MountTable> DesktopFolder::Mounts() const {
    return std::make_shared<const MountTable>(MountTable::Load(m_env.mountInfoPath));
}

std::shared_ptr<FileSystemFolder> DesktopFolder::DesktopFiles() const {
    if (m_desktop.isEmpty())
        return nullptr;
    return FileSystemFolder::Open(m_desktop, /*followLink=*/true, Mounts());
}

// An item of unknown kind binds to nothing. A Home item's name is the home folder's absolute path,
// opened through a final link if there is one.
std::shared_ptr<ShellFolder> DesktopFolder::BindChild(ConstPidl item) {
    const auto kind = ItemKindOf(item);
    if (!kind)
        return nullptr;
    const QByteArray name = ItemNameOf(item);
    switch (*kind) {
        case ItemKind::Home:
            return FileSystemFolder::Open(name, /*followLink=*/true, Mounts());
        case ItemKind::Computer:
            return std::make_shared<ComputerFolder>(m_env.mountInfoPath);
        case ItemKind::FileSystem:
            if (const auto files = DesktopFiles())
                return files->BindChild(item);
            return nullptr;
        case ItemKind::Volume:
            break;
    }
    return nullptr;
}

// Entries are listed as home, computer, then sub-folders in read order; CompareIDs gives the
// display order. The computer item has an empty name, and home is left out when homePath is empty.
std::unique_ptr<EnumIDList> DesktopFolder::EnumObjects(quint32 flags) {
    std::vector<IdListEnumerator::Entry> entries;
    if (flags & SHCONTF_FOLDERS) {
        if (!m_env.homePath.isEmpty())
            entries.push_back({ItemKind::Home, EncodeFileName(m_env.homePath)});
        entries.push_back({ItemKind::Computer, QByteArray()});
        // A missing or unreadable desktop folder leaves the two virtual items.
        const int fd = m_desktop.isEmpty() ? -1 : OpenFolder(AT_FDCWD, m_desktop, true);
        if (fd >= 0) {
            std::vector<QByteArray> names;
            ReadSubFolderNames(fd, (flags & SHCONTF_INCLUDEHIDDEN) != 0, names);
            ::close(fd);
            for (QByteArray& n : names)
                entries.push_back({ItemKind::FileSystem, std::move(n)});
        }
    }
    return std::make_unique<IdListEnumerator>(std::move(entries));
}

// Only SFGAO_HASSUBFOLDER is answered.
quint32 DesktopFolder::GetAttributesOf(ConstPidl rel, quint32 mask) {
    if (!(mask & SFGAO_HASSUBFOLDER))
        return 0;
    // An empty list with a non-null pointer is the Desktop itself; a null pointer gets 0.
    if (GetItemIDSize(rel) == 0)
        return rel ? SFGAO_HASSUBFOLDER : 0;  // the Desktop itself: it has its items
    const auto kind = ItemKindOf(rel);
    if (!kind)
        return 0;
    switch (*kind) {
        case ItemKind::Computer:
            return SFGAO_HASSUBFOLDER;  // "/" at least
        case ItemKind::Home: {
            const QByteArray path = ItemNameOf(rel);
            // A remote or FUSE home folder claims sub-folders without being read. Note that this
            // check uses the path as stored, not a resolved one.
            if (Mounts()->IsRemoteOrFuse(path) || HasSubFolder(AT_FDCWD, path, true))
                return SFGAO_HASSUBFOLDER;
            return 0;
        }
        case ItemKind::FileSystem:
            if (const auto files = DesktopFiles())
                return files->GetAttributesOf(rel, SFGAO_HASSUBFOLDER);
            return 0;
        case ItemKind::Volume:
            break;
    }
    return 0;
}

QString DesktopFolder::GetDisplayNameOf(ConstPidl rel, quint32 /*flags*/) {
    if (GetItemIDSize(rel) == 0)
        return rel ? QStringLiteral("Bureau") : QString();
    const auto kind = ItemKindOf(rel);
    if (!kind)
        return {};
    switch (*kind) {
        case ItemKind::Home:
            return QStringLiteral("Dossier personnel");
        case ItemKind::Computer:
            return QStringLiteral("Ordinateur");
        case ItemKind::FileSystem:
            return DecodeFileName(ItemNameOf(rel));
        case ItemKind::Volume:
            break;
    }
    return {};
}

// Items are ordered by rank first, then by name. Example: home (rank 0) against a desktop
// sub-folder (rank 2) gives -1. Two sub-folders fall through to CompareEntryNames, and an unknown
// kind compares as equal.
int DesktopFolder::CompareIDs(int /*column*/, ConstPidl rel1, ConstPidl rel2) {
    const auto k1 = ItemKindOf(rel1);
    const auto k2 = ItemKindOf(rel2);
    if (!k1 || !k2)
        return 0;
    const int r1 = Rank(*k1);
    const int r2 = Rank(*k2);
    if (r1 != r2)
        return r1 < r2 ? -1 : 1;
    return CompareEntryNames(ItemNameOf(rel1), ItemNameOf(rel2));
}

// The configured desktop path, returned even when that folder does not exist.
QString DesktopFolder::Path() const {
    return m_env.desktopPath;
}

}  // namespace tandemo
