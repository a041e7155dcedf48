/*
 * Wraps a folder held open by descriptor. Children are opened relative to that descriptor, and a
 * link is followed only when it leads to a folder. Each folder keeps its path as spelled and a
 * resolved path; the resolved path is the one looked up in the shared mount table. That table is
 * passed from parent to child, so one load serves a whole bound subtree. Items are file-system
 * entry names, checked by EntryNameOf before any use.
 */
#include "shelltree/FileSystemFolder.h"
#include "common/FileNames.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "shelltree/FolderScan.h"
#include "shelltree/IdListEnumerator.h"
#include "shelltree/ItemData.h"
#include "shelltree/NameOrder.h"
#include "shelltree/ShellConstants.h"

namespace tandemo {

std::shared_ptr<FileSystemFolder> FileSystemFolder::Open(const QByteArray& nativePath,
                                                         bool followLink,
                                                         std::shared_ptr<const MountTable> mounts) {
    // Relative paths and embedded NULs are rejected before anything is opened.
    if (!nativePath.startsWith('/') || nativePath.contains('\0'))
        return nullptr;
    const int fd = OpenFolder(AT_FDCWD, nativePath, followLink);
    if (fd < 0)
        return nullptr;
    // The resolved path comes from the descriptor itself. It reads empty when the folder has been
    // removed since it was opened, and then the spelled path is used instead.
    QByteArray realPath = RealPathOfFolder(fd);
    if (realPath.isEmpty())
        realPath = nativePath;
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<FileSystemFolder>(
        new FileSystemFolder(fd, nativePath, std::move(realPath), std::move(mounts)));
}

FileSystemFolder::FileSystemFolder(int fd, QByteArray path, QByteArray realPath,
                                   std::shared_ptr<const MountTable> mounts)
    : m_fd(fd),
      m_path(std::move(path)),
      m_realPath(std::move(realPath)),
      m_mounts(std::move(mounts)) {
    // A null table becomes an empty one, so m_mounts can always be dereferenced in
    // GetAttributesOf.
    if (!m_mounts)
        m_mounts = std::make_shared<MountTable>();
}

// The folder owns m_fd; copying is deleted, so the descriptor is closed exactly once.
FileSystemFolder::~FileSystemFolder() {
    ::close(m_fd);
}

// Example: "/" and "usr" give "/usr"; "/home" and "u" give "/home/u".
QByteArray FileSystemFolder::JoinPath(const QByteArray& folder, const QByteArray& name) {
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

// Returns empty unless the item is of the file-system kind and its name passes IsEntryName.
QByteArray FileSystemFolder::EntryNameOf(ConstPidl rel) {
    if (ItemKindOf(rel) != ItemKind::FileSystem)
        return {};
    const QByteArray name = ItemNameOf(rel);
    return IsEntryName(name) ? name : QByteArray();
}

std::shared_ptr<ShellFolder> FileSystemFolder::BindChild(ConstPidl item) {
    const QByteArray name = EntryNameOf(item);
    if (name.isEmpty())
        return nullptr;
    // A link to a folder is opened through the link only here, when the user
    // expands its node; no walk comes this way.
    const bool link = IsLinkToFolder(m_fd, name.constData());
    // The child is opened relative to m_fd, and followLink is true only for a link to a folder.
    const int fd = OpenFolder(m_fd, name, /*followLink=*/link);
    if (fd < 0)
        return nullptr;
    // The path keeps the user's spelling; the resolved path (for the mount
    // table) is the parent's plus the name, or where the link leads.
    QByteArray realPath = link ? RealPathOfFolder(fd) : QByteArray();
    if (realPath.isEmpty())
        realPath = JoinPath(m_realPath, name);
    // The child shares this folder's mount table, and its spelled path extends this folder's
    // spelled path.
    return std::shared_ptr<FileSystemFolder>(
        new FileSystemFolder(fd, JoinPath(m_path, name), std::move(realPath), m_mounts));
}

std::unique_ptr<EnumIDList> FileSystemFolder::EnumObjects(quint32 flags) {
    std::vector<IdListEnumerator::Entry> entries;
    if (flags & SHCONTF_FOLDERS) {
        std::vector<QByteArray> names;
        // A folder that cannot be read returns null, which is not the same as an empty list. Flags
        // without SHCONTF_FOLDERS give an empty list.
        if (!ReadSubFolderNames(m_fd, (flags & SHCONTF_INCLUDEHIDDEN) != 0, names))
            return nullptr;
        entries.reserve(names.size());
        for (QByteArray& n : names)
            entries.push_back({ItemKind::FileSystem, std::move(n)});
    }
    return std::make_unique<IdListEnumerator>(std::move(entries));
}

quint32 FileSystemFolder::GetAttributesOf(ConstPidl rel, quint32 mask) {
    const QByteArray name = EntryNameOf(rel);
    if (name.isEmpty())
        return 0;
    quint32 attributes = 0;
    if (mask & SFGAO_HASSUBFOLDER) {
        // A link to a folder claims its button without being read: the tree's
        // sub-folder test never goes through a link.
        if (IsLinkToFolder(m_fd, name.constData()) ||
            m_mounts->IsRemoteOrFuse(JoinPath(m_realPath, name)) ||
            HasSubFolder(m_fd, name, /*followLink=*/false))
            attributes |= SFGAO_HASSUBFOLDER;
    }
    return attributes;
}

QString FileSystemFolder::GetDisplayNameOf(ConstPidl rel, quint32 /*flags*/) {
    return DecodeFileName(EntryNameOf(rel));
}

// Invalid items compare as equal.
int FileSystemFolder::CompareIDs(int /*column*/, ConstPidl rel1, ConstPidl rel2) {
    const QByteArray a = EntryNameOf(rel1);
    const QByteArray b = EntryNameOf(rel2);
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return CompareEntryNames(a, b);
}

// The path as spelled when bound, decoded for display; it is not the resolved path.
QString FileSystemFolder::Path() const {
    return DecodeFileName(m_path);
}

}  // namespace tandemo
