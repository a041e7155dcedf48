#include "common/HiddenLeftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <QHash>
#include <QPair>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "common/DeepPath.h"
#include "common/FileHandles.h"

namespace tandemo {

namespace {

// Folders remembered at most (the memory starts again beyond it).
constexpr qsizetype kRememberedFolders = 4096;

struct SweepMemory {
    std::mutex lock;
    // Folder to the monotonic second from which it is swept again.
    QHash<QByteArray, qint64> dueAt;
    int minimumAge = HiddenLeftovers::kMinimumAgeSeconds;
    // The hidden files this process still uses (device, inode).
    QSet<QPair<quint64, quint64>> claimed;
};

QPair<quint64, quint64> FileKey(dev_t device, ino_t inode) {
    return {quint64(device), quint64(inode)};
}

SweepMemory& Memory() {
    static SweepMemory memory;
    return memory;
}

// The last component of `path`.
const char* LastName(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return path.constData() + slash + 1;
}

qint64 ClockSeconds(clockid_t clock) {
    struct timespec now;
    ::clock_gettime(clock, &now);
    return now.tv_sec;
}

}  // namespace

bool HiddenLeftovers::IsHiddenTemporaryName(const char* name, size_t length) {
    const size_t prefix = std::strlen(kHiddenTemporaryPrefix);
    if (length <= prefix || std::memcmp(name, kHiddenTemporaryPrefix, prefix) != 0) {
        return false;
    }
    for (size_t i = prefix; i < length; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

int HiddenLeftovers::Mark(int fd, const QByteArray& hidden) {
    const char* name = LastName(hidden);
    return ::fsetxattr(fd, kMarkAttribute, name, std::strlen(name), 0) == 0 ? 0 : errno;
}

void HiddenLeftovers::Unmark(int fd) {
    ::fremovexattr(fd, kMarkAttribute);
}

bool HiddenLeftovers::IsOwn(int dir, const char* name, const struct stat& st) {
    if (S_ISLNK(st.st_mode)) {
        return true;  // no user attribute on a link: its name tells
    }
    if (!S_ISREG(st.st_mode)) {
        return false;  // never a fifo, socket, device or folder
    }
    // Opened without following a link and without waiting (a fifo that took
    // the name meanwhile); the open item must be the one looked at.
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    FdCloser closer(fd);
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
        return false;
    }
    const size_t length = std::strlen(name);
    char value[256];
    const ssize_t got = ::fgetxattr(fd, kMarkAttribute, value, sizeof value);
    if (got < 0) {
        // The file system holds no user attributes: the name alone tells.
        return errno == ENOTSUP;
    }
    return size_t(got) == length && std::memcmp(value, name, length) == 0;
}

void HiddenLeftovers::SweepOnce(const QByteArray& folder) {
    SweepMemory& memory = Memory();
    const qint64 now = ClockSeconds(CLOCK_MONOTONIC);
    {
        std::lock_guard<std::mutex> guard(memory.lock);
        const auto due = memory.dueAt.constFind(folder);
        if (due != memory.dueAt.cend() && now < *due) {
            return;
        }
        if (memory.dueAt.size() >= kRememberedFolders) {
            memory.dueAt.clear();
        }
        memory.dueAt.insert(folder, now + kMinimumAgeSeconds);
    }
    qint64 comesOfAgeIn = -1;
    Sweep(folder, &comesOfAgeIn);
    if (comesOfAgeIn >= 0 && comesOfAgeIn < kMinimumAgeSeconds) {
        // A leftover too young to go now goes with the first write once it
        // is of age, not a minute after this sweep.
        std::lock_guard<std::mutex> guard(memory.lock);
        memory.dueAt.insert(folder, now + comesOfAgeIn);
    }
}

int HiddenLeftovers::Sweep(const QByteArray& folder, qint64* comesOfAgeIn) {
    if (comesOfAgeIn != nullptr) {
        *comesOfAgeIn = -1;
    }
    const int fd = OpenDeep(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return 0;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return 0;
    }
    int minimumAge;
    QSet<QPair<quint64, quint64>> claimed;
    {
        std::lock_guard<std::mutex> guard(Memory().lock);
        minimumAge = Memory().minimumAge;
        claimed = Memory().claimed;
    }
    const qint64 oldest = ClockSeconds(CLOCK_REALTIME) - minimumAge;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsHiddenTemporaryName(entry->d_name, std::strlen(entry->d_name))) {
            continue;
        }
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ||
            claimed.contains(FileKey(st.st_dev, st.st_ino))) {
            continue;
        }
        if (st.st_ctim.tv_sec > oldest || (minimumAge > 0 && st.st_ctim.tv_sec == oldest)) {
            // Too young: of age once its change time is past `oldest`.
            const qint64 wait = st.st_ctim.tv_sec - oldest + 1;
            if (comesOfAgeIn != nullptr && (*comesOfAgeIn < 0 || wait < *comesOfAgeIn)) {
                *comesOfAgeIn = wait;
            }
            continue;
        }
        if (IsOwn(fd, entry->d_name, st)) {
            removed += ::unlinkat(fd, entry->d_name, 0) == 0 ? 1 : 0;
        }
    }
    ::closedir(dir);
    return removed;
}

void HiddenLeftovers::Claim(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> guard(Memory().lock);
    Memory().claimed.insert(FileKey(device, inode));
}

void HiddenLeftovers::Release(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> guard(Memory().lock);
    Memory().claimed.remove(FileKey(device, inode));
}

void HiddenLeftovers::ResetForTests(int minimumAgeSeconds) {
    std::lock_guard<std::mutex> guard(Memory().lock);
    Memory().dueAt.clear();
    Memory().minimumAge = minimumAgeSeconds;
}

}  // namespace tandemo
