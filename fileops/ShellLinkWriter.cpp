#include "fileops/ShellLinkWriter.h"

#include <limits>

namespace tandemo {

namespace {

using namespace shelllink;

void PutU16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, quint32 v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(char((v >> shift) & 0xFF));
    }
}

void PutU64(QByteArray& out, quint64 v) {
    PutU32(out, quint32(v & 0xFFFFFFFFu));
    PutU32(out, quint32(v >> 32));
}

void SetU32(QByteArray& out, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = char((v >> (8 * i)) & 0xFF);
    }
}

// UTF-16 code units, little-endian, without a terminator.
void PutUtf16(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        PutU16(out, c.unicode());
    }
}

// The 8-bit form of a path for readers that only know it: ASCII kept, every
// other character a "?" (the Unicode form beside it holds the exact path).
void PutAnsi(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    }
}

// LinkInfo with a VolumeID for a fixed drive without label, the local base
// path, an empty common path suffix, and both again in Unicode.
QByteArray LinkInfo(const QString& target) {
    QByteArray info;
    PutU32(info, 0);  // LinkInfoSize, set below
    PutU32(info, kLinkInfoHeaderSizeUnicode);
    PutU32(info, VolumeIDAndLocalBasePath);
    const qsizetype offsets = info.size();
    for (int i = 0; i < 6; ++i) {
        PutU32(info, 0);  // VolumeID, LocalBasePath, network, suffix, two Unicode offsets
    }
    SetU32(info, offsets, quint32(info.size()));      // VolumeIDOffset
    PutU32(info, 0x11);                               // VolumeIDSize: header and an empty label
    PutU32(info, 3);                                  // DriveType: DRIVE_FIXED
    PutU32(info, 0);                                  // DriveSerialNumber
    PutU32(info, 0x10);                               // VolumeLabelOffset
    info.append('\0');                                // the empty label
    SetU32(info, offsets + 4, quint32(info.size()));  // LocalBasePathOffset
    PutAnsi(info, target);
    info.append('\0');
    SetU32(info, offsets + 12, quint32(info.size()));  // CommonPathSuffixOffset
    info.append('\0');
    SetU32(info, offsets + 16, quint32(info.size()));  // LocalBasePathOffsetUnicode
    PutUtf16(info, target);
    PutU16(info, 0);
    SetU32(info, offsets + 20, quint32(info.size()));  // CommonPathSuffixOffsetUnicode
    PutU16(info, 0);
    SetU32(info, 0, quint32(info.size()));
    return info;
}

}  // namespace

std::optional<QByteArray> WriteShellLink(const ShellLink& link) {
    const struct {
        quint32 flag;
        const QString& text;
    } strings[] = {
        {HasName, link.description},
        {HasRelativePath, link.relativePath},
        {HasWorkingDir, link.workingDirectory},
        {HasArguments, link.arguments},
        {HasIconLocation, link.iconLocation},
    };
    quint32 flags = HasLinkInfo | IsUnicode;
    for (const auto& s : strings) {
        if (s.text.size() > std::numeric_limits<quint16>::max()) {
            return std::nullopt;
        }
        if (!s.text.isEmpty()) {
            flags |= s.flag;
        }
    }
    // The target is written twice in 8 and 16 bits within a 32-bit sized block.
    if (link.target.size() > (std::numeric_limits<qint32>::max() - 0x100) / 3) {
        return std::nullopt;
    }

    QByteArray out;
    PutU32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
    PutU32(out, flags);
    PutU32(out, link.targetAttributes);
    PutU64(out, link.creationTime);
    PutU64(out, link.accessTime);
    PutU64(out, link.writeTime);
    PutU32(out, link.targetSize);
    PutU32(out, quint32(link.iconIndex));
    PutU32(out, link.showCommand);
    PutU16(out, link.hotKey);
    PutU16(out, 0);  // Reserved1
    PutU32(out, 0);  // Reserved2
    PutU32(out, 0);  // Reserved3

    out.append(LinkInfo(link.target));
    for (const auto& s : strings) {
        if (!s.text.isEmpty()) {
            PutU16(out, quint16(s.text.size()));
            PutUtf16(out, s.text);
        }
    }
    PutU32(out, 0);  // TerminalBlock: no extra data
    return out;
}

}  // namespace tandemo
