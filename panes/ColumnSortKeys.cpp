#include "panes/ColumnSortKeys.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "common/CollationKey.h"

namespace tandemo {

namespace {

constexpr size_t kKeyChunk = 4096;    // texts a helper keys as one task
constexpr size_t kSortBlock = 32768;  // items a helper sorts as one task
constexpr size_t kMergeStep = 8192;   // items merged between two progress reports
constexpr unsigned kMaxHelpers = 8;
// How often the calling thread reports progress (and so lets events run).
constexpr auto kReportEvery = std::chrono::milliseconds(3);

// One text with its key, as the sort moves it.
struct Item {
    quint64 head = 0;  // the key's first 8 bytes, big-endian, zero-padded
    const unsigned char* key = nullptr;
    quint32 length = 0;
    qint32 position = 0;  // in the texts
};

int CompareKeys(const Item& a, const Item& b) {
    return CompareKeyBytes(a.head, a.key, a.length, b.head, b.key, b.length);
}

// Key order in the chosen direction; equal keys by their position, so that
// any sort is stable.
struct Before {
    bool ascending;
    bool operator()(const Item& a, const Item& b) const {
        const int byKey = CompareKeys(a, b);
        if (byKey != 0) {
            return ascending ? byKey < 0 : byKey > 0;
        }
        return a.position < b.position;
    }
};

int Log2Ceil(qint64 n) {
    int levels = 0;
    while ((qint64(1) << levels) < n) {
        ++levels;
    }
    return levels;
}

// Helper threads that share out the tasks of one phase of the sort, while the
// calling thread waits and reports their progress. A failure on a helper
// ends the phase and is rethrown on the calling thread.
class HelperTeam {
public:
    explicit HelperTeam(const ColumnSortKeys::Progress& progress) : m_progress(progress) {}

    void AddUnits(qint64 units) { m_units.fetch_add(units, std::memory_order_relaxed); }
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }

    // Runs task(t, helper) for t from 0 to tasks - 1 on up to `helpers`
    // threads; false when the user asked to stop.
    template <class Task>
    bool Run(size_t tasks, unsigned helpers, const Task& task) {
        helpers = std::max(1u, std::min<unsigned>(helpers, unsigned(tasks)));
        std::atomic<size_t> next{0};
        unsigned running = helpers;
        std::exception_ptr failure;
        std::vector<std::thread> threads;
        threads.reserve(helpers);
        for (unsigned h = 0; h < helpers; ++h) {
            threads.emplace_back([&, h] {
                try {
                    for (size_t t; !Stopping() && (t = next.fetch_add(1)) < tasks;) {
                        task(t, h);
                    }
                } catch (...) {
                    std::lock_guard lock(m_mutex);
                    failure = std::current_exception();
                    m_stop = true;
                }
                std::lock_guard lock(m_mutex);
                --running;
                m_done.notify_all();
            });
        }
        bool finished = false;
        while (!finished) {
            {
                std::unique_lock lock(m_mutex);
                finished = m_done.wait_for(lock, kReportEvery, [&running] { return running == 0; });
            }
            if (!m_stop && m_progress(m_units.load(std::memory_order_relaxed))) {
                m_stop = true;
                m_stopRequested = true;
            }
        }
        for (std::thread& t : threads) {
            t.join();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        return !m_stopRequested;
    }

private:
    const ColumnSortKeys::Progress& m_progress;
    std::atomic<qint64> m_units{0};
    std::atomic<bool> m_stop{false};
    bool m_stopRequested = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
};

unsigned HelperCount(size_t texts) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return unsigned(std::min<size_t>({kMaxHelpers, cores, texts / kKeyChunk + 1}));
}

}  // namespace

qint64 ColumnSortKeys::Units(qint64 count) {
    return count + count * Log2Ceil(count);
}

