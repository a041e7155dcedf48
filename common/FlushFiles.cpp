#include "common/FlushFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "common/FileHandles.h"

namespace tandemo {

namespace {

// Fewer files than this on one file system are flushed one after the other
// (a thread costs more than their flushes gain).
constexpr size_t kFlushedAlone = 16;
// What other programs may have waiting for a whole file system's flush to
// write along with the files: about what the files' own flushes cost.
constexpr qint64 kLittlePending = 8 << 20;
// The flushes of many files run on up to this many threads, each taking at
// least kFilesPerThread files.
constexpr size_t kThreads = 64;
constexpr size_t kFilesPerThread = 4;

// The bytes waiting to be written in the whole system (Dirty and Writeback
// of /proc/meminfo), or -1 when unknown.
qint64 PendingBytes() {
    FdCloser file(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        return -1;
    }
    char text[8192];
    size_t size = 0;
    for (ssize_t got = 1; got > 0 && size < sizeof text - 1; size += size_t(got)) {
        got = ::read(file.Get(), text + size, sizeof text - 1 - size);
        if (got < 0) {
            return -1;
        }
    }
    text[size] = '\0';
    qint64 pending = 0;
    int found = 0;
    for (const char* key : {"\nDirty:", "\nWriteback:"}) {
        if (const char* at = std::strstr(text, key)) {
            pending += std::strtoll(at + std::strlen(key), nullptr, 10) * 1024;  // in kB
            ++found;
        }
    }
    return found == 2 ? pending : -1;
}

int Fsync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Flushes the files `which` of `fds` with their own flushes.
void FlushEach(const std::vector<int>& fds, const std::vector<size_t>& which,
               std::vector<int>& errors) {
    for (const size_t i : which) {
        // Only a start: a file system that cannot do it still gets the fsync.
        ::sync_file_range(fds[i], 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (which.size() < kFlushedAlone) {
        for (const size_t i : which) {
            errors[i] = Fsync(fds[i]);
        }
        return;
    }
    const size_t threads = std::min(kThreads, which.size() / kFilesPerThread);
    // Each share writes the errors of its own files only.
    const auto share = [&fds, &which, &errors, threads](size_t t) {
        for (size_t k = t; k < which.size(); k += threads) {
            errors[which[k]] = Fsync(fds[which[k]]);
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    size_t started = 0;
    try {
        for (; started < threads; ++started) {
            workers.emplace_back(share, started);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the shares left are flushed here.
    }
    for (size_t t = started; t < threads; ++t) {
        share(t);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

}  // namespace

std::vector<int> FlushFiles(const std::vector<int>& fds) {
    std::vector<int> errors(fds.size(), 0);
    // The files of each file system, and the bytes they hold.
    std::vector<std::pair<dev_t, std::vector<size_t>>> systems;
    qint64 own = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        struct stat st;
        if (::fstat(fds[i], &st) != 0) {
            errors[i] = errno;
            continue;
        }
        own += S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
        auto system = std::find_if(systems.begin(), systems.end(),
                                   [&st](const auto& s) { return s.first == st.st_dev; });
        if (system == systems.end()) {
            systems.push_back({st.st_dev, {}});
            system = systems.end() - 1;
        }
        system->second.push_back(i);
    }
    bool read = false;
    qint64 pending = -1;
    for (const auto& [device, which] : systems) {
        if (which.size() >= kFlushedAlone) {
            if (!read) {
                pending = PendingBytes();
                read = true;
            }
            if (pending >= 0 && pending - own <= kLittlePending) {
                const int err = ::syncfs(fds[which.front()]) == 0 ? 0 : errno;
                for (const size_t i : which) {
                    errors[i] = err;
                }
                continue;
            }
        }
        FlushEach(fds, which, errors);
    }
    return errors;
}

}  // namespace tandemo
