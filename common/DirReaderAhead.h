#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/DirReader.h"

namespace tandemo {

// The lstat of the names of one large folder, made ahead of the walk on a few
// helper threads while the walk takes them in order (DirReader::StatAhead).
// The entries are shared out in chunks; the walk makes a chunk itself when no
// helper has begun it yet, so it never waits on a helper that is behind.
// Destroying it stops the helpers and waits for them.
class DirReaderAhead {
public:
    // Stats entry `index` into `out`; false when it vanished. Called on the
    // helpers: it may only read what stays fixed while the folder is open.
    using StatEntry = std::function<bool(size_t index, EntryInfo& out)>;

    DirReaderAhead(std::vector<char> wanted, StatEntry stat, unsigned helpers);
    ~DirReaderAhead();
    DirReaderAhead(const DirReaderAhead&) = delete;
    DirReaderAhead& operator=(const DirReaderAhead&) = delete;

    // Whether entry `index` is stat'ed here.
    bool Wanted(size_t index) const { return index < m_wanted.size() && m_wanted[index]; }
    // The stat of a wanted entry, as StatEntry gave it.
    bool Take(size_t index, EntryInfo& out);

    // Fewer wanted names than this: not worth a helper.
    static constexpr size_t kMinimum = 256;
    // Helpers for a folder on this machine.
    static unsigned Helpers();

private:
    enum : unsigned char { kFree, kClaimed, kDone };
    struct Result {
        EntryInfo info;
        bool found = false;
    };

    void Help();
    void Make(size_t chunk);

    static constexpr size_t kChunk = 64;
    const std::vector<char> m_wanted;
    const StatEntry m_stat;
    std::vector<Result> m_results;
    std::unique_ptr<std::atomic<unsigned char>[]> m_chunks;
    size_t m_chunkCount = 0;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_helpers;
};

}  // namespace tandemo
