#include "panes/FolderListing.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include "common/Clock.h"
#include "common/DateText.h"
#include "common/DirReader.h"
#include "common/FileAttributes.h"
#include "common/FileSystem.h"
#include "common/GridModel.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/TextFormat.h"
#include "common/Wildcard.h"
#include "common/Yield.h"

namespace tandemo {

namespace {

// Progress texts and yields come every this many entries or rows.
constexpr int kProgressStep = 50;

// The folders a walk has listed, by identity: an open-addressing table (a
// walk over a tree of many small folders asks it once a folder).
class VisitedFolders {
public:
    // False when `id` was there already.
    bool Insert(const FolderId& id) {
        if (2 * (m_count + 1) > m_slots.size()) {
            Grow();
        }
        for (size_t at = Slot(id);; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at] == kFree) {
                m_slots[at] = id;
                ++m_count;
                return true;
            }
            if (m_slots[at] == id) {
                return false;
            }
        }
    }

private:
    static constexpr FolderId kFree{~quint64(0), ~quint64(0)};  // no folder's identity

    size_t Slot(const FolderId& id) const {
        return FolderIdHash()(id) * 0x9E3779B97F4A7C15ull >> 20 & (m_slots.size() - 1);
    }
    void Grow() {
        std::vector<FolderId> old(std::max<size_t>(64, 2 * m_slots.size()), kFree);
        old.swap(m_slots);
        m_count = 0;
        for (const FolderId& id : old) {
            if (id != kFree) {
                Insert(id);
            }
        }
    }

    std::vector<FolderId> m_slots;
    size_t m_count = 0;
};

// One listing: the walk over the folder queue, then the rows into the grid.
class FolderWalk {
public:
    // `storage`: room for the file rows, kept from the previous listing.
    FolderWalk(const QString& filter, bool withSubFolders, bool withFolders, int& count,
               QStringList& queue, ListingContext& ctx, std::vector<GridRow>&& storage)
        : m_pattern(filter),
          m_withSubFolders(withSubFolders),
          m_withFolders(withFolders),
          m_count(count),
          m_queue(queue),
          m_ctx(ctx) {
        m_fileRows = std::move(storage);
        m_fileRows.clear();
        // The first place of each is kept for the grid's header (see WriteRows).
        m_folderRows.emplace_back();
        m_fileRows.emplace_back();
    }

    // Walks the queue, which holds the start folder; false when stopped.
    bool Walk();
    // Writes the rows found (folders first, then files) into `grid`.
    void WriteRows(GridModel& grid);

private:
    void ListFolder(const QString& folder, bool start);
    // Whether a name may make a row, so that it is stat'ed: it matches the
    // filter, does not begin with "." and is no folder when folder rows are
    // not wanted.
    bool StatWanted(const char* name, size_t length, DirReader::Kind kind) const {
        return name[0] != '.' && m_pattern.MatchesBytes(name, length) &&
               (m_withFolders || kind != DirReader::Kind::Folder);
    }
    bool StopRequested() const { return m_ctx.stopRequested && *m_ctx.stopRequested; }
    void Yield() const {
        if (m_ctx.yield) {
            m_ctx.yield->Yield();
        }
    }
    void SetStatus(const QString& text) const {
        if (m_ctx.setStatus) {
            m_ctx.setStatus(text);
        }
    }

    const WildcardPattern m_pattern;
    const bool m_withSubFolders;
    const bool m_withFolders;
    int& m_count;
    QStringList& m_queue;
    ListingContext& m_ctx;
    int m_progress = 0;
    bool m_stopped = false;
    VisitedFolders m_visited;
    // One reader for every folder: its storage is kept from folder to folder.
    DirReader m_reader;
    std::vector<GridRow> m_folderRows;
    std::vector<GridRow> m_fileRows;
    DateTextCache m_dates;
};

bool FolderWalk::Walk() {
    bool first = true;
    while (!m_queue.isEmpty()) {
        if (StopRequested()) {
            m_stopped = true;
            break;
        }
        Yield();
        // The folder text is shared by every row of this folder.
        const QString folder = m_queue.first();
        ListFolder(folder, first);
        first = false;
        if (m_stopped) {
            break;
        }
        m_queue.removeFirst();
    }
    m_reader.Close();  // and its helpers, at once after a stop
    return !m_stopped;
}

