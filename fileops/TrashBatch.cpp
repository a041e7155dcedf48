#include "fileops/TrashBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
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

namespace {

// Flushes the info file `path` alone; 0 or an errno.
int FlushFile(const QByteArray& path) {
    FdCloser file(OpenDeep(path, O_RDONLY | O_NOFOLLOW));
    if (file.Get() < 0) {
        return errno;
    }
    return ::fsync(file.Get()) == 0 ? 0 : errno;
}

// Flushes the whole file system that holds the folder `folder`; 0 or an errno.
int FlushFileSystem(const QByteArray& folder) {
    FdCloser dir(OpenDeep(folder, O_RDONLY | O_DIRECTORY));
    if (dir.Get() < 0) {
        return errno;
    }
    return ::syncfs(dir.Get()) == 0 ? 0 : errno;
}

}  // namespace

void TrashBatch::FlushInfoFiles() {
    // The info files of each file system go to disk together: one syncfs.
    // A few are flushed one by one instead, so that trashing one file never
    // waits for whatever else the file system has to write (a big copy of
    // another program, say).
    QHash<QByteArray, quint64> devices;  // of each info folder
    QHash<quint64, int> counts;          // info files by file system
    std::vector<quint64> deviceOf(m_items.size(), 0);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (!item.info) {
            continue;
        }
        auto device = devices.constFind(item.target.info);
        if (device == devices.cend()) {
            struct stat st;
            device = devices.insert(item.target.info,
                                    StatDeep(item.target.info, st, true) ? quint64(st.st_dev) : 0);
        }
        deviceOf[i] = *device;
        ++counts[*device];
    }
    QHash<quint64, int> flushed;  // the errno of each file system's syncfs
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (!item.info) {
            continue;
        }
        const bool alone = counts.value(deviceOf[i]) < kFlushedAlone;
        int err = 0;
        if (alone || !flushed.contains(deviceOf[i])) {
            err = InjectedFault(FaultPoint::TrashFlush, DecodeFileName(item.target.info));
            if (err == 0) {
                err = alone ? FlushFile(item.info->Path()) : FlushFileSystem(item.target.info);
            }
            if (!alone) {
                flushed.insert(deviceOf[i], err);
            }
        } else {
            err = flushed.value(deviceOf[i]);
        }
        if (err != 0) {
            item.info.reset();  // removed
            item.error = err;
        }
    }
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
