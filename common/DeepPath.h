#pragma once

#include <QByteArray>

struct stat;

namespace tandemo {

// System calls on paths of any length. A path longer than the kernel's limit
// (PATH_MAX, 4096 bytes) fails with ENAMETOOLONG when handed over whole; these
// calls then walk it piece by piece, each piece opened relative to the folder
// reached so far (openat), and do the final step relative to the last folder.
// Links in the path are followed as the kernel would follow them.

// open(2) of `path` with `flags` (O_CLOEXEC is always added). -1 and errno on failure.
int OpenDeep(const QByteArray& path, int flags);

// fstatat(2) of `path`; `follow` false stats a link itself. False and errno on failure.
bool StatDeep(const QByteArray& path, struct stat& st, bool follow);

}  // namespace tandemo
