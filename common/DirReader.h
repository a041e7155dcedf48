#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "common/FileAttributes.h"
#include "common/FileNames.h"

namespace tandemo {

class DirReaderAhead;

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
    bool isLink = false;     // a symbolic link (to a folder when faDirectory is set)
    qint64 size = 0;         // bytes, 64-bit; 0 for folders
    qint64 mtime = 0;        // last modification, seconds since the epoch
    FolderId id;             // device and inode of the entry itself (never a link's target)
};

// Fills `out` from the lstat `st` of an entry whose name begins with a dot
// when `hiddenName`. For a symbolic link, `target` is the stat of what it
// points to (nullptr when it points nowhere): see AttributesFromStat.
void FillEntryInfo(EntryInfo& out, const struct stat& st, bool hiddenName,
                   const struct stat* target);

// The lstat of the entry `name` of the open folder `folderFd` into `out`, as
// DirReader::Stat gives it; false when it vanished. Safe on any thread.
bool StatEntryAt(int folderFd, const char* name, EntryInfo& out);

// Reads the names of one folder, "." and ".." skipped, in name order: the
// names upper-cased (one UTF-16 code unit at a time, as the simple upper case
// of that unit) and compared code unit by code unit, equal keys by their
// bytes. That is the order in which the file systems of the desktop this
// program comes from return a folder's entries, so folders list sorted
// whatever order the Linux file system keeps (a hash order on most). The
// whole folder is read (getdents64) when it is opened; a reader can be opened
// again on another folder and then reuses its storage, so a walk over many
// folders keeps one. Each name can be looked at with one lstat relative to
// the open folder, whatever the length of its path.
class DirReader {
public:
    // Kind of the current entry as the directory itself reports it.
    enum class Kind { Unknown, Folder, Link, Other };

    // How the last component of the folder path is opened: a symbolic link
    // there is followed, or refused (never descend a link), also when the
    // path ends with "/".
    enum class LastLink { Follow, Refuse };

    DirReader();
    explicit DirReader(const QByteArray& folderPath, LastLink lastLink = LastLink::Follow);
    ~DirReader();
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    // Closes the folder read so far and reads `folderPath`; false when it
    // cannot be opened (the reader is then closed).
    bool Open(const QByteArray& folderPath, LastLink lastLink = LastLink::Follow);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    // Number of names of the open folder.
    size_t Count() const { return m_entries.size(); }
    // Moves to the next name; false at the end.
    bool Next();
    // The current name, as raw bytes, NUL-terminated; valid until the reader
    // is opened again.
    const char* Name() const { return m_name; }
    size_t NameLength() const { return m_nameLength; }
    // The current name as text (DecodeFileName of its bytes), decoded once
    // when the folder was read; valid until the reader is opened again.
    QStringView NameText() const { return m_text; }
    Kind CurrentKind() const { return m_kind; }

    // Stats the current entry without following a link. A link to a folder
    // reports faDirectory and size 0; a link to a file its target's size and
    // date. False when the entry vanished meanwhile.
    bool Stat(EntryInfo& out) const;
    // Stats ahead, on a few helper threads, the names of the open folder for
    // which `wanted` holds, when there are many (DirReaderAhead); Stat then
    // gives their results. The next Open or Close ends that work.
    using Wanted = std::function<bool(const char* name, size_t length, Kind kind)>;
    void StatAhead(const Wanted& wanted);
    // Whether the current entry is a real folder (never a link), and its identity.
    bool IsRealFolder(FolderId& id) const;
    // Whether the current entry is a real folder, from the directory's own
    // report when it gives one (no system call), else from an lstat.
    bool IsRealFolder() const;
    // Identity of the open folder itself.
    bool Identity(FolderId& id) const;

private:
    struct Entry {
        // 16 key bytes after the part all keys share, big-endian, zero-padded
        quint64 prefix;
        quint64 prefix2;
        quint32 nameOffset;  // in m_names
        quint32 nameLength;
        quint32 textOffset;  // in m_texts, and in m_keys times the key width
        quint32 textLength;
        Kind kind;
    };

    void ReadAll();
    void AddText(Entry& e, const char* name, size_t length);
    void MakeKeys();
    void SortByName();

    int m_fd = -1;
    // Every name of the folder, each ending with NUL; shared with the helpers
    // that stat them ahead, and then never changed: the next folder's names
    // go into new storage.
    std::shared_ptr<std::vector<char>> m_names;
    bool m_namesShared = false;
    std::vector<char16_t> m_texts;  // every name decoded, one after the other
    // The upper-cased names, one after the other, as bytes that compare as
    // the keys do (MakeKeys): a key lies where its name's text lies, at one
    // or two bytes a unit.
    std::vector<unsigned char> m_keys;
    bool m_wideKeys = false;       // a name is not ASCII: two bytes a unit
    std::vector<Entry> m_entries;  // in name order once read
    size_t m_next = 0;
    const char* m_name = nullptr;
    size_t m_nameLength = 0;
    QStringView m_text;
    Kind m_kind = Kind::Unknown;
    std::unique_ptr<DirReaderAhead> m_ahead;
};

}  // namespace tandemo
