#include "fileops/ShellLinkReader.h"

#include <cstring>

namespace tandemo {

namespace {

using namespace shelllink;

// Little-endian reads within a span of bytes. Every read checks its bounds
// first; a read outside the span fails and leaves its output alone.
class Bytes {
public:
    Bytes(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    // The span of `length` bytes at `at`, when it lies within this one.
    bool Sub(size_t at, size_t length, Bytes& out) const {
        if (!Fits(at, length)) {
            return false;
        }
        out = Bytes(m_data + at, length);
        return true;
    }
    bool U16(size_t at, quint16& out) const {
        if (!Fits(at, 2)) {
            return false;
        }
        out = quint16(m_data[at] | (m_data[at + 1] << 8));
        return true;
    }
    bool U32(size_t at, quint32& out) const {
        if (!Fits(at, 4)) {
            return false;
        }
        out = quint32(m_data[at]) | (quint32(m_data[at + 1]) << 8) |
              (quint32(m_data[at + 2]) << 16) | (quint32(m_data[at + 3]) << 24);
        return true;
    }
    bool U64(size_t at, quint64& out) const {
        quint32 low = 0, high = 0;
        if (!U32(at, low) || !U32(at + 4, high)) {
            return false;
        }
        out = (quint64(high) << 32) | low;
        return true;
    }
    bool Equal(size_t at, const unsigned char* expected, size_t length) const {
        return Fits(at, length) && std::memcmp(m_data + at, expected, length) == 0;
    }
    // `count` characters at `at`: UTF-16 code units, or single 8-bit bytes
    // taken as Latin-1.
    bool Chars(size_t at, size_t count, bool unicode, QString& out) const {
        const size_t width = unicode ? 2 : 1;
        if (count > m_size / width || !Fits(at, count * width)) {
            return false;
        }
        QString text(qsizetype(count), Qt::Uninitialized);
        QChar* dst = text.data();
        const unsigned char* src = m_data + at;
        for (size_t i = 0; i < count; ++i) {
            dst[i] = unicode ? QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8)))
                             : QChar(char16_t(src[i]));
        }
        out = text;
        return true;
    }
    // A string ended by a NUL character (two zero bytes in Unicode) that lies
    // within the span.
    bool Terminated(size_t at, bool unicode, QString& out) const {
        const size_t width = unicode ? 2 : 1;
        if (at > m_size) {
            return false;
        }
        for (size_t end = at; m_size - end >= width; end += width) {
            const bool nul =
                unicode ? (m_data[end] == 0 && m_data[end + 1] == 0) : m_data[end] == 0;
            if (nul) {
                return Chars(at, (end - at) / width, unicode, out);
            }
        }
        return false;
    }

private:
    bool Fits(size_t at, size_t length) const { return at <= m_size && length <= m_size - at; }

    const unsigned char* m_data;
    size_t m_size;
};

// The local path of a LinkInfo: its base path and common path suffix, in
// Unicode where the header has the offsets for it. An offset of zero means
// that form is absent. Empty when the link holds no local path.
bool ReadLinkInfo(const Bytes& info, QString& target) {
    quint32 headerSize = 0, flags = 0;
    if (!info.U32(4, headerSize) || !info.U32(8, flags)) {
        return false;
    }
    if (headerSize < kLinkInfoHeaderSize || headerSize > info.Size()) {
        return false;
    }
    if (!(flags & VolumeIDAndLocalBasePath)) {
        target.clear();  // a network path only: nothing local to open
        return true;
    }
    quint32 baseOffset = 0, suffixOffset = 0;
    if (!info.U32(16, baseOffset) || !info.U32(24, suffixOffset)) {
        return false;
    }
    QString base, suffix;
    quint32 baseUnicode = 0, suffixUnicode = 0;
    if (headerSize >= kLinkInfoHeaderSizeUnicode &&
        (!info.U32(28, baseUnicode) || !info.U32(32, suffixUnicode))) {
        return false;
    }
    if (baseUnicode != 0 ? !info.Terminated(baseUnicode, true, base)
                         : !info.Terminated(baseOffset, false, base)) {
        return false;
    }
    if (suffixUnicode != 0) {
        if (!info.Terminated(suffixUnicode, true, suffix)) {
            return false;
        }
    } else if (suffixOffset != 0 && !info.Terminated(suffixOffset, false, suffix)) {
        return false;
    }
    target = base + suffix;
    return true;
}

}  // namespace

std::optional<ShellLink> ReadShellLink(const unsigned char* data, size_t size) {
    if (!data) {
        return std::nullopt;
    }
    const Bytes bytes(data, size);
    quint32 headerSize = 0, flags = 0;
    if (!bytes.U32(0, headerSize) || headerSize != kHeaderSize ||
        !bytes.Equal(4, kLinkClsid, sizeof kLinkClsid) || !bytes.U32(20, flags)) {
        return std::nullopt;
    }
    ShellLink link;
    quint32 iconIndex = 0;
    if (!bytes.U32(24, link.targetAttributes) || !bytes.U64(28, link.creationTime) ||
        !bytes.U64(36, link.accessTime) || !bytes.U64(44, link.writeTime) ||
        !bytes.U32(52, link.targetSize) || !bytes.U32(56, iconIndex) ||
        !bytes.U32(60, link.showCommand) || !bytes.U16(64, link.hotKey)) {
        return std::nullopt;
    }
    link.iconIndex = qint32(iconIndex);
    size_t at = kHeaderSize;

    if (flags & HasLinkTargetIDList) {
        quint16 idListSize = 0;
        if (!bytes.U16(at, idListSize) || idListSize > bytes.Size() - at - 2) {
            return std::nullopt;
        }
        at += 2 + size_t(idListSize);
    }
    if (flags & HasLinkInfo) {
        quint32 infoSize = 0;
        Bytes info(nullptr, 0);
        if (!bytes.U32(at, infoSize) || !bytes.Sub(at, infoSize, info)) {
            return std::nullopt;
        }
        // A link that asks for its LinkInfo to be ignored still carries it.
        QString target;
        if (!ReadLinkInfo(info, target)) {
            return std::nullopt;
        }
        if (!(flags & ForceNoLinkInfo)) {
            link.target = target;
        }
        at += infoSize;
    }
    const bool unicode = flags & IsUnicode;
    QString* strings[] = {&link.description, &link.relativePath, &link.workingDirectory,
                          &link.arguments, &link.iconLocation};
    const quint32 stringFlags[] = {HasName, HasRelativePath, HasWorkingDir, HasArguments,
                                   HasIconLocation};
    for (size_t i = 0; i < 5; ++i) {
        if (!(flags & stringFlags[i])) {
            continue;
        }
        quint16 count = 0;
        if (!bytes.U16(at, count) || !bytes.Chars(at + 2, count, unicode, *strings[i])) {
            return std::nullopt;
        }
        at += 2 + size_t(count) * (unicode ? 2 : 1);
    }
    // Extra data blocks may follow; none of them is needed here.
    return link;
}

}  // namespace tandemo
