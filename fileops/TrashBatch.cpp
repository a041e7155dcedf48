#include "fileops/TrashBatch.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FlushFiles.h"
#include "fileops/FaultHooks.h"
#include "fileops/Trash.h"

namespace tandemo {

TrashBatch::TrashBatch(const IClock& clock) : m_clock(clock) {}

TrashBatch::~TrashBatch() {
    Discard(0);
}

void TrashBatch::Add(const QString& path) {
    Item item;
    item.path = path;
    item.encoded = EncodeFileName(path);
    // The path twice (the text and the encoded path) and the info text
    // (the path again, percent-encoded at worst three times as long).
    m_bytes += item.path.size() * 2 + item.encoded.size() * 4 + 64;
    m_items.push_back(std::move(item));
}

bool TrashBatch::Full() const {
    return m_items.size() >= size_t(kMaxItems) || m_bytes >= kMaxBytes;
}

void TrashBatch::Clear() {
    Discard(0);
    m_items.clear();
    m_bytes = 0;
}

int TrashBatch::Prepare(Item& item) {
    if (const int err = m_places.Locate(item.encoded, m_clock, item.target); err != 0) {
        return err;
    }
    auto info = std::make_unique<NewFile>();
    if (const int err = info->CreateHidden(item.target.info, 0600); err != 0) {
        return err;
    }
    int err = info->Write(item.target.text);
    if (err == 0) {
        err = info->Close();
    }
    if (err != 0) {
        return err;  // the file goes with `info`
    }
    item.info = std::move(info);
    return 0;
}

void TrashBatch::FlushInfoFiles() {
    // The info files go to disk together (FlushFiles), as many open at a
    // time as half the descriptors the process may open allow (the whole
    // batch, most often: the more flushed together, the less each costs),
    // so that a batch neither waits for what other programs have to write
    // nor runs out of descriptors.
    struct rlimit limit;
    const rlim_t allowed = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur / 2 : 0;
    const size_t together =
        size_t(std::clamp<rlim_t>(allowed, kLeastFlushedTogether, rlim_t(kMaxItems)));
    // The info folders are flushed with them, so that the hidden names are
    // on disk too, as a flush of the whole file system would have them.
    std::vector<Item*> chunk;
    std::deque<FdCloser> files;  // open until their flush is done
    std::vector<int> fds;
    const auto flush = [&] {
        std::vector<QByteArray> folders;  // of the chunk, after its files in `fds`
        std::vector<size_t> folderOf(chunk.size());
        for (size_t k = 0; k < chunk.size(); ++k) {
            const QByteArray& folder = chunk[k]->target.info;
            folderOf[k] =
                size_t(std::find(folders.begin(), folders.end(), folder) - folders.begin());
            if (folderOf[k] == folders.size()) {
                folders.push_back(folder);
                files.emplace_back(OpenDeep(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                fds.push_back(files.back().Get());
            }
        }
        const std::vector<int> errors = FlushFiles(fds);
        for (size_t k = 0; k < chunk.size(); ++k) {
            const int err = errors[k] != 0 ? errors[k] : errors[chunk.size() + folderOf[k]];
            if (err != 0) {
                chunk[k]->info.reset();  // removed
                chunk[k]->error = err;
            }
        }
        chunk.clear();
        files.clear();
        fds.clear();
    };
    for (Item& item : m_items) {
        if (!item.info) {
            continue;
        }
        int err = InjectedFault(FaultPoint::TrashFlush, DecodeFileName(item.target.info));
        if (err == 0) {
            files.emplace_back(OpenDeep(item.info->Path(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            err = files.back().Get() < 0 ? errno : 0;
        }
        if (err != 0) {
            item.info.reset();  // removed
            item.error = err;
            continue;
        }
        chunk.push_back(&item);
        fds.push_back(files.back().Get());
        if (chunk.size() == together) {
            flush();
        }
    }
    flush();
}

void TrashBatch::Discard(size_t first) {
    for (size_t i = first; i < m_items.size(); ++i) {
        m_items[i].info.reset();  // removed, when it was written
    }
}

void TrashBatch::Flush(const ItemDone& done, const KeepGoing& keepGoing) {
    bool going = true;
    for (Item& item : m_items) {
        if (keepGoing && !keepGoing()) {
            going = false;
            break;
        }
        item.error = Prepare(item);
    }
    if (going) {
        FlushInfoFiles();
    }
    for (size_t i = 0; going && i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (keepGoing && !keepGoing()) {
            break;
        }
        if (item.error == 0) {
            item.error = MoveIntoTrash(item.encoded, item.target, item.info->Path(), item.path);
            item.info->Keep();  // in the trash, or removed by MoveIntoTrash
            item.info.reset();
        }
        going = done(item.path, item.error);
    }
    Clear();
    m_places = TrashPlaces();  // each batch looks afresh: a trash may have gone meanwhile
}

}  // namespace tandemo
