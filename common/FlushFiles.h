#pragma once

#include <vector>

namespace tandemo {

// Puts the open files `fds` on disk, their contents and their inodes, as an
// fsync of each would, without waiting for what other programs have still
// to write beyond what costs little:
// - on each file system, the writes of all its files start together
//   (sync_file_range), then each file is flushed (fsync); many files are
//   flushed side by side, so that the file system commits its journal once
//   for them and the disk's cache flushes of the waiting ones merge;
// - a file system holding many of the files is flushed whole (syncfs) only
//   when little else waits to be written in the whole system (Dirty and
//   Writeback of /proc/meminfo, less what these files hold): then that one
//   flush costs about what their own flushes would.
// Returns one errno per descriptor, in their order: 0 when that file is on
// disk. A descriptor that is not open gives EBADF, one that cannot be
// flushed (a pipe) EINVAL; the others are flushed all the same.
std::vector<int> FlushFiles(const std::vector<int>& fds);

}  // namespace tandemo
