#pragma once

#include <QByteArray>
#include <memory>

#include "shelltree/MountTable.h"
#include "shelltree/ShellFolder.h"

namespace tandemo {

// A folder of the file system. It holds its folder open from the moment it is
// bound, so its children are opened relative to it and never through a link.
// Its items are its sub-folders (hidden ones on request), never files or links.
// Besides its path as spelled it keeps the path the system resolved when it was
// opened, which is how the mount table names it: a folder reached through a
// link onto a network share is known as one.
class FileSystemFolder final : public ShellFolder {
public:
    // Binds the folder at the absolute `nativePath`; a final link is followed
    // only when `followLink` (roots such as the home folder may be links; a
    // folder reached from its parent never is). Null when it cannot be opened.
    static std::shared_ptr<FileSystemFolder> Open(const QByteArray& nativePath, bool followLink,
                                                  std::shared_ptr<const MountTable> mounts);
    ~FileSystemFolder() override;
    FileSystemFolder(const FileSystemFolder&) = delete;
    FileSystemFolder& operator=(const FileSystemFolder&) = delete;

    std::shared_ptr<ShellFolder> BindChild(ConstPidl item) override;
    std::unique_ptr<EnumIDList> EnumObjects(quint32 flags) override;
    // SFGAO_HASSUBFOLDER: from a scan that stops at the first sub-folder; on a
    // network or FUSE file system (by the item's resolved path) it is claimed
    // without reading the folder.
    // SFGAO_SHARE is never set: shared folders are not detected.
    quint32 GetAttributesOf(ConstPidl rel, quint32 mask) override;
    QString GetDisplayNameOf(ConstPidl rel, quint32 flags) override;
    int CompareIDs(int column, ConstPidl rel1, ConstPidl rel2) override;
    QString Path() const override;

    const QByteArray& NativePath() const { return m_path; }
    // Joins a folder path and an entry name with one "/".
    static QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);

private:
    FileSystemFolder(int fd, QByteArray path, QByteArray realPath,
                     std::shared_ptr<const MountTable> mounts);
    // The entry name of a file-system item, or empty when rel is not one.
    static QByteArray EntryNameOf(ConstPidl rel);

    int m_fd;
    QByteArray m_path;
    QByteArray m_realPath;  // resolved; the mount table is searched with it
    std::shared_ptr<const MountTable> m_mounts;
};

}  // namespace tandemo
