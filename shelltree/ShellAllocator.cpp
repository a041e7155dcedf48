/*
 * Keeps a mutex-guarded set of the live blocks handed out by calloc, with counters that tests
 * read, and an optional budget after which allocations fail.
 */
#include "shelltree/ShellAllocator.h"

#include <cstdlib>

namespace tandemo {

void* ShellAllocator::Alloc(qint64 size) {
    if (size <= 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A budget of 0 refuses every allocation; a negative budget never runs out.
    if (m_budget == 0)
        return nullptr;
    void* p = std::calloc(static_cast<size_t>(size), 1);
    if (!p)
        return nullptr;
    // Only a successful allocation uses up budget, so a failed calloc leaves it unchanged.
    if (m_budget > 0)
        --m_budget;
    m_live.insert(p);
    ++m_allocs;
    return p;
}

bool ShellAllocator::Free(void* p) {
    if (!p)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only pointers in the live set reach free, so a second free or a foreign pointer is counted
    // and left alone.
    if (m_live.erase(p) == 0) {
        ++m_rejected;
        return false;
    }
    std::free(p);
    ++m_frees;
    return true;
}

qint64 ShellAllocator::LiveBlocks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<qint64>(m_live.size());
}

qint64 ShellAllocator::AllocCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_allocs;
}

qint64 ShellAllocator::FreeCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frees;
}

qint64 ShellAllocator::RejectedFrees() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rejected;
}

bool ShellAllocator::IsLive(const void* p) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_live.count(p) != 0;
}

void ShellAllocator::FailAllocationsAfter(int successes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every negative value is stored as -1.
    m_budget = successes < 0 ? -1 : successes;
}

ShellAllocator& GetMalloc() {
    // A function-local static, built once on the first call.
    static ShellAllocator gMalloc;
    return gMalloc;
}

}  // namespace tandemo
