#pragma once

#include <sys/types.h>
#include <QByteArray>

struct stat;
struct timespec;

namespace tandemo {

// System calls on paths of any length. A path longer than the kernel's limit
// (PATH_MAX, 4096 bytes) fails with ENAMETOOLONG when handed over whole; these
// calls then walk it piece by piece, each piece opened relative to the folder
// reached so far (openat), and do the final step relative to the last folder.
// Links in the path are followed as the kernel would follow them. A path that
// fits costs one system call, as the plain call does.

// open(2) of `path` with `flags` (O_CLOEXEC is always added) and, for O_CREAT
// or O_TMPFILE, `mode`. -1 and errno on failure.
int OpenDeep(const QByteArray& path, int flags, mode_t mode = 0);

// fstatat(2) of `path`; `follow` false stats a link itself. False and errno on failure.
bool StatDeep(const QByteArray& path, struct stat& st, bool follow);

// The calls below return 0, or the errno of the failure.

// renameat2(2). With RENAME_NOREPLACE, on a file system that cannot rename
// without replacing, a check that nothing stands at `to` (EEXIST), then a
// rename.
int RenameDeep(const QByteArray& from, const QByteArray& to, unsigned int flags = 0);
// A new name `to` for the item `from` (a hard link; a link itself is linked,
// never what it points to). EEXIST when something stands at `to`.
int LinkDeep(const QByteArray& from, const QByteArray& to);
// Gives the open file `fd` made with O_TMPFILE the name `path` (by its
// descriptor, else through /proc). EEXIST when something stands at `path`.
int LinkFdDeep(int fd, const QByteArray& path);
// unlink(2), or rmdir(2) with `folder`.
int UnlinkDeep(const QByteArray& path, bool folder = false);
// mkdir(2).
int MakeFolderDeep(const QByteArray& path, mode_t mode);
// symlink(2): a link at `path` that leads to `target`.
int SymlinkDeep(const QByteArray& target, const QByteArray& path);
// readlink(2): the whole text of the link `path` in `target`.
int ReadLinkDeep(const QByteArray& path, QByteArray& target);
// utimensat(2) of `path` (the link itself unless `follow`).
int SetTimesDeep(const QByteArray& path, const struct timespec times[2], bool follow);
// chmod(2) (a link is followed).
int ChmodDeep(const QByteArray& path, mode_t mode);
// realpath(3): the absolute `path` with every link, "." and ".." resolved, in
// `out`; past PATH_MAX (which realpath refuses) resolved one component at a
// time. A relative path deeper than PATH_MAX is refused (EINVAL).
int RealPathDeep(const QByteArray& path, QByteArray& out);

}  // namespace tandemo
