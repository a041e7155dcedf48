#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <functional>

#include "common/FileAttributes.h"
#include "common/FileNames.h"

namespace tandemo {

// Identity of a folder on disk, to notice a folder reached twice (a bind mount
// of one of its parents, say).
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    size_t operator()(const FolderId& id) const noexcept {
        return std::hash<quint64>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// What one lstat tells about an entry, in the grid's terms.
struct EntryInfo {
    quint32 attributes = 0;  // FileAttribute bits
    qint64 size = 0;         // bytes, 64-bit; 0 for folders
    qint64 mtime = 0;        // last modification, seconds since the epoch
    FolderId id;             // device and inode of the entry itself (never a link's target)
    bool isLink = false;     // a symbolic link (to a folder when faDirectory is set)
};

// Fills `out` from the lstat `st` of an entry whose name begins with a dot
// when `hiddenName`. For a symbolic link, `target` is the stat of what it
// points to (nullptr when it points nowhere): see AttributesFromStat.
void FillEntryInfo(EntryInfo& out, const struct stat& st, bool hiddenName,
                   const struct stat* target);

// Reads the names of one folder in the file system's order, without sorting
// and without allocating (getdents64 into a buffer of its own; 32 KiB, so
// keep readers on the stack or as members, not in large numbers). "." and ".."
// are skipped. Each name can be looked at with one lstat relative to the open
// folder.
class DirReader {
public:
    // Kind of the current entry as the directory itself reports it.
    enum class Kind { Unknown, Folder, Link, Other };

    // How the last component of the folder path is opened: a symbolic link
    // there is followed, or refused (never descend a link), also when the
    // path ends with "/".
    enum class LastLink { Follow, Refuse };

    explicit DirReader(const QByteArray& folderPath, LastLink lastLink = LastLink::Follow);
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Moves to the next name; false at the end (or on a read error).
    bool Next();
    // The current name, as raw bytes; valid until the next call to Next.
    const char* Name() const { return m_name; }
    size_t NameLength() const { return m_nameLength; }
    Kind CurrentKind() const { return m_kind; }

    // Stats the current entry without following a link. A link to a folder
    // reports faDirectory and size 0. False when the entry vanished meanwhile.
    bool Stat(EntryInfo& out) const;
    // Whether the current entry is a real folder (never a link), and its identity.
    bool IsRealFolder(FolderId& id) const;
    // Whether the current entry is a real folder, from the directory's own
    // report when it gives one (no system call), else from an lstat.
    bool IsRealFolder() const;
    // Identity of the open folder itself.
    bool Identity(FolderId& id) const;

private:
    // Inside the object, not on the heap: a request of this size per folder
    // would make the allocator merge its free small blocks again and again.
    static constexpr size_t kBufferSize = 32 * 1024;

    int m_fd = -1;
    alignas(8) char m_buffer[kBufferSize];
    size_t m_filled = 0;  // bytes of directory records in the buffer
    size_t m_offset = 0;  // next record
    const char* m_name = nullptr;
    size_t m_nameLength = 0;
    Kind m_kind = Kind::Unknown;
};

}  // namespace tandemo
