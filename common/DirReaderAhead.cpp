#include "common/DirReaderAhead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace tandemo {

namespace {

constexpr size_t kChunk = 32;  // names a helper stats as one task

enum : unsigned char { kFree, kClaimed, kDone };

}  // namespace

// One folder's work: what the helpers need of it, owned here.
struct DirReaderAhead::Job {
    Job(int folderFd, std::shared_ptr<const std::vector<char>> folderNames,
        std::vector<quint32> nameOffsets, std::vector<char> wantedEntries)
        : fd(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0)),
          names(std::move(folderNames)),
          offsets(std::move(nameOffsets)),
          wanted(std::move(wantedEntries)),
          results(wanted.size()),
          found(wanted.size()),
          chunkCount((wanted.size() + kChunk - 1) / kChunk),
          chunks(std::make_unique<std::atomic<unsigned char>[]>(chunkCount)) {
        for (size_t c = 0; c < chunkCount; ++c) {
            chunks[c].store(kFree, std::memory_order_relaxed);
        }
    }
    ~Job() {
        if (fd >= 0) {
            ::close(fd);
        }
    }

    // Stats the wanted names of chunks not yet begun, in order, until none is
    // left or the work ends.
    void Work() {
        for (size_t chunk; !finished.load(std::memory_order_relaxed) &&
                           (chunk = next.fetch_add(1, std::memory_order_relaxed)) < chunkCount;) {
            unsigned char state = kFree;
            if (!chunks[chunk].compare_exchange_strong(state, kClaimed,
                                                       std::memory_order_acquire)) {
                continue;
            }
            const size_t last = std::min(wanted.size(), (chunk + 1) * kChunk);
            for (size_t i = chunk * kChunk; i < last; ++i) {
                if (wanted[i]) {
                    found[i] = StatEntryAt(fd, names->data() + offsets[i], results[i]);
                }
            }
            chunks[chunk].store(kDone, std::memory_order_release);
        }
    }

    const int fd;
    const std::shared_ptr<const std::vector<char>> names;
    const std::vector<quint32> offsets;
    const std::vector<char> wanted;
    // A million names take a million of each: kept apart, so that a
    // result takes no padding.
    std::vector<EntryInfo> results;
    std::vector<char> found;  // per entry: the name was still there
    const size_t chunkCount;
    std::unique_ptr<std::atomic<unsigned char>[]> chunks;
    std::atomic<size_t> next{0};
    std::atomic<bool> finished{false};
};

unsigned DirReaderAhead::Helpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(4u, cores - 1);
}

DirReaderAhead::DirReaderAhead(unsigned helpers) {
    m_helpers.reserve(helpers);
    for (unsigned h = 0; h < helpers; ++h) {
        m_helpers.emplace_back([this] { Help(); });
    }
}

DirReaderAhead::~DirReaderAhead() {
    Finish();
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

void DirReaderAhead::Help() {
    quint64 seen = 0;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_quit || (m_posted && m_generation != seen); });
            if (m_quit) {
                return;
            }
            seen = m_generation;
            job = m_posted;
        }
        job->Work();
    }
}

void DirReaderAhead::Start(int folderFd, std::shared_ptr<const std::vector<char>> names,
                           std::vector<quint32> offsets, std::vector<char> wanted) {
    Finish();
    m_job =
        std::make_shared<Job>(folderFd, std::move(names), std::move(offsets), std::move(wanted));
    if (m_job->fd < 0) {
        m_job.reset();  // no descriptor to spare: the walk stats every name itself
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_posted = m_job;
        ++m_generation;
    }
    m_wake.notify_all();
}

void DirReaderAhead::Finish() {
    if (!m_job) {
        return;
    }
    m_job->finished = true;
    {
        std::lock_guard lock(m_mutex);
        m_posted.reset();
    }
    m_job.reset();  // a helper still in it holds it until it leaves
}

bool DirReaderAhead::Wanted(size_t index) const {
    return m_job && index < m_job->wanted.size() && m_job->wanted[index];
}

bool DirReaderAhead::Made(size_t index, bool& found, EntryInfo& out) {
    const size_t chunk = index / kChunk;
    if (m_job->chunks[chunk].load(std::memory_order_acquire) == kDone) {
        found = m_job->found[index] != 0;
        out = m_job->results[index];
        return true;
    }
    // Helpers skip the chunks the walk has reached.
    size_t next = m_job->next.load(std::memory_order_relaxed);
    while (next < chunk + 1 && !m_job->next.compare_exchange_weak(next, chunk + 1)) {
    }
    return false;
}

}  // namespace tandemo