void FolderWalk::ListFolder(const QString& folder, bool start) {
    // The start folder may be a link (the user asked for it); a sub-folder
    // that became a link since it was queued is not followed.
    DirReader& reader = m_reader;
    reader.Open(EncodeFileName(folder),
                start ? DirReader::LastLink::Follow : DirReader::LastLink::Refuse);
    FolderId id;
    if (!reader.IsOpen() || !reader.Identity(id)) {
        return;  // unreadable or gone: skipped
    }
    if (!m_visited.Insert(id)) {
        return;  // reached again (a bind mount of one of its parents): listed once
    }
    // Room for every name of this folder at once (growing by doubling at
    // least), rather than a copy of the rows at each doubling inside it.
    const size_t wanted = m_fileRows.size() + reader.Count() + 1;
    if (m_fileRows.capacity() < wanted) {
        m_fileRows.reserve(std::max(wanted, m_fileRows.capacity() * 2));
    }
    // A large folder's names are stat'ed ahead on helper threads, as the loop
    // below takes them: the loop still yields and looks at the Stop button at
    // each name.
    reader.StatAhead([this](const char* name, size_t length, DirReader::Kind kind) {
        return StatWanted(name, length, kind);
    });
    while (reader.Next()) {
        const char* name = reader.Name();
        const size_t length = reader.NameLength();

        // Every real sub-folder is queued, hidden ones included and whatever
        // the filter; a link is never followed.
        if (m_withSubFolders && reader.IsRealFolder()) {
            QString path;
            path.reserve(folder.size() + reader.NameText().size() + 1);
            path += folder;
            path += reader.NameText();
            path += QLatin1Char('/');
            m_queue.append(path);
        }

        // At every name, matching or not, so that a large folder with few
        // matches still answers the Stop button.
        Yield();
        if (StopRequested()) {
            m_stopped = true;
            return;
        }
        if (!StatWanted(name, length, reader.CurrentKind())) {
            continue;
        }
        EntryInfo info;
        if (!reader.Stat(info)) {
            continue;  // vanished since it was read: skipped before it is counted
        }
        const bool isFolder = (info.attributes & faDirectory) != 0;
        if (isFolder && !m_withFolders) {
            continue;
        }

        ++m_count;
        if (++m_progress == kProgressStep) {
            SetStatus(QStringLiteral("Objets trouvés : ") + QString::number(m_count));
            m_progress = 0;
            Yield();
        }

        const quint32 attributes = info.attributes & kAttributeMask;
        GridRow& row = (isFolder ? m_folderRows : m_fileRows).emplace_back();
        row.text[colAttr] = AttributeText(attributes);
        row.text[colName] = reader.NameText().toString();
        row.text[colFolder] = folder;
        row.text.SetSize(info.size);
        row.text.SetDate(m_dates.Number(info.mtime));
        row.rowData = static_cast<qint32>(attributes);
    }
}

void FolderWalk::WriteRows(GridModel& grid) {
    // m_fileRows and m_folderRows each begin with a free place for the header.
    std::vector<GridRow> rows;
    if (m_count > 0) {
        SetStatus(QStringLiteral("Mise en liste"));
        // Folders first, then files, without a second copy of the file rows
        // when their vector has room for the folders.
        const size_t folders = m_folderRows.size() - 1;
        if (folders == 0) {
            rows = std::move(m_fileRows);
        } else if (m_fileRows.capacity() - m_fileRows.size() >= folders + 1) {
            m_fileRows.insert(m_fileRows.begin() + 1,
                              std::make_move_iterator(m_folderRows.begin() + 1),
                              std::make_move_iterator(m_folderRows.end()));
            rows = std::move(m_fileRows);
        } else {
            rows = std::move(m_folderRows);
            rows.reserve(rows.size() + m_fileRows.size());
            rows.insert(rows.end(), std::make_move_iterator(m_fileRows.begin() + 1),
                        std::make_move_iterator(m_fileRows.end()));
        }
        std::vector<GridRow>().swap(m_folderRows);
        std::vector<GridRow>().swap(m_fileRows);

        // The grid takes the rows over in one piece below; the progress text
        // still counts them off, every 50 rows.
        Yield();
        for (qint64 i = kProgressStep; i <= m_count; i += kProgressStep) {
            SetStatus(QString::number(i * 100 / m_count) + QStringLiteral(" %"));
            Yield();
        }
    }
    // The grid ends up with the header, the rows and one empty row; room kept
    // from a much larger listing before is given back.
    rows.emplace_back();
    if (rows.capacity() > 2 * rows.size() + 4096) {
        rows.shrink_to_fit();
    }
    grid.LoadRows(std::move(rows));
}

}  // namespace

bool SearchFolderTree(const QString& folder, const QString& filter, bool withSubFolders, int& count,
                      QStringList& folderQueue, GridModel& grid, ListingContext& ctx,
                      bool withFolders) {
    count = 0;
    const double start = ctx.clock.Seconds();
    if (ctx.setStatus) {
        ctx.setStatus(QStringLiteral(" Objets trouvés -> "));
    }
    folderQueue.clear();
    grid.Clear();

    // A relative path would depend on the program's working folder, which
    // the user never sees: only an absolute path names a folder here.
    if (!folder.startsWith(QLatin1Char('/')) || !FolderExists(folder)) {
        if (ctx.questions) {
            ctx.questions->MsgBox(QStringLiteral("Le dossier : \n") + folder +
                                      QStringLiteral("\n\n n'existe pas ou n'est pas disponible"),
                                  MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle);
        }
        // No stale rows: the header and the empty row, RowCount 0.
        grid.LoadEntries({});
        grid.SetRowData(0, 0);
        if (ctx.stopRequested) {
            *ctx.stopRequested = false;
        }
        return false;
    }

    // The previous listing's rows go before the walk gathers the new ones:
    // two listings' rows are never held at once.
    std::vector<GridRow> storage = grid.ReleaseEntries();
    folderQueue.append(AddTrailingBackslash(folder));
    FolderWalk walk(filter, withSubFolders, withFolders, count, folderQueue, ctx,
                    std::move(storage));
    const bool completed = walk.Walk();

    if (ctx.hideStop) {
        ctx.hideStop();
    }
    if (ctx.yield) {
        ctx.yield->Force();
    }
    walk.WriteRows(grid);
    grid.SetRowData(0, count);

    const double elapsed = ctx.clock.Seconds() - start;
    if (ctx.setStatus) {
        ctx.setStatus((completed ? QStringLiteral("Recherche terminée en ")
                                 : QStringLiteral("Recherche STOPPEE à ")) +
                      SecondesToTime(elapsed, false));
    }
    if (ctx.stopRequested) {
        *ctx.stopRequested = false;
    }
    return true;
}

}  // namespace tandemo
