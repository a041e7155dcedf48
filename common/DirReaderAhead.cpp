#include "common/DirReaderAhead.h"

#include <algorithm>

namespace tandemo {

unsigned DirReaderAhead::Helpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(4u, cores - 1);
}

DirReaderAhead::DirReaderAhead(std::vector<char> wanted, StatEntry stat, unsigned helpers)
    : m_wanted(std::move(wanted)), m_stat(std::move(stat)), m_results(m_wanted.size()) {
    m_chunkCount = (m_wanted.size() + kChunk - 1) / kChunk;
    m_chunks = std::make_unique<std::atomic<unsigned char>[]>(m_chunkCount);
    for (size_t c = 0; c < m_chunkCount; ++c) {
        m_chunks[c].store(kFree, std::memory_order_relaxed);
    }
    m_helpers.reserve(helpers);
    for (unsigned h = 0; h < helpers; ++h) {
        m_helpers.emplace_back([this] { Help(); });
    }
}

DirReaderAhead::~DirReaderAhead() {
    m_stop = true;
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

void DirReaderAhead::Help() {
    for (size_t chunk; !m_stop.load(std::memory_order_relaxed) &&
                       (chunk = m_next.fetch_add(1, std::memory_order_relaxed)) < m_chunkCount;) {
        unsigned char free = kFree;
        if (m_chunks[chunk].compare_exchange_strong(free, kClaimed, std::memory_order_acquire)) {
            Make(chunk);
        }
    }
}

void DirReaderAhead::Make(size_t chunk) {
    const size_t last = std::min(m_wanted.size(), (chunk + 1) * kChunk);
    for (size_t i = chunk * kChunk; i < last; ++i) {
        if (m_wanted[i]) {
            m_results[i].found = m_stat(i, m_results[i].info);
        }
    }
    m_chunks[chunk].store(kDone, std::memory_order_release);
}

bool DirReaderAhead::Take(size_t index, EntryInfo& out) {
    const size_t chunk = index / kChunk;
    unsigned char state = m_chunks[chunk].load(std::memory_order_acquire);
    if (state == kFree &&
        m_chunks[chunk].compare_exchange_strong(state, kClaimed, std::memory_order_acquire)) {
        Make(chunk);  // no helper has begun it: made here
    } else {
        while (m_chunks[chunk].load(std::memory_order_acquire) != kDone) {
            std::this_thread::yield();  // a helper is making it
        }
    }
    out = m_results[index].info;
    return m_results[index].found;
}

}  // namespace tandemo