ColumnSortKeys::Outcome ColumnSortKeys::Sort(const std::vector<QString>& texts, bool ascending,
                                             std::vector<int>& order, const Progress& progress) {
    const size_t n = texts.size();
    const unsigned helpers = HelperCount(n);
    HelperTeam team(progress);
    std::vector<Item> items(n);

    // Keys: each chunk of texts into a block of its own; a text that shares
    // the previous one's storage (the folder column) shares its key.
    const size_t chunks = (n + kKeyChunk - 1) / kKeyChunk;
    std::vector<std::vector<unsigned char>> blocks(chunks);
    std::vector<std::unique_ptr<FrenchKeyMaker>> makers(helpers);
    std::atomic<bool> noKeys{false};
    const bool keyed = team.Run(chunks, helpers, [&](size_t chunk, unsigned helper) {
        if (noKeys) {
            return;  // the texts will be ordered another way
        }
        if (!makers[helper]) {
            makers[helper] = std::make_unique<FrenchKeyMaker>();
        }
        const FrenchKeyMaker& maker = *makers[helper];
        const size_t first = chunk * kKeyChunk;
        const size_t last = std::min(n, first + kKeyChunk);
        std::vector<unsigned char>& bytes = blocks[chunk];
        std::vector<size_t> offsets(last - first);
        for (size_t i = first; i < last; ++i) {
            Item& item = items[i];
            item.position = qint32(i);
            const QString& text = texts[i];
            if (i > first && text.constData() == texts[i - 1].constData() &&
                text.size() == texts[i - 1].size()) {
                offsets[i - first] = offsets[i - first - 1];
                item.length = items[i - 1].length;
                continue;
            }
            offsets[i - first] = bytes.size();
            item.length = quint32(maker.Append(text.constData(), text.size(), bytes));
            if (item.length == 0) {
                noKeys = true;
                return;
            }
        }
        for (size_t i = first; i < last; ++i) {  // the block no longer moves
            Item& item = items[i];
            item.key = bytes.data() + offsets[i - first];
            item.head = KeyHead(item.key, item.length);
        }
        team.AddUnits(qint64(last - first));
    });
    if (noKeys) {
        return Outcome::NoKeys;
    }
    if (!keyed) {
        return Outcome::Stopped;
    }

    // Blocks sorted one by one, then merged two by two.
    const Before before{ascending};
    const size_t sortBlocks = (n + kSortBlock - 1) / kSortBlock;
    const bool blocksSorted = team.Run(sortBlocks, helpers, [&](size_t block, unsigned) {
        const size_t first = block * kSortBlock;
        const size_t last = std::min(n, first + kSortBlock);
        std::sort(items.begin() + qsizetype(first), items.begin() + qsizetype(last), before);
        team.AddUnits(qint64(last - first) * Log2Ceil(qint64(last - first)));
    });
    if (!blocksSorted) {
        return Outcome::Stopped;
    }
    std::vector<Item> merged(n);
    for (size_t width = kSortBlock; width < n; width *= 2) {
        const size_t pairs = (n + 2 * width - 1) / (2 * width);
        const bool round = team.Run(pairs, helpers, [&](size_t pair, unsigned) {
            const size_t first = pair * 2 * width;
            const size_t middle = std::min(n, first + width);
            const size_t last = std::min(n, first + 2 * width);
            size_t i = first, j = middle, k = first;
            while (i < middle && j < last) {
                const size_t stepEnd = std::min(last, k + kMergeStep);
                while (k < stepEnd && i < middle && j < last) {
                    merged[k++] = before(items[j], items[i]) ? items[j++] : items[i++];
                }
                team.AddUnits(qint64(kMergeStep));
                if (team.Stopping()) {
                    return;
                }
            }
            std::copy(items.begin() + qsizetype(i), items.begin() + qsizetype(middle),
                      merged.begin() + qsizetype(k));
            k += middle - i;
            std::copy(items.begin() + qsizetype(j), items.begin() + qsizetype(last),
                      merged.begin() + qsizetype(k));
        });
        if (!round) {
            return Outcome::Stopped;
        }
        items.swap(merged);
    }
    order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = items[i].position;
    }
    return Outcome::Sorted;
}

}  // namespace tandemo
