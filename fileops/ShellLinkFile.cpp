/*
 * Writes shortcut files in the Shell Link format, reads them back, and follows them to what they
 * name. CreateLink parses the hot-key text and fills a ShellLink from the given fields and the
 * target's stat data. It then serialises the link with WriteShellLink and writes the bytes to a
 * new file. ReadLinkFile hands a file's bytes to ReadShellLink, and ResolveOpenTarget calls it in
 * a loop to walk chains of shortcuts to an existing item. Failures come back as errno values,
 * empty optionals or a false flag.
 */
#include "fileops/ShellLinkFile.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QStringList>
#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/TextFiles.h"
#include "fileops/ShellLinkReader.h"
#include "fileops/ShellLinkWriter.h"

namespace tandemo {

namespace {

// This is the byte limit passed to ReadFileBytes: 1 << 20 = 1,048,576.
constexpr qint64 kMaxLinkFileSize = 1 << 20;
constexpr int kMaxLinkDepth = 8;
// Seconds from 1601-01-01 (FILETIME's origin) to 1970-01-01.
constexpr qint64 kFileTimeEpochOffset = 11644473600LL;

quint64 FileTime(const struct timespec& t) {
    // Times before the FILETIME origin cannot be written and give 0.
    if (t.tv_sec < -kFileTimeEpochOffset) {
        return 0;
    }
    // For example, tv_sec 0 gives 11644473600 × 10,000,000 = 116444736000000000; tv_nsec then adds
    // its count of 100 ns steps.
    return quint64(t.tv_sec + kFileTimeEpochOffset) * 10000000ULL + quint64(t.tv_nsec / 100);
}

// The header's record of the target: attributes, length and times (of what a
// symbolic link points to).
void DescribeTarget(const QString& targetPath, ShellLink& link) {
    struct stat st;
    if (!StatDeep(EncodeFileName(targetPath), st, true)) {
        // When the target cannot be stat'ed, the header fields keep their zero defaults and the
        // link is still written.
        return;
    }
    quint32 attributes = 0;
    if (S_ISDIR(st.st_mode)) {
        attributes |= shelllink::AttributeDirectory;
    }
    if (!(st.st_mode & S_IWUSR)) {
        attributes |= shelllink::AttributeReadOnly;
    }
    // A target with neither bit set is recorded as AttributeNormal.
    link.targetAttributes = attributes ? attributes : shelllink::AttributeNormal;
    // For example, a 5,368,709,120-byte file records 1,073,741,824, and folders record 0;
    // creationTime is not set here and stays 0.
    link.targetSize = S_ISDIR(st.st_mode) ? 0 : quint32(quint64(st.st_size) & 0xFFFFFFFFu);
    link.accessTime = FileTime(st.st_atim);
    link.writeTime = FileTime(st.st_mtim);
}

}  // namespace

std::optional<quint16> ParseHotKey(const QString& text) {
    if (text.trimmed().isEmpty()) {
        // Blank text means no hot key and is accepted as 0.
        return quint16(0);
    }
    const QStringList parts = text.split(QLatin1Char('+'));
    quint8 modifiers = 0;
    // Every part but the last must be a modifier word, with case and blanks ignored; any other
    // word fails the whole text.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts[i].trimmed().toLower();
        if (m == QLatin1String("ctrl")) {
            modifiers |= shelllink::HotKeyControl;
        } else if (m == QLatin1String("alt")) {
            modifiers |= shelllink::HotKeyAlt;
        } else if (m == QLatin1String("shift")) {
            modifiers |= shelllink::HotKeyShift;
        } else {
            return std::nullopt;
        }
    }
    const QString key = parts.last().trimmed().toUpper();
    quint8 code = 0;
    if (key.size() == 1 && ((key[0] >= QLatin1Char('A') && key[0] <= QLatin1Char('Z')) ||
                            (key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9')))) {
        // For example, "Ctrl+A" gives 0x41 | (0x02 << 8) = 0x0241.
        code = quint8(key[0].unicode());  // virtual-key codes of letters and digits
    } else if (key.size() >= 2 && key[0] == QLatin1Char('F')) {
        bool number = false;
        const int n = key.mid(1).toInt(&number);
        if (!number || n < 1 || n > 24) {
            return std::nullopt;
        }
        // F1 to F24 map to 0x70 to 0x87; for example, "Ctrl+Alt+F5" gives 0x74 with modifiers
        // 0x06, so 0x0674.
        code = quint8(0x70 + n - 1);  // VK_F1 onwards
    } else {
        // Anything else fails, including an empty last part such as the one in "Ctrl+".
        return std::nullopt;
    }
    return quint16(code | (modifiers << 8));
}

int CreateLink(const QString& linkFile, const QString& targetPath, qint32 windowStyle,
               const QString& hotKey, const QString& iconLocation, const QString& description,
               const QString& workingDirectory) {
    const std::optional<quint16> key = ParseHotKey(hotKey);
    if (!key) {
        return EINVAL;
    }
    ShellLink link;
    link.target = targetPath;
    // Only styles 3 and 7 are kept; any other style is written as 1.
    link.showCommand = (windowStyle == 3 || windowStyle == 7) ? quint32(windowStyle) : 1u;
    link.hotKey = *key;
    link.iconLocation = iconLocation;
    link.description = description;
    link.workingDirectory = workingDirectory;
    DescribeTarget(targetPath, link);
    const std::optional<QByteArray> bytes = WriteShellLink(link);
    if (!bytes) {
        // A bad hot key and a failed serialisation both return EINVAL before any file is created.
        return EINVAL;
    }
    NewFile file;
    int err = file.Create(EncodeFileName(linkFile), 0666);
    // Each step runs only if the one before returned 0, so the caller gets the first error.
    if (err == 0) {
        err = file.Write(*bytes);
    }
    if (err == 0) {
        err = file.Close();
    }
    if (err == 0) {
        file.Keep();  // else it goes: it did not exist before
    }
    return err;
}

std::optional<ShellLink> ReadLinkFile(const QString& path) {
    QByteArray bytes;
    if (!ReadFileBytes(path, kMaxLinkFileSize, bytes)) {
        return std::nullopt;
    }
    return ReadShellLink(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         size_t(bytes.size()));
}

bool IsShellLinkName(const QString& path) {
    return path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

OpenTarget ResolveOpenTarget(const QString& path) {
    QString current = path;
    // At most nine rounds: a chain of up to eight shortcut files is followed, and the item after
    // the last of them must not be a shortcut.
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat st;
        const QByteArray encoded = EncodeFileName(current);
        // This stat uses the same flag as DescribeTarget; a missing or unreachable item fails.
        if (current.isEmpty() || !StatDeep(encoded, st, true)) {
            return {false, QString()};
        }
        // Only a regular file with the ".lnk" ending, in any case, is read as a shortcut; anything
        // else is returned as it stands.
        if (!IsShellLinkName(current) || !S_ISREG(st.st_mode)) {
            return {true, current};
        }
        const std::optional<ShellLink> link = ReadLinkFile(current);
        // Only an absolute path leads somewhere: a relative one would depend
        // on this program's current folder.
        if (!link || !link->target.startsWith(QLatin1Char('/'))) {
            return {false, QString()};
        }
        current = link->target;
    }
    return {false, QString()};  // shortcuts that lead to shortcuts without end
}

QString LinkOpenFailureText(const QString& linkPath) {
    return QStringLiteral("Impossible d'ouvrir le raccourci :\n") + linkPath +
           QStringLiteral("\n\nIl ne mène à aucun fichier ou dossier existant.");
}

}  // namespace tandemo
