#include "fileops/ReadOnlyAttribute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"

namespace tandemo {

namespace {

// chmod of the item `path` itself, never through a link: should the item
// have been replaced by one since the caller's lstat, the change fails
// instead of reaching what it points to. Paths longer than PATH_MAX are
// reached through a descriptor of the item. 0 or an errno.
int ChmodNoFollow(const QByteArray& path, const struct stat& seen, mode_t mode) {
    if (::fchmodat(AT_FDCWD, path.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0) {
        return 0;
    }
    if (errno != ENAMETOOLONG) {
        return errno;
    }
    FdCloser item(OpenDeep(path, O_PATH | O_NOFOLLOW));
    struct stat st;
    if (item.Get() < 0 || ::fstat(item.Get(), &st) != 0) {
        return errno;
    }
    if (S_ISLNK(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) {
        return EPERM;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(item.Get());
    return ::chmod(self.constData(), mode) == 0 ? 0 : errno;
}

}  // namespace

AttributeChange SetReadOnly(const QString& path, bool readOnly) {
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (path.isEmpty() || !StatDeep(encoded, st, false)) {
        return AttributeChange::Failed;
    }
    if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) {
        return AttributeChange::Skipped;
    }
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted =
        readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ChmodNoFollow(encoded, st, wanted) == 0 ? AttributeChange::Changed
                                                   : AttributeChange::Failed;
}

}  // namespace tandemo
