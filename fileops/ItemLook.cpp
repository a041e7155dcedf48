#include "fileops/ItemLook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/DeepPath.h"
#include "common/FileAttributes.h"
#include "common/FileNames.h"
#include "common/Paths.h"

namespace tandemo {

namespace {

// The attribute bits of the item of lstat `st`, hidden by its name or not;
// `resolve` stats what a link leads to.
template <typename Resolve>
quint32 AttributesOfItem(const struct stat& st, bool hidden, qint64* size, struct stat* lstatOut,
                         Resolve resolve) {
    if (lstatOut != nullptr) {
        *lstatOut = st;
    }
    if (size != nullptr) {
        *size = S_ISREG(st.st_mode) ? st.st_size : 0;
    }
    struct stat target;
    const bool link = S_ISLNK(st.st_mode);
    const bool resolved = link && resolve(target);
    quint32 attributes = AttributesFromStat(st, hidden, resolved ? &target : nullptr);
    if (link) {
        attributes &= ~quint32(faDirectory);
    }
    return attributes;
}

}  // namespace

std::optional<quint32> ItemAttributes(const QString& path, qint64* size, struct stat* lstatOut) {
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(encoded, st, false)) {
        return std::nullopt;
    }
    return AttributesOfItem(st, SplitPath(path).name.startsWith(QLatin1Char('.')), size, lstatOut,
                            [&](struct stat& target) { return StatDeep(encoded, target, true); });
}

std::optional<quint32> ItemAttributesAt(int folder, const char* name, qint64* size,
                                        struct stat* lstatOut) {
    struct stat st;
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    return AttributesOfItem(st, name[0] == '.', size, lstatOut, [&](struct stat& target) {
        return ::fstatat(folder, name, &target, 0) == 0;
    });
}

int OpenPlainFileAt(int folder, const char* name, struct stat& st, bool lookFirst) {
    // Looked at before it is opened: a fifo or a device is never opened (an
    // open would let go a writer waiting at a fifo, or act on a device).
    struct stat looked;
    if (lookFirst &&
        (::fstatat(folder, name, &looked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(looked.st_mode))) {
        return -1;
    }
    // O_NONBLOCK: should a fifo have taken the file's place since the look,
    // it does not wait for a writer, and is refused below.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A file stands at `path`: anything but a folder (a link to one counts as one).
bool FileExistsAt(const QString& path) {
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(encoded, st, false)) {
        return false;
    }
    if (S_ISLNK(st.st_mode) && !StatDeep(encoded, st, true)) {
        return true;  // a dangling link
    }
    return !S_ISDIR(st.st_mode);
}

bool ExistsAt(const QString& path) {
    struct stat st;
    return StatDeep(EncodeFileName(path), st, false);
}

}  // namespace tandemo
