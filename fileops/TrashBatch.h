#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/FileHandles.h"
#include "fileops/TrashPlaces.h"

namespace tandemo {

class IClock;

// Sends items to the trash in batches, so that the flushes of a batch's
// info files are paid together: the info files of the batch are written
// under hidden names in their trash's info/ folder, put on disk together
// (FlushFiles: their own flushes, issued together), then each item in turn
// gives its info file its name and moves into files/ (MoveIntoTrash). An item never lies in the
// trash without its info file on disk; a kill leaves at most the one item being moved with an info
// file and no item, and hidden info files that the next write into that info/ folder removes
// (HiddenLeftovers). Items that are not moved (a failure, a stop) stay where they are, their info
// files removed.
class TrashBatch {
public:
    // A batch holds this many items at most, and this many bytes of paths
    // and info texts, so that memory stays flat whatever is trashed.
    static constexpr int kMaxItems = 4096;
    static constexpr qsizetype kMaxBytes = 4 << 20;
    // The info files are flushed at least this many at a time (each open
    // meanwhile), more where the process may open more descriptors.
    static constexpr int kLeastFlushedTogether = 64;

    explicit TrashBatch(const IClock& clock);
    ~TrashBatch();  // what was added and not flushed stays where it is
    TrashBatch(const TrashBatch&) = delete;
    TrashBatch& operator=(const TrashBatch&) = delete;

    // Adds the item `path` to the batch; nothing is written until Flush.
    void Add(const QString& path);
    bool IsEmpty() const { return m_items.empty(); }
    // The bounds are reached: flush before adding more.
    bool Full() const;
    // Forgets the items added: they stay where they are.
    void Clear();

    // Told the outcome of each item, in the order added: 0 when it is in
    // the trash, else the errno of its failure (it stays where it is).
    // False stops the batch: the items after it stay where they are.
    using ItemDone = std::function<bool(const QString& path, int error)>;
    // Asked before each item is prepared and before each is moved (the
    // caller yields to the event loop there); false stops the batch as
    // above: a cancel.
    using KeepGoing = std::function<bool()>;

    // Trashes the items added, then empties the batch.
    void Flush(const ItemDone& done, const KeepGoing& keepGoing = {});

private:
    struct Item {
        QString path;
        QByteArray encoded;
        TrashTarget target;
        // The hidden info file, written and closed, once prepared: this
        // run's own until it moves (no sweep takes it for a leftover,
        // however long the batch takes), removed when it goes unmoved.
        std::unique_ptr<NewFile> info;
        int error = 0;
    };
    // Writes the item's info file under a hidden name; 0 or an errno.
    int Prepare(Item& item);
    // Puts the info files written, and their info folders, on disk; those
    // that fail are removed and their items fail.
    void FlushInfoFiles();
    // Removes the hidden info files of the items from `first` on.
    void Discard(size_t first);

    const IClock& m_clock;
    TrashPlaces m_places;
    std::vector<Item> m_items;
    qsizetype m_bytes = 0;
};

}  // namespace tandemo
