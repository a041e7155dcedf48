#include "shelltree/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace tandemo {

namespace {

bool IsDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

// A sub-folder entry: a directory, or a link to one. Where the file system
// gives no entry type, the type is asked without following a link. Every
// question is asked without mounting an automount point and from the cached
// attributes only, so a mount of a dead server below this folder cannot block
// the scan. A link's target is only looked at, never read.
bool IsSubFolderEntry(DIR* dir, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
    constexpr int kQuiet = AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
    struct statx st;
    if (entry->d_type == DT_UNKNOWN) {
        if (::statx(::dirfd(dir), entry->d_name, AT_SYMLINK_NOFOLLOW | kQuiet, STATX_TYPE, &st) !=
                0 ||
            !(st.stx_mask & STATX_TYPE))
            return false;
        if (!S_ISLNK(st.stx_mode))
            return S_ISDIR(st.stx_mode);
    }
    return IsLinkToFolder(::dirfd(dir), entry->d_name);
}

// Calls `visit` with each sub-folder entry of the open folder `fd` until it
// returns false. The walk uses its own descriptor, so `fd` is untouched.
bool ForEachSubFolder(int fd, const std::function<bool(const char*)>& visit) {
    const int walkFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (walkFd < 0)
        return false;
    DIR* dir = ::fdopendir(walkFd);
    if (!dir) {
        ::close(walkFd);
        return false;
    }
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (IsDotOrDotDot(entry->d_name) || !IsSubFolderEntry(dir, entry))
            continue;
        if (!visit(entry->d_name))
            break;
    }
    ::closedir(dir);
    return true;
}

}  // namespace

bool IsLinkToFolder(int dirfd, const char* name) {
    constexpr int kQuiet = AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
    struct statx st;
    if (::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | kQuiet, STATX_TYPE, &st) != 0 ||
        !(st.stx_mask & STATX_TYPE) || !S_ISLNK(st.stx_mode))
        return false;
    return ::statx(dirfd, name, kQuiet, STATX_TYPE, &st) == 0 && (st.stx_mask & STATX_TYPE) &&
           S_ISDIR(st.stx_mode);
}

int OpenFolder(int dirfd, const QByteArray& name, bool followLink) {
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (!followLink)
        flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::openat(dirfd, name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

QByteArray RealPathOfFolder(int fd) {
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray buffer(4096, Qt::Uninitialized);
    while (true) {
        const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return {};
        if (n < buffer.size()) {
            buffer.truncate(n);
            break;
        }
        buffer.resize(buffer.size() * 2);  // the path may be longer than PATH_MAX
    }
    // A folder removed since it was opened reads "/path (deleted)".
    if (!buffer.startsWith('/') || buffer.endsWith(" (deleted)"))
        return {};
    return buffer;
}

bool ReadSubFolderNames(int fd, bool includeHidden, std::vector<QByteArray>& names) {
    return ForEachSubFolder(fd, [&](const char* name) {
        if (includeHidden || name[0] != '.')
            names.emplace_back(name);
        return true;
    });
}

bool HasSubFolder(int dirfd, const QByteArray& name, bool followLink) {
    const int fd = OpenFolder(dirfd, name, followLink);
    if (fd < 0)
        return false;
    bool found = false;
    ForEachSubFolder(fd, [&](const char*) {
        found = true;
        return false;  // the first one is enough
    });
    ::close(fd);
    return found;
}

}  // namespace tandemo
