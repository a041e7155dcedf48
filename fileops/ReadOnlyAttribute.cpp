#include "fileops/ReadOnlyAttribute.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "common/FileNames.h"

namespace tandemo {

AttributeChange SetReadOnly(const QString& path, bool readOnly) {
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (path.isEmpty() || ::lstat(encoded.constData(), &st) != 0) {
        return AttributeChange::Failed;
    }
    if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) {
        return AttributeChange::Skipped;
    }
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted =
        readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    // Never through a link: should the item have been replaced by one since
    // the lstat, the change fails instead of reaching what it points to.
    if (::fchmodat(AT_FDCWD, encoded.constData(), wanted, AT_SYMLINK_NOFOLLOW) != 0) {
        return AttributeChange::Failed;
    }
    return AttributeChange::Changed;
}

}  // namespace tandemo
