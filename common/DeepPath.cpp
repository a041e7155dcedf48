#include "common/DeepPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tandemo {

namespace {

// Each piece handed to the kernel stays well below PATH_MAX.
constexpr qsizetype kPieceLength = 2048;

int RetryOpenAt(int dirfd, const char* path, int flags) {
    int fd;
    do {
        fd = ::openat(dirfd, path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens (O_PATH) the folder that holds the last component of `path`, walking
// it in pieces, and gives that component in `last`. `path` has no final "/".
// Returns a descriptor for the caller to close, or -1 with errno.
int OpenParentInPieces(const QByteArray& path, QByteArray& last) {
    const qsizetype cut = path.lastIndexOf('/');
    QByteArray parent = cut < 0 ? QByteArray(".") : path.left(cut == 0 ? 1 : cut);
    last = path.mid(cut + 1);
    int dirfd = RetryOpenAt(AT_FDCWD, parent.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY);
    if (dirfd < 0) {
        return -1;
    }
    qsizetype at = 0;
    while (at < parent.size()) {
        while (at < parent.size() && parent.at(at) == '/') {
            ++at;
        }
        if (at >= parent.size()) {
            break;
        }
        qsizetype end = parent.size();
        if (end - at > kPieceLength) {
            // The longest run of whole components that fits in one piece.
            end = parent.lastIndexOf('/', at + kPieceLength);
            if (end <= at) {
                ::close(dirfd);
                errno = ENAMETOOLONG;  // one component longer than any name can be
                return -1;
            }
        }
        const QByteArray piece = parent.mid(at, end - at);
        const int next = RetryOpenAt(dirfd, piece.constData(), O_PATH | O_DIRECTORY);
        const int err = errno;
        ::close(dirfd);
        if (next < 0) {
            errno = err;
            return -1;
        }
        dirfd = next;
        at = end;
    }
    return dirfd;
}

QByteArray WithoutFinalSlashes(const QByteArray& path, bool& hadSlash) {
    QByteArray trimmed = path;
    hadSlash = false;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) {
        trimmed.chop(1);
        hadSlash = true;
    }
    return trimmed;
}

}  // namespace

int OpenDeep(const QByteArray& path, int flags) {
    const int fd = RetryOpenAt(AT_FDCWD, path.constData(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) {
        return fd;
    }
    bool hadSlash = false;
    const QByteArray trimmed = WithoutFinalSlashes(path, hadSlash);
    QByteArray last;
    const int dirfd = OpenParentInPieces(trimmed, last);
    if (dirfd < 0) {
        return -1;
    }
    // A final "/" asks for a folder, as the kernel reads it.
    const int result = RetryOpenAt(dirfd, last.constData(), flags | (hadSlash ? O_DIRECTORY : 0));
    const int err = errno;
    ::close(dirfd);
    errno = err;
    return result;
}

bool StatDeep(const QByteArray& path, struct stat& st, bool follow) {
    const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    if (::fstatat(AT_FDCWD, path.constData(), &st, flags) == 0) {
        return true;
    }
    if (errno != ENAMETOOLONG) {
        return false;
    }
    bool hadSlash = false;
    QByteArray trimmed = WithoutFinalSlashes(path, hadSlash);
    QByteArray last;
    const int dirfd = OpenParentInPieces(trimmed, last);
    if (dirfd < 0) {
        return false;
    }
    // With a final "/" the kernel follows a link in the last component.
    const bool ok = ::fstatat(dirfd, last.constData(), &st, hadSlash ? 0 : flags) == 0;
    const int err = errno;
    ::close(dirfd);
    errno = err;
    return ok;
}

}  // namespace tandemo
