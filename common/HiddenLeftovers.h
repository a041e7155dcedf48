#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <cstddef>

struct stat;

namespace tandemo {

// The hidden temporary items of this program (HiddenTemporaryName) that a
// killed run left behind. A hidden name lives only between two system calls
// (a file linked under it, then renamed over the item it replaces), but a
// kill in between leaves it. Every place that writes into a folder calls
// SweepOnce first: the folder's leftovers go with the program's next write
// there. An item is removed only when it is the program's own, by more than
// its name: a regular file carries the mark attribute (kMarkAttribute) whose
// value is the very name it stands at, set on the open file before it was
// given that name, so that another program's file put at such a name (or a
// user's own file of that form) is never taken for one. Where the file
// system holds no user attributes (ENOTSUP), its name alone tells, and a
// symbolic link, which cannot carry one, is told by its name too (removing
// it loses nothing but the link). A fifo, socket, device or folder is never
// removed, and no link is followed. Only items older than a minute (by
// their change time, which every link, rename and write sets) go, so that a
// run in progress, of this process or of another, is never disturbed.
class HiddenLeftovers {
public:
    // An item younger than this is another run's, in progress.
    static constexpr int kMinimumAgeSeconds = 60;

    // Sweeps `folder` unless it was swept less than a minute ago, and no
    // leftover it left there for being too young has come of age since: a
    // folder written into again and again costs one look-up after the first.
    static void SweepOnce(const QByteArray& folder);
    // Sweeps `folder` now; the number of items removed. `comesOfAgeIn`, when
    // given, receives the seconds until the youngest leftover left there
    // (too young) comes of age, or -1 when none was left.
    static int Sweep(const QByteArray& folder, qint64* comesOfAgeIn = nullptr);
    // Whether `name` has the form of this program's hidden temporary names.
    static bool IsHiddenTemporaryName(const char* name, size_t length);

    // The extended attribute that marks a file as this program's own at a
    // hidden name; its value is that name (the last component).
    static constexpr char kMarkAttribute[] = "user.tandemo.hidden";
    // Marks the open regular file `fd` as this program's own at the hidden
    // path `hidden` (HiddenTemporaryName), before it gets that name. 0, or
    // the errno (ENOTSUP where the file system holds no user attributes,
    // EACCES on a file this process may not write).
    static int Mark(int fd, const QByteArray& hidden);
    // Takes the mark off the open file `fd` once it no longer stands at a
    // hidden name; nothing when it cannot (the mark names a name it left).
    static void Unmark(int fd);
    // Whether the item `name` of the open folder `dir`, which fstatat saw as
    // `st`, is this program's own by the rules above.
    static bool IsOwn(int dir, const char* name, const struct stat& st);

    // The hidden file `device`/`inode` is in use by this process (a new
    // content waiting for its place, which may wait longer than a minute):
    // no sweep of this process removes it until it is released.
    static void Claim(dev_t device, ino_t inode);
    static void Release(dev_t device, ino_t inode);

    // Forgets which folders were swept, and sets the age below which an item
    // is left alone: tests make leftovers of their own and cannot age them.
    static void ResetForTests(int minimumAgeSeconds = kMinimumAgeSeconds);
};

}  // namespace tandemo
