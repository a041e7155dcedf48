#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "common/DateText.h"
#include "common/DirReader.h"

namespace tandemo {

// True when `path` is a folder, or a symbolic link to one.
bool FolderExists(const QString& path);

// A sub-folder of a folder with its on-disk identity.
struct SubFolder {
    QString name;
    FolderId id;
};

// The sub-folders of `folder` in the file system's order, hidden ones
// included, never a symbolic link. Empty when the folder cannot be read.
std::vector<SubFolder> SubFolders(const QString& folder);

// lstat of `path` in the grid's terms: a link to a folder counts as a folder,
// no link is followed otherwise. False when the path does not exist.
bool StatPath(const QString& path, EntryInfo& out);

// Attribute bits of `path` (FileAttribute); nothing when it does not exist.
std::optional<quint32> GetAttributes(const QString& path);

// Length in bytes (64-bit, 0 for a folder); -1 when the path does not exist.
qint64 FileLength(const QString& path);

// The date column's text (see DateText.h) of the modification time of `path`;
// empty when it does not exist.
QString ModifiedDateText(const QString& path);

// Renames `from` to `to` and never replaces an item that stands at `to`,
// also in a race (renameat2 with RENAME_NOREPLACE; on a file system without
// it, a check then a rename). Returns 0, or the errno of the failure: EEXIST
// when `to` exists, EXDEV when the two are on different file systems.
int RenameNoReplace(const QString& from, const QString& to);

// The file a symbolic link `link` finally leads to, as exact bytes with no
// link left in it (RealPathDeep, any length), and that file's lstat. Returns 0, or the errno
// of the failure (ENOENT for a dangling link).
int ResolveLink(const QByteArray& link, QByteArray& target, struct stat& st);

// Free bytes of the volume that holds `path`; 0 when it cannot be read.
qint64 FreeSpace(const QString& path);

}  // namespace tandemo
