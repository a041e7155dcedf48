#include "common/DirReader.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/DeepPath.h"
#include "common/DirReaderAhead.h"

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

// Room for the sort keys kept from one folder to the next.
constexpr size_t kKeptKeyBytes = 1024 * 1024;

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

// The simple upper case of every UTF-16 unit (QChar::toUpper of the unit), in
// a table made once: the keys of a folder of a million names look it up a few
// million times.
const char16_t* UpperUnits() {
    static const std::unique_ptr<char16_t[]> table = [] {
        auto units = std::make_unique<char16_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            units[c] = static_cast<char16_t>(QChar::toUpper(c));
        }
        return units;
    }();
    return table.get();
}

}  // namespace

DirReader::DirReader() : m_names(std::make_shared<std::vector<char>>()) {}

DirReader::DirReader(const QByteArray& folderPath, LastLink lastLink) : DirReader() {
    Open(folderPath, lastLink);
}

DirReader::~DirReader() {
    Close();
}

void DirReader::Close() {
    if (m_ahead) {
        m_ahead->Finish();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_namesShared) {
        // Helpers may still read the last ones: the next names go elsewhere.
        m_names = std::make_shared<std::vector<char>>();
        m_namesShared = false;
    } else {
        m_names->clear();
    }
    m_texts.clear();
    m_keys.clear();
    m_wideKeys = false;
    m_entries.clear();
    m_next = 0;
    m_name = nullptr;
    m_nameLength = 0;
    m_text = {};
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
    MakeKeys();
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
            e.prefix = 0;
            e.prefix2 = 0;
            e.nameOffset = static_cast<quint32>(m_names->size());
            e.nameLength = static_cast<quint32>(length);
            e.kind = KindOf(entry->d_type);
            m_names->insert(m_names->end(), name, name + length + 1);
            AddText(e, name, length);
            m_entries.push_back(e);
        }
    }
}

void DirReader::AddText(Entry& e, const char* name, size_t length) {
    const size_t at = m_texts.size();
    m_texts.resize(at + length);  // a byte never gives more than one unit
    size_t units = length;
    if (IsAsciiName(name, length)) {
        for (size_t i = 0; i < length; ++i) {
            m_texts[at + i] = static_cast<unsigned char>(name[i]);
        }
    } else {
        units = DecodeFileNameTo(name, length, m_texts.data() + at);
        m_texts.resize(at + units);
        m_wideKeys = true;
    }
    e.textOffset = static_cast<quint32>(at);
    e.textLength = static_cast<quint32>(units);
}

// The keys of every name, once the folder is read: the simple upper case of
// each UTF-16 unit (an escaped byte, U+DC80..U+DCFF, stays as it is); one byte
// a unit while every name is ASCII, else each unit as two bytes, high byte
// first.
void DirReader::MakeKeys() {
    const size_t width = m_wideKeys ? 2 : 1;
    m_keys.resize(m_texts.size() * width);
    unsigned char* key = m_keys.data();
    const char16_t* upper = m_wideKeys ? UpperUnits() : nullptr;
    for (const Entry& e : m_entries) {
        const char16_t* text = m_texts.data() + e.textOffset;
        unsigned char* out = key + e.textOffset * width;
        if (!m_wideKeys) {
            for (quint32 i = 0; i < e.textLength; ++i) {
                const char16_t c = text[i];
                out[i] = static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 32 : c);
            }
        } else {
            for (quint32 i = 0; i < e.textLength; ++i) {
                const char16_t unit = upper[text[i]];
                out[2 * i] = static_cast<unsigned char>(unit >> 8);
                out[2 * i + 1] = static_cast<unsigned char>(unit & 0xFF);
            }
        }
    }
}

