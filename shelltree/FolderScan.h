#pragma once

#include <fcntl.h>

#include <QByteArray>
#include <vector>

namespace tandemo {

// Low-level folder reading for the file-system folders. Nothing here reads
// through a link below the folder it starts from: a link to a folder is a
// sub-folder entry, but only the user's expanding it reads what it leads to.

// Whether `name` in the open folder `dirfd` is a link that leads to a folder
// (looked at without mounting anything, never read).
bool IsLinkToFolder(int dirfd, const char* name);

// Opens the folder `name` relative to the open folder `dirfd` (AT_FDCWD and an
// absolute path for a root) for reading. A final link is followed only when
// `followLink`. Returns the descriptor, or -1.
int OpenFolder(int dirfd, const QByteArray& name, bool followLink);
// The names of the sub-folders of the open folder `fd` in the order the system
// gives them: folders and links to folders ("." and ".." left out; names
// beginning with "." only when `includeHidden`; files, special files and links
// to anything else never). False when the
// folder cannot be read. `fd` stays open and its offset is not moved.
bool ReadSubFolderNames(int fd, bool includeHidden, std::vector<QByteArray>& names);
// The path of the open folder `fd` as the kernel resolved it when it was
// opened (every link resolved), read from the descriptor without touching the
// folder; empty when it cannot be told (no /proc, or a removed folder).
QByteArray RealPathOfFolder(int fd);
// True as soon as one sub-folder (hidden ones and links to folders count) is
// found in the folder `name` relative to `dirfd`; false for a folder that
// cannot be read.
bool HasSubFolder(int dirfd, const QByteArray& name, bool followLink);

}  // namespace tandemo
