#include "common/DirReader.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tandemo {

void FillEntryInfo(EntryInfo& out, const struct stat& st, bool hiddenName,
                   const struct stat* target) {
    out.isLink = S_ISLNK(st.st_mode);
    out.attributes = AttributesFromStat(st, hiddenName, out.isLink ? target : nullptr);
    out.size = (out.attributes & faDirectory) ? 0 : static_cast<qint64>(st.st_size);
    out.mtime = static_cast<qint64>(st.st_mtim.tv_sec);
    out.id = FolderId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

DirReader::DirReader(const QByteArray& folderPath, LastLink lastLink) {
    if (folderPath.isEmpty()) {
        return;
    }
    if (lastLink == LastLink::Follow) {
        m_fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return;
    }
    // A final "/" makes the kernel follow a link in the last component even
    // under O_NOFOLLOW: open the path without it.
    QByteArray path = folderPath;
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

DirReader::~DirReader() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool DirReader::Next() {
    if (m_fd < 0) {
        return false;
    }
    for (;;) {
        if (m_offset >= m_filled) {
            ssize_t got;
            do {
                got = ::getdents64(m_fd, m_buffer, kBufferSize);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) {
                m_name = nullptr;
                m_nameLength = 0;
                m_filled = m_offset = 0;
                return false;
            }
            m_filled = static_cast<size_t>(got);
            m_offset = 0;
        }
        const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer + m_offset);
        m_offset += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
            continue;
        }
        m_name = name;
        m_nameLength = std::strlen(name);
        switch (entry->d_type) {
            case DT_DIR:
                m_kind = Kind::Folder;
                break;
            case DT_LNK:
                m_kind = Kind::Link;
                break;
            case DT_UNKNOWN:
                m_kind = Kind::Unknown;
                break;
            default:
                m_kind = Kind::Other;
                break;
        }
        return true;
    }
}

bool DirReader::Stat(EntryInfo& out) const {
    if (m_fd < 0 || m_name == nullptr) {
        return false;
    }
    struct stat st;
    if (::fstatat(m_fd, m_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    struct stat target;
    const bool resolved = S_ISLNK(st.st_mode) && ::fstatat(m_fd, m_name, &target, 0) == 0;
    FillEntryInfo(out, st, m_name[0] == '.', resolved ? &target : nullptr);
    return true;
}

bool DirReader::IsRealFolder(FolderId& id) const {
    if (m_fd < 0 || m_name == nullptr) {
        return false;
    }
    if (m_kind == Kind::Link || m_kind == Kind::Other) {
        return false;
    }
    struct stat st;
    if (::fstatat(m_fd, m_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    id = FolderId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
    return true;
}

bool DirReader::IsRealFolder() const {
    if (m_kind == Kind::Folder) {
        return true;
    }
    FolderId unused;
    return m_kind == Kind::Unknown && IsRealFolder(unused);
}

bool DirReader::Identity(FolderId& id) const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return false;
    }
    id = FolderId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
    return true;
}

}  // namespace tandemo
