#include "common/HiddenLeftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QHash>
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
    QHash<QByteArray, qint64> sweptAt;  // folder to the monotonic second of its sweep
    int minimumAge = HiddenLeftovers::kMinimumAgeSeconds;
};

SweepMemory& Memory() {
    static SweepMemory memory;
    return memory;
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

void HiddenLeftovers::SweepOnce(const QByteArray& folder) {
    SweepMemory& memory = Memory();
    const qint64 now = ClockSeconds(CLOCK_MONOTONIC);
    {
        std::lock_guard<std::mutex> guard(memory.lock);
        const auto swept = memory.sweptAt.constFind(folder);
        if (swept != memory.sweptAt.cend() && now - *swept < kMinimumAgeSeconds) {
            return;
        }
        if (memory.sweptAt.size() >= kRememberedFolders) {
            memory.sweptAt.clear();
        }
        memory.sweptAt.insert(folder, now);
    }
    Sweep(folder);
}

int HiddenLeftovers::Sweep(const QByteArray& folder) {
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
    {
        std::lock_guard<std::mutex> guard(Memory().lock);
        minimumAge = Memory().minimumAge;
    }
    const qint64 oldest = ClockSeconds(CLOCK_REALTIME) - minimumAge;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsHiddenTemporaryName(entry->d_name, std::strlen(entry->d_name))) {
            continue;
        }
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode) ||
            st.st_ctim.tv_sec > oldest || (minimumAge > 0 && st.st_ctim.tv_sec == oldest)) {
            continue;
        }
        removed += ::unlinkat(fd, entry->d_name, 0) == 0 ? 1 : 0;
    }
    ::closedir(dir);
    return removed;
}

void HiddenLeftovers::ResetForTests(int minimumAgeSeconds) {
    std::lock_guard<std::mutex> guard(Memory().lock);
    Memory().sweptAt.clear();
    Memory().minimumAge = minimumAgeSeconds;
}

}  // namespace tandemo
