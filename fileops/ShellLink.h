#pragma once

#include <QString>
#include <QtGlobal>

namespace tandemo {

// The fields of a shortcut file (".lnk") in the published Shell Link binary
// format, as this program writes and reads them. Strings are kept as the
// format's Unicode strings; a name byte that is not valid UTF-8 travels as the
// lone surrogate that DecodeFileName gives it, so a path read back names the
// very item it was written from.
struct ShellLink {
    QString target;            // LinkInfo: local base path followed by the common path suffix
    QString description;       // StringData NAME_STRING
    QString relativePath;      // StringData RELATIVE_PATH
    QString workingDirectory;  // StringData WORKING_DIR
    QString arguments;         // StringData COMMAND_LINE_ARGUMENTS (never used to open)
    QString iconLocation;      // StringData ICON_LOCATION
    qint32 iconIndex = 0;
    quint32 showCommand = 1;  // window style: 1 normal, 3 maximized, 7 minimized
    quint16 hotKey = 0;       // low byte a virtual-key code, high byte the modifiers
    // What the header records about the target when the link was made.
    quint32 targetAttributes = 0;  // FILE_ATTRIBUTE_* bits
    quint32 targetSize = 0;        // low 32 bits of its length
    quint64 creationTime = 0;      // FILETIME: 100 ns steps since 1601-01-01 UTC
    quint64 accessTime = 0;
    quint64 writeTime = 0;
};

namespace shelllink {

constexpr quint32 kHeaderSize = 0x4C;

// LinkFlags
constexpr quint32 HasLinkTargetIDList = 0x001;
constexpr quint32 HasLinkInfo = 0x002;
constexpr quint32 HasName = 0x004;
constexpr quint32 HasRelativePath = 0x008;
constexpr quint32 HasWorkingDir = 0x010;
constexpr quint32 HasArguments = 0x020;
constexpr quint32 HasIconLocation = 0x040;
constexpr quint32 IsUnicode = 0x080;
constexpr quint32 ForceNoLinkInfo = 0x100;

// LinkInfoFlags
constexpr quint32 VolumeIDAndLocalBasePath = 0x1;

// Sizes of the LinkInfo header without and with the two Unicode offsets.
constexpr quint32 kLinkInfoHeaderSize = 0x1C;
constexpr quint32 kLinkInfoHeaderSizeUnicode = 0x24;

// FILE_ATTRIBUTE_* bits of the header.
constexpr quint32 AttributeReadOnly = 0x01;
constexpr quint32 AttributeDirectory = 0x10;
constexpr quint32 AttributeNormal = 0x80;

// HotKey modifiers (high byte).
constexpr quint8 HotKeyShift = 0x01;
constexpr quint8 HotKeyControl = 0x02;
constexpr quint8 HotKeyAlt = 0x04;

// The class identifier every shell link file starts with, after its size.
inline constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

}  // namespace shelllink

}  // namespace tandemo