void DirReader::SortByName() {
    if (m_entries.size() < 2) {
        return;
    }
    // A key lies where its name's text lies, `width` bytes a unit.
    const size_t width = m_wideKeys ? 2 : 1;
    const unsigned char* keys = m_keys.data();
    // Most folders' names share a start ("IMG_2023", "fichier_000"): the
    // part every key shares is skipped, and the 16 bytes after it, kept in
    // each entry, decide most comparisons without reading the keys.
    const Entry& first = m_entries.front();
    size_t shared = first.textLength * width;
    for (const Entry& e : m_entries) {
        const unsigned char* a = keys + first.textOffset * width;
        const unsigned char* b = keys + e.textOffset * width;
        const size_t n = std::min<size_t>(shared, e.textLength * width);
        size_t i = 0;
        while (i < n && a[i] == b[i]) {
            ++i;
        }
        shared = i;
        if (shared == 0) {
            break;
        }
    }
    const auto bytesAt = [keys, width](const Entry& e, size_t from) {
        const unsigned char* key = keys + e.textOffset * width;
        const size_t length = e.textLength * width;
        quint64 value = 0;
        for (size_t at = from; at < from + 8; ++at) {
            value = (value << 8) | (at < length ? key[at] : 0);
        }
        return value;
    };
    for (Entry& e : m_entries) {
        e.prefix = bytesAt(e, shared);
        e.prefix2 = bytesAt(e, shared + 8);
    }
    const char* names = m_names->data();
    std::sort(m_entries.begin(), m_entries.end(),
              [keys, names, shared, width](const Entry& a, const Entry& b) {
                  if (a.prefix != b.prefix) {
                      return a.prefix < b.prefix;
                  }
                  if (a.prefix2 != b.prefix2) {
                      return a.prefix2 < b.prefix2;
                  }
                  const size_t common = std::min(a.textLength, b.textLength) * width;
                  if (common > shared) {
                      const int byKey =
                          std::memcmp(keys + a.textOffset * width + shared,
                                      keys + b.textOffset * width + shared, common - shared);
                      if (byKey != 0) {
                          return byKey < 0;
                      }
                  }
                  if (a.textLength != b.textLength) {
                      return a.textLength < b.textLength;
                  }
                  const std::string_view na(names + a.nameOffset, a.nameLength);
                  const std::string_view nb(names + b.nameOffset, b.nameLength);
                  return na < nb;
              });
    // The keys serve the sort only: those of a large folder are not kept
    // while its rows are made (smaller ones keep their room for the next folder).
    if (m_keys.capacity() > kKeptKeyBytes) {
        std::vector<unsigned char>().swap(m_keys);
    }
}

bool DirReader::Next() {
    if (m_next >= m_entries.size()) {
        m_name = nullptr;
        m_nameLength = 0;
        m_text = {};
        return false;
    }
    const Entry& e = m_entries[m_next++];
    m_name = m_names->data() + e.nameOffset;
    m_nameLength = e.nameLength;
    m_text = QStringView(m_texts.data() + e.textOffset, qsizetype(e.textLength));
    m_kind = e.kind;
    return true;
}

bool StatEntryAt(int folderFd, const char* name, EntryInfo& out) {
    struct stat st;
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    struct stat target;
    const bool resolved = S_ISLNK(st.st_mode) && ::fstatat(folderFd, name, &target, 0) == 0;
    FillEntryInfo(out, st, name[0] == '.', resolved ? &target : nullptr);
    return true;
}

bool DirReader::Stat(EntryInfo& out) const {
    if (m_fd < 0 || m_name == nullptr) {
        return false;
    }
    bool found = false;
    if (m_ahead && m_ahead->Wanted(m_next - 1) && m_ahead->Made(m_next - 1, found, out)) {
        return found;
    }
    return StatEntryAt(m_fd, m_name, out);
}

void DirReader::StatAhead(const Wanted& wanted) {
    if (m_ahead) {
        m_ahead->Finish();
    }
    if (m_fd < 0 || m_entries.size() < DirReaderAhead::kMinimum) {
        return;
    }
    std::vector<char> flags(m_entries.size());
    std::vector<quint32> offsets(m_entries.size());
    size_t count = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        offsets[i] = e.nameOffset;
        flags[i] = wanted(m_names->data() + e.nameOffset, e.nameLength, e.kind);
        count += flags[i] ? 1 : 0;
    }
    if (count < DirReaderAhead::kMinimum) {
        return;
    }
    if (!m_ahead) {
        const unsigned helpers = DirReaderAhead::Helpers();
        if (helpers == 0) {
            return;
        }
        m_ahead = std::make_unique<DirReaderAhead>(helpers);  // kept for the next folders
    }
    m_ahead->Start(m_fd, m_names, std::move(offsets), std::move(flags));
    m_namesShared = true;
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
