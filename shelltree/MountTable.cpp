/*
 * Reads the kernel's mountinfo text into a list of mount points and file-system types, kept in
 * mount order, and answers questions about that list. Parse splits each line into fields and keeps
 * the mount point and the type that follows the lone "-" field; Load reads the file and hands its
 * text to Parse. Find, IsRemoteOrFuse and IsBelowRemoteMount all test ancestry through
 * IsAtOrBelow. Volumes combines the pseudo and remote-type tests, and it is the only step that
 * touches the disk, with lstat on local mounts.
 */
#include "shelltree/MountTable.h"

#include <sys/stat.h>

#include <QFile>
#include <QList>
#include <algorithm>

namespace tandemo {

namespace {

// mountinfo escapes blanks and backslashes in paths as "\" and three octal digits.
QByteArray Unescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escape is decoded only when three octal digits follow the backslash; anything else,
        // such as a backslash near the end, is copied as it is. For example "/mnt/my\040disk"
        // becomes "/mnt/my disk".
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            const bool ok = std::all_of(digits.begin(), digits.end(),
                                        [](char d) { return d >= '0' && d <= '7'; });
            if (ok) {
                out.append(static_cast<char>(digits.toInt(nullptr, 8)));
                // This skips the three digits, and the loop's own increment then moves past the
                // whole four-character group.
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

bool IsAtOrBelow(const QByteArray& path, const QByteArray& top) {
    // The root needs its own case: the general test asks for a '/' right after "/", so "/home"
    // would not count as below "/".
    if (top == "/")
        return path.startsWith('/');
    // The character after the prefix must be '/', so "/homes" is not below "/home" while "/home/u"
    // is.
    return path == top ||
           (path.startsWith(top) && path.size() > top.size() && path[top.size()] == '/');
}

}  // namespace

MountTable MountTable::Load(const QString& mountInfoPath) {
    QFile file(mountInfoPath);
    if (!file.open(QIODevice::ReadOnly))
        return MountTable();
    // Files under /proc report size 0: read until the end.
    MountTable table = Parse(file.readAll());
    table.m_valid = true;
    return table;
}

MountTable MountTable::Parse(const QByteArray& text) {
    MountTable table;
    table.m_valid = true;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() folds runs of blanks and trims the ends, so an empty line gives one empty
        // field and the size test drops it.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id parent major:minor root mount-point options [optional...] - type source ...
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        // The separator must come after the six fixed fields and be followed by the type, or the
        // line is dropped.
        if (fields.size() < 7 || dash < 6 || dash + 1 >= fields.size())
            continue;
        Entry e{Unescape(fields[4]), fields[dash + 1]};
        // Only absolute mount points, checked after unescaping, are kept.
        if (!e.mountPoint.startsWith('/'))
            continue;
        table.m_entries.push_back(std::move(e));
    }
    return table;
}

const MountTable::Entry* MountTable::Find(const QByteArray& path) const {
    const Entry* best = nullptr;
    for (const Entry& e : m_entries) {
        if (!IsAtOrBelow(path, e.mountPoint))
            continue;
        // The longest prefix wins. With '>=' an entry of equal length later in the table replaces
        // an earlier one, so of mounts stacked on one point the last mounted is chosen. For
        // "/home/u/x", with "/" and "/home" mounted, "/home" is found.
        if (!best || e.mountPoint.size() >= best->mountPoint.size())
            best = &e;
    }
    return best;
}

bool MountTable::IsRemoteOrFuse(const QByteArray& path) const {
    const Entry* e = Find(path);
    return e && IsRemoteOrFuseType(e->fsType);
}

bool MountTable::IsBelowRemoteMount(const QByteArray& path) const {
    for (const Entry& e : m_entries) {
        // A mount on `path` itself is left out, so only mounts on a proper ancestor count. Any
        // matching entry counts, not just the one Find would pick.
        if (e.mountPoint != path && IsAtOrBelow(path, e.mountPoint) && IsRemoteOrFuseType(e.fsType))
            return true;
    }
    return false;
}

bool MountTable::IsRemoteOrFuseType(const QByteArray& fsType) {
    static const QList<QByteArray> kTypes = {
        "nfs",  "nfs4",  "cifs",  "smbfs",  "smb3",      "sshfs",    "fuse",  "fuseblk",
        "9p",   "afs",   "ncpfs", "ceph",   "glusterfs", "lustre",   "davfs", "coda",
        "gfs2", "ocfs2", "gpfs",  "beegfs", "orangefs",  "virtiofs", "autofs"};
    // The prefixes catch variants such as "fuse.sshfs", "smb3" or "nfs4" without listing each one.
    if (fsType.startsWith("fuse.") || fsType.startsWith("smb") || fsType.startsWith("nfs"))
        return true;
    return kTypes.contains(fsType);
}

bool MountTable::IsPseudo(const Entry& entry) {
    static const QList<QByteArray> kPseudoTypes = {
        "proc",      "sysfs",  "devtmpfs",    "devpts",   "cgroup",     "cgroup2", "securityfs",
        "pstore",    "bpf",    "debugfs",     "tracefs",  "configfs",   "fusectl", "mqueue",
        "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",    "selinuxfs",
        "rootfs",    "nfsd",   "usbfs",       "ramfs"};
    if (kPseudoTypes.contains(entry.fsType))
        return true;
    const QByteArray& mp = entry.mountPoint;
    // Kernel and runtime trees. Removable media mounted under /run/media stay.
    for (const char* top : {"/proc", "/sys", "/dev", "/var/run", "/var/lock"}) {
        if (IsAtOrBelow(mp, top))
            return true;
    }
    // Everything under /run is runtime state except removable media: "/run/user/1000" is pseudo,
    // while "/run/media/u/USB" stays.
    if (IsAtOrBelow(mp, "/run") && !IsAtOrBelow(mp, "/run/media"))
        return true;
    // Read-only package images (one mount per installed snap revision).
    if (entry.fsType == "squashfs" && IsAtOrBelow(mp, "/snap"))
        return true;
    return false;
}

std::vector<QByteArray> MountTable::Volumes() const {
    // "/" is always first, even when the table is empty or invalid; entries for "/" are skipped
    // below.
    std::vector<QByteArray> out{QByteArray("/")};
    for (const Entry& e : m_entries) {
        if (e.mountPoint == "/" || IsPseudo(e))
            continue;
        // Mounts stacked on one point give one volume, at the position of the first.
        if (std::find(out.begin(), out.end(), e.mountPoint) != out.end())
            continue;
        // A file mounted over a file (containers do this for /etc/hosts) is no
        // volume. Only local mounts are looked at, and only when no network
        // mount lies on the way to them: a network one might block.
        if (!IsRemoteOrFuseType(e.fsType) && !IsBelowRemoteMount(e.mountPoint)) {
            struct stat st;
            // A failed lstat also drops the entry, since it cannot be shown to be a folder.
            if (::lstat(e.mountPoint.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
        }
        out.push_back(e.mountPoint);
    }
    return out;
}

}  // namespace tandemo
