#pragma once

#include <QtGlobal>
#include <mutex>
#include <unordered_set>

namespace tandemo {

// The allocator of every item identifier list. Blocks are zero-filled. It counts
// what it hands out and takes back, so a test can show that a tree that was
// cleared has given every list back. Freeing a pointer that it does not hold (a
// second free, a foreign pointer) is refused and counted instead of corrupting
// the heap.
class ShellAllocator {
public:
    ShellAllocator() = default;
    ShellAllocator(const ShellAllocator&) = delete;
    ShellAllocator& operator=(const ShellAllocator&) = delete;

    // A new zero-filled block of `size` bytes; null when size <= 0 or on failure.
    void* Alloc(qint64 size);
    // Gives a block back. Null is ignored; a pointer that is not a live block is
    // left alone and counted in RejectedFrees(). Returns true when it freed p.
    bool Free(void* p);

    qint64 LiveBlocks() const;
    qint64 AllocCount() const;
    qint64 FreeCount() const;
    qint64 RejectedFrees() const;
    bool IsLive(const void* p) const;

    // Fault injection for tests: after `successes` more successful allocations,
    // every allocation fails, until called again with a negative value.
    void FailAllocationsAfter(int successes);

private:
    mutable std::mutex m_mutex;
    std::unordered_set<const void*> m_live;
    qint64 m_allocs = 0;
    qint64 m_frees = 0;
    qint64 m_rejected = 0;
    int m_budget = -1;  // allocations left before failing; negative: unlimited
};

// The program's one allocator (made on first use, kept for the whole run).
ShellAllocator& GetMalloc();

}  // namespace tandemo
