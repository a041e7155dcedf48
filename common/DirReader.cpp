#include "common/DirReader.h"

#include <algorithm>
#include <string_view>

#include "common/DeepPath.h"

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
    // A link that leads somewhere shows what it leads to, as its attributes
    // do: the checked and selected sums then count the file's bytes. Its
    // identity stays its own.
    const struct stat& shown = (out.isLink && target != nullptr) ? *target : st;
    out.size = (out.attributes & faDirectory) ? 0 : static_cast<qint64>(shown.st_size);
    out.mtime = static_cast<qint64>(shown.st_mtim.tv_sec);
    out.id = FolderId{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

namespace {

// Read buffer of getdents64; the names are copied out of it.
constexpr size_t kBufferSize = 32 * 1024;

DirReader::Kind KindOf(unsigned char type) {
    switch (type) {
        case DT_DIR:
            return DirReader::Kind::Folder;
        case DT_LNK:
            return DirReader::Kind::Link;
        case DT_UNKNOWN:
            return DirReader::Kind::Unknown;
        default:
            return DirReader::Kind::Other;
    }
}

bool IsAscii(const char* name, size_t length) {
    unsigned char high = 0;
    for (size_t i = 0; i < length; ++i) {
        high |= static_cast<unsigned char>(name[i]);
    }
    return (high & 0x80) == 0;
}

}  // namespace

DirReader::DirReader() = default;

DirReader::DirReader(const QByteArray& folderPath, LastLink lastLink) {
    Open(folderPath, lastLink);
}

DirReader::~DirReader() {
    Close();
}

void DirReader::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_names.clear();
    m_keys.clear();
    m_entries.clear();
    m_next = 0;
    m_name = nullptr;
    m_nameLength = 0;
    m_kind = Kind::Unknown;
}

bool DirReader::Open(const QByteArray& folderPath, LastLink lastLink) {
    Close();
    if (folderPath.isEmpty()) {
        return false;
    }
    if (lastLink == LastLink::Follow) {
        m_fd = OpenDeep(folderPath, O_RDONLY | O_DIRECTORY);
    } else {
        // A final "/" makes the kernel follow a link in the last component
        // even under O_NOFOLLOW: open the path without it.
        QByteArray path = folderPath;
        while (path.size() > 1 && path.endsWith('/')) {
            path.chop(1);
        }
        m_fd = OpenDeep(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    }
    if (m_fd < 0) {
        return false;
    }
    ReadAll();
    SortByName();
    return true;
}

void DirReader::ReadAll() {
    alignas(8) char buffer[kBufferSize];
    for (;;) {
        ssize_t got;
        do {
            got = ::getdents64(m_fd, buffer, kBufferSize);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            return;  // the end, or a read error: what was read is listed
        }
        for (size_t offset = 0; offset < static_cast<size_t>(got);) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            const size_t length = std::strlen(name);
            Entry e;
            e.nameOffset = static_cast<quint32>(m_names.size());
            e.nameLength = static_cast<quint32>(length);
            e.keyOffset = static_cast<quint32>(m_keys.size());
            e.kind = KindOf(entry->d_type);
            m_names.insert(m_names.end(), name, name + length + 1);
            if (IsAscii(name, length)) {
                for (size_t i = 0; i < length; ++i) {
                    const char c = name[i];
                    m_keys.push_back(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c));
                }
            } else {
                const QString text = DecodeFileName(name, length);
                for (const QChar c : text) {
                    m_keys.push_back(QChar::toUpper(c.unicode()));
                }
            }
            e.keyLength = static_cast<quint32>(m_keys.size() - e.keyOffset);
            m_entries.push_back(e);
        }
    }
}

void DirReader::SortByName() {
    const char16_t* keys = m_keys.data();
    const char* names = m_names.data();
    std::sort(m_entries.begin(), m_entries.end(), [keys, names](const Entry& a, const Entry& b) {
        const std::u16string_view ka(keys + a.keyOffset, a.keyLength);
        const std::u16string_view kb(keys + b.keyOffset, b.keyLength);
        const int byKey = ka.compare(kb);
        if (byKey != 0) {
            return byKey < 0;
        }
        const std::string_view na(names + a.nameOffset, a.nameLength);
        const std::string_view nb(names + b.nameOffset, b.nameLength);
        return na < nb;
    });
}

bool DirReader::Next() {
    if (m_next >= m_entries.size()) {
        m_name = nullptr;
        m_nameLength = 0;
        return false;
    }
    const Entry& e = m_entries[m_next++];
    m_name = m_names.data() + e.nameOffset;
    m_nameLength = e.nameLength;
    m_kind = e.kind;
    return true;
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
