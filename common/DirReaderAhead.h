#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DirReader.h"

namespace tandemo {

// A few helper threads that make, ahead of the walk, the lstat of the names
// of the folders a DirReader reads (DirReader::StatAhead). For each folder
// they share its names out in chunks, in the order the walk takes them; the
// walk takes a result when it is made and makes the stat itself when it is
// not (it never waits on a helper), and helpers skip what the walk has passed.
// A folder's work owns a duplicate of its descriptor and shares its names,
// so the reader moves on to the next folder without waiting for a helper.
// The helpers live as long as this object.
class DirReaderAhead {
public:
    explicit DirReaderAhead(unsigned helpers);
    ~DirReaderAhead();
    DirReaderAhead(const DirReaderAhead&) = delete;
    DirReaderAhead& operator=(const DirReaderAhead&) = delete;

    // Helpers worth having on this machine (0 on one core).
    static unsigned Helpers();
    // Fewer wanted names than this in a folder: not worth waking the helpers.
    static constexpr size_t kMinimum = 256;

    // Starts on the names of a folder: `names` holds them, NUL-terminated, at
    // `offsets` (one per entry), relative to `folderFd`; `wanted` tells which
    // entries to stat. The work keeps `names` as long as a helper is in it:
    // the caller leaves them unchanged while it shares them. Ends the previous
    // folder's work.
    void Start(int folderFd, std::shared_ptr<const std::vector<char>> names,
               std::vector<quint32> offsets, std::vector<char> wanted);
    // Ends the current folder's work; helpers still in it leave it alone.
    void Finish();

    // Whether entry `index` of the current folder is stat'ed here.
    bool Wanted(size_t index) const;
    // True, with the entry's result (`found` false when it vanished), when a
    // helper has made it; false when not, the caller then stats it itself.
    bool Made(size_t index, bool& found, EntryInfo& out);

private:
    struct Job;
    void Help();

    std::shared_ptr<Job> m_job;  // the current folder's work, on this thread
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<Job> m_posted;  // the work the helpers take, under m_mutex
    quint64 m_generation = 0;       // counts the works posted, under m_mutex
    bool m_quit = false;
    std::vector<std::thread> m_helpers;
};

}  // namespace tandemo
