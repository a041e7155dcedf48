#include "common/DeepPath.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <cerrno>
#include <cstdlib>

namespace tandemo {

namespace {

// Each piece handed to the kernel stays well below PATH_MAX.
constexpr qsizetype kPieceLength = 2048;

int RetryOpenAt(int dirfd, const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(dirfd, path, flags | O_CLOEXEC, mode);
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

// Runs `call(dirfd, name, finalSlash)`, a system call of the *at family that
// returns 0 or -1 with errno: first on the whole path, then, when the kernel
// finds it too long, on its last component relative to its folder reached
// piece by piece (`finalSlash` then says whether the path ended in "/", which
// the kernel reads as "a folder"). Returns 0 or the errno of the failure.
template <typename Call>
int AtDeep(const QByteArray& path, Call&& call) {
    if (call(AT_FDCWD, path.constData(), false) == 0) {
        return 0;
    }
    if (errno != ENAMETOOLONG) {
        return errno;
    }
    bool hadSlash = false;
    const QByteArray trimmed = WithoutFinalSlashes(path, hadSlash);
    QByteArray last;
    const int dirfd = OpenParentInPieces(trimmed, last);
    if (dirfd < 0) {
        return errno;
    }
    const int err = call(dirfd, last.constData(), hadSlash) == 0 ? 0 : errno;
    ::close(dirfd);
    return err;
}

// AtDeep for a call on two paths: `call(dir1, name1, dir2, name2)`.
template <typename Call>
int AtDeep2(const QByteArray& first, const QByteArray& second, Call&& call) {
    return AtDeep(first, [&](int dir1, const char* name1, bool) {
        const int err = AtDeep(second, [&](int dir2, const char* name2, bool) {
            return call(dir1, name1, dir2, name2);
        });
        errno = err;
        return err == 0 ? 0 : -1;
    });
}

}  // namespace

int OpenDeep(const QByteArray& path, int flags, mode_t mode) {
    int fd = -1;
    const int err = AtDeep(path, [&](int dir, const char* name, bool finalSlash) {
        // A final "/" asks for a folder, as the kernel reads it.
        fd = RetryOpenAt(dir, name, flags | (finalSlash ? O_DIRECTORY : 0), mode);
        return fd < 0 ? -1 : 0;
    });
    errno = err;
    return err == 0 ? fd : -1;
}

bool StatDeep(const QByteArray& path, struct stat& st, bool follow) {
    const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    const int err = AtDeep(path, [&](int dir, const char* name, bool finalSlash) {
        // With a final "/" the kernel follows a link in the last component.
        return ::fstatat(dir, name, &st, finalSlash ? 0 : flags);
    });
    errno = err;
    return err == 0;
}

int RenameDeep(const QByteArray& from, const QByteArray& to, unsigned int flags) {
    const int err = AtDeep2(from, to, [flags](int d1, const char* n1, int d2, const char* n2) {
        return ::renameat2(d1, n1, d2, n2, flags);
    });
    if ((err != EINVAL && err != ENOSYS) || flags != RENAME_NOREPLACE) {
        return err;
    }
    // The file system cannot rename without replacing: check first.
    struct stat st;
    if (StatDeep(to, st, false)) {
        return EEXIST;
    }
    return RenameDeep(from, to, 0);
}

int LinkDeep(const QByteArray& from, const QByteArray& to) {
    return AtDeep2(from, to, [](int d1, const char* n1, int d2, const char* n2) {
        return ::linkat(d1, n1, d2, n2, 0);
    });
}

int LinkFdDeep(int fd, const QByteArray& path) {
    const int err = AtDeep(path, [fd](int dir, const char* name, bool) {
        return ::linkat(fd, "", dir, name, AT_EMPTY_PATH);
    });
    if (err != ENOENT && err != EPERM) {
        return err;
    }
    // Without the right to link by descriptor: through its /proc name.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return AtDeep(path, [&self](int dir, const char* name, bool) {
        return ::linkat(AT_FDCWD, self.constData(), dir, name, AT_SYMLINK_FOLLOW);
    });
}

int UnlinkDeep(const QByteArray& path, bool folder) {
    return AtDeep(path, [folder](int dir, const char* name, bool) {
        return ::unlinkat(dir, name, folder ? AT_REMOVEDIR : 0);
    });
}

int MakeFolderDeep(const QByteArray& path, mode_t mode) {
    return AtDeep(path,
                  [mode](int dir, const char* name, bool) { return ::mkdirat(dir, name, mode); });
}

int SymlinkDeep(const QByteArray& target, const QByteArray& path) {
    return AtDeep(path, [&target](int dir, const char* name, bool) {
        return ::symlinkat(target.constData(), dir, name);
    });
}

int ReadLinkDeep(const QByteArray& path, QByteArray& target) {
    return AtDeep(path, [&target](int dir, const char* name, bool) {
        QByteArray text(256, '\0');
        for (;;) {
            const ssize_t n = ::readlinkat(dir, name, text.data(), size_t(text.size()));
            if (n < 0) {
                return -1;
            }
            if (n < text.size()) {
                text.truncate(n);
                target = text;
                return 0;
            }
            text.resize(text.size() * 2);
        }
    });
}

int SetTimesDeep(const QByteArray& path, const struct timespec times[2], bool follow) {
    return AtDeep(path, [times, follow](int dir, const char* name, bool) {
        return ::utimensat(dir, name, times, follow ? 0 : AT_SYMLINK_NOFOLLOW);
    });
}

int ChmodDeep(const QByteArray& path, mode_t mode) {
    return AtDeep(
        path, [mode](int dir, const char* name, bool) { return ::fchmodat(dir, name, mode, 0); });
}

int RealPathDeep(const QByteArray& path, QByteArray& out) {
    if (char* resolved = ::realpath(path.constData(), nullptr)) {
        out = resolved;
        ::free(resolved);
        return 0;
    }
    if (errno != ENAMETOOLONG) {
        return errno;
    }
    if (!path.startsWith('/')) {
        return EINVAL;
    }
    QList<QByteArray> left = path.split('/');
    QByteArray done;  // canonical so far, "" for "/"
    int links = 0;
    while (!left.isEmpty()) {
        const QByteArray part = left.takeFirst();
        if (part.isEmpty() || part == ".") {
            continue;
        }
        if (part == "..") {
            done.truncate(qMax<qsizetype>(0, done.lastIndexOf('/')));
            continue;
        }
        const QByteArray next = done + '/' + part;
        struct stat st;
        if (!StatDeep(next, st, false)) {
            return errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        QByteArray target;
        if (const int err = ReadLinkDeep(next, target); err != 0) {
            return err;
        }
        if (++links > 40) {
            return ELOOP;
        }
        if (target.startsWith('/')) {
            done.clear();
        }
        left = target.split('/') + left;
    }
    out = done.isEmpty() ? QByteArray("/") : done;
    return 0;
}

}  // namespace tandemo
