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

// A sub-folder entry: a directory itself, never a link to one.
bool IsSubFolderEntry(DIR* dir, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return S_ISDIR(st.st_mode);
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
