#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <cstddef>

namespace tandemo {

// The hidden temporary items of this program (HiddenTemporaryName) that a
// killed run left behind. A hidden name lives only between two system calls
// (a file linked under it, then renamed over the item it replaces), but a
// kill in between leaves it. Every place that writes into a folder calls
// SweepOnce first: the folder's leftovers go with the program's next write
// there. Only names of the program's own form are touched, and only items
// older than a minute (by their change time, which every link, rename and
// write sets), so that a run in progress, of this process or of another, is
// never disturbed. Folders are never removed.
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
