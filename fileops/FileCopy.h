#pragma once

#include <sys/types.h>
#include <time.h>

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

struct stat;

namespace tandemo {

class FdCloser;

// Called by the copy after each chunk, on the calling thread, with the item's
// total size and the bytes written so far (once more at the end, also for an
// empty file: total 0, done 0). It may run the event loop; the cancel flag is
// read right after it returns.
using CopyProgressFn = std::function<void(qint64 total, qint64 done)>;

// How a copy or a move ended.
enum class CopyStatus {
    Ok,
    Cancelled,    // the cancel flag was set: nothing written at the destination
    SameFile,     // source and destination are one file (same path, a linked
                  // folder, a hard link): nothing touched
    SpecialFile,  // the source is a fifo, socket or device: never opened
    IsFolder,     // the source or the destination is a folder
    ReadOnly,     // the destination file exists and is read-only
    Failed,       // a system call failed; `error` holds its errno
};

// The source of a copy as the copy found it when it began: a move deletes
// the source only while its path still names that very file, unchanged.
struct SourceStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;  // -1: nothing was stamped
    struct timespec mtime {};
    struct timespec ctime {};
    // The copied file, still open: while it is, its inode cannot be freed
    // and given to a file that takes its name (a save by rename), which
    // could then show the same inode, size and times within one tick of the
    // clock. Held until the move is done with the source (set only for a
    // `durable` copy, whose source is to be deleted).
    std::shared_ptr<const FdCloser> held;
    bool IsSet() const { return size >= 0; }
    // Whether the lstat `st` shows the same file, unchanged.
    bool Matches(const struct stat& st) const;
};

struct CopyResult {
    CopyStatus status = CopyStatus::Ok;
    int error = 0;  // errno of the failure (ECANCELED, EEXIST, EISDIR... for the others)
    // Bytes the copy wrote: what the file held, which may be more than its
    // size said (a file of /proc says 0).
    qint64 bytes = 0;
    // The source as the copy opened it (set when the copy went through).
    SourceStamp source;
    bool ok() const { return status == CopyStatus::Ok; }
    // The failure as the system describes it, in French, for messages.
    QString Description() const;
};

struct CopyOptions {
    // Replace an existing destination file. Without it an existing
    // destination makes the copy fail with EEXIST.
    bool replace = true;
    // Flush the new file to disk before it takes its place, and its folder
    // after (a failure of either fails the copy): set when the source will be
    // deleted after the copy (a move between file systems). An existing
    // destination is always flushed before it is replaced.
    bool durable = false;
    // The lstat of the source that the caller has just made, to spare a
    // second one (the open file is checked against it all the same).
    const struct stat* sourceStat = nullptr;
    // The open folders of the source and of the destination, when the
    // caller holds them (-1: none; each must be the folder of its path): the
    // source is opened and looked at, and a new destination file made and
    // named, relative to them, without a walk along the whole path each time.
    int sourceFolder = -1;
    int targetFolder = -1;
    // The source already open by the caller (O_NOFOLLOW | O_NONBLOCK, a
    // plain file), `sourceStat` then being its fstat: it is read from there
    // and not opened again. It stays the caller's, who closes it.
    int sourceFd = -1;
};

// Copies the file `from` to `to` chunk by chunk on the calling thread
// (copy_file_range where the file systems allow it, else read/write), into a
// temporary file of the destination folder (unnamed where the file system
// allows it, else a hidden name created exclusively) that takes the
// destination's place only once complete: a failed or cancelled copy leaves
// no partial file and an existing destination as it was. Keeps the permission bits and the
// modification time. A file is read to its end, whatever its size said when
// it was opened (it may grow meanwhile; a file of /proc or /sys says 0), as
// `cp` does. Paths may be longer than PATH_MAX. A symbolic link is copied as a link (never what it
// points to). A fifo, socket or device is refused without being opened, so is a destination that is
// the same file as the source. `cancel`, when given, is read after every chunk: non-zero stops the
// copy, which then fails.
CopyResult CopyFileWithProgress(const QString& from, const QString& to,
                                const CopyProgressFn& progress, const int* cancel,
                                const CopyOptions& options = {});

// Moves `from` to `to` by rename(2) within one file system. Without `replace`
// an item at `to` is never replaced (EEXIST). With it an existing destination
// file is replaced atomically, unless it is the same file as the source, a
// folder or read-only. EXDEV is returned as a failure (status Failed, error
// EXDEV): the caller then copies and deletes.
CopyResult MoveFile(const QString& from, const QString& to, bool replace);

// True when the two paths name one file: the same entry, through a linked
// folder or a hard link, or one is a link to the other. Two distinct links are
// not one file.
bool SameFile(const QString& a, const QString& b);

// True when both paths lie on one file system: the st_dev of `source`, and of
// the nearest existing folder at or above `destination`.
bool SameVolume(const QString& source, const QString& destination);

}  // namespace tandemo
