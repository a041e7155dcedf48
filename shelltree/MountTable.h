#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tandemo {

// The table of mounted file systems, read from the kernel's mountinfo text. It
// is read without touching any mount (no stat, no statfs), so a dead network
// mount cannot make it hang.
class MountTable {
public:
    struct Entry {
        QByteArray mountPoint;  // absolute, escapes decoded
        QByteArray fsType;      // "ext4", "nfs4", "fuse.sshfs", ...
    };

    // Reads `mountInfoPath` (normally /proc/self/mountinfo); an unreadable file
    // gives an invalid, empty table.
    static MountTable Load(const QString& mountInfoPath);
    // Parses mountinfo text; lines that do not parse are skipped.
    static MountTable Parse(const QByteArray& text);

    bool IsValid() const { return m_valid; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    // The mount that holds `path` as the path reads (no link is resolved): the
    // longest mount point that is `path` or one of its ancestors; of mounts
    // stacked on one point, the last mounted. Null when none matches.
    const Entry* Find(const QByteArray& path) const;
    // True when `path` lies on a network or FUSE file system (or an automount
    // point), where reading a folder may block for a long time.
    bool IsRemoteOrFuse(const QByteArray& path) const;
    // True when a network or FUSE file system is mounted on a folder above
    // `path` (reaching `path` would go through it).
    bool IsBelowRemoteMount(const QByteArray& path) const;
    // The volumes that "Ordinateur" shows: "/" first, then every other mount
    // point in mount order, once each; pseudo and runtime file systems and
    // files mounted over files are left out.
    std::vector<QByteArray> Volumes() const;

    static bool IsRemoteOrFuseType(const QByteArray& fsType);
    static bool IsPseudo(const Entry& entry);

private:
    std::vector<Entry> m_entries;
    bool m_valid = false;
};

}  // namespace tandemo
