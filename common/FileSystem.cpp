/*
 * Answers path questions for QString paths: existence of a folder, sub-folders, stat data, free
 * space, renaming. Each function first turns the text back into exact bytes through EncodeFileName
 * and then uses the deep-path calls, so paths longer than PATH_MAX work. StatPath does the work
 * behind GetAttributes, FileLength and ModifiedDateText, which return their own "missing" value
 * when it fails. FreeSpace asks fstatvfs through an O_PATH descriptor, so it never re-encodes the
 * path.
 */
#include "common/FileSystem.h"
#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace tandemo {

namespace {

// The file name part of a path, for the hidden attribute.
bool NameIsHidden(const QString& path) {
    // Trailing slashes go, but one character always stays. So "/a/.b/" yields ".b", which is
    // hidden, while "/" yields an empty name, which is not.
    QStringView view(path);
    while (view.size() > 1 && view.endsWith(QLatin1Char('/'))) {
        view.chop(1);
    }
    const qsizetype slash = view.lastIndexOf(QLatin1Char('/'));
    const QStringView name = view.mid(slash + 1);
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace

bool FolderExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    struct stat st;
    return StatDeep(EncodeFileName(path), st, true) && S_ISDIR(st.st_mode);
}

std::vector<SubFolder> SubFolders(const QString& folder) {
    std::vector<SubFolder> folders;
    DirReader reader(EncodeFileName(folder));
    // A single id is reused, and IsRealFolder fills it only for entries it accepts.
    FolderId id;
    while (reader.Next()) {
        if (reader.IsRealFolder(id)) {
            folders.push_back({DecodeFileName(reader.Name(), reader.NameLength()), id});
        }
    }
    return folders;
}

bool StatPath(const QString& path, EntryInfo& out) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(encoded, st, false)) {
        return false;
    }
    struct stat target;
    // The target is stat'ed only for a link. When that fails, nullptr is passed, so the link is
    // described without a target.
    const bool resolved = S_ISLNK(st.st_mode) && StatDeep(encoded, target, true);
    FillEntryInfo(out, st, NameIsHidden(path), resolved ? &target : nullptr);
    return true;
}

std::optional<quint32> GetAttributes(const QString& path) {
    EntryInfo info;
    if (!StatPath(path, info)) {
        return std::nullopt;
    }
    return info.attributes;
}

qint64 FileLength(const QString& path) {
    EntryInfo info;
    return StatPath(path, info) ? info.size : -1;
}

QString ModifiedDateText(const QString& path) {
    EntryInfo info;
    return StatPath(path, info) ? ModifiedDateText(info.mtime) : QString();
}

qint64 FreeSpace(const QString& path) {
    if (path.isEmpty()) {
        return 0;
    }
    // statvfs on the exact bytes (QStorageInfo would re-encode the path), of
    // the folder opened by pieces when the path is deeper than PATH_MAX.
    struct statvfs fs;
    // FdCloser closes the descriptor on every return. A failed open or fstatvfs gives 0.
    FdCloser folder(OpenDeep(EncodeFileName(path), O_PATH));
    if (folder.Get() < 0 || ::fstatvfs(folder.Get(), &fs) != 0) {
        return 0;
    }
    // f_bfree includes blocks reserved for the superuser and is counted in units of f_frsize. A
    // product above the qint64 range is clamped to its maximum.
    const quint64 bytes = static_cast<quint64>(fs.f_bfree) * fs.f_frsize;
    return bytes > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                               : static_cast<qint64>(bytes);
}

int RenameNoReplace(const QString& from, const QString& to) {
    return RenameDeep(EncodeFileName(from), EncodeFileName(to), RENAME_NOREPLACE);
}

int ResolveLink(const QByteArray& link, QByteArray& target, struct stat& st) {
    // The resolved path's own stat is taken without following, and errno is returned when it
    // fails.
    if (const int err = RealPathDeep(link, target); err != 0) {
        return err;
    }
    return StatDeep(target, st, false) ? 0 : errno;
}

}  // namespace tandemo
