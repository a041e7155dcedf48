/*
 * Implements the "view files" search. The search texts are compiled into pattern matchers, then
 * each entry row's file is read through ToolFiles and the row's marks in the grid are updated by
 * whether any pattern is found. A RowPacer decides before each row whether to stop, and the hooks'
 * clock times the run.
 */
#include "tools/TextSearch.h"

#include <cerrno>
#include <new>

#include "common/Clock.h"
#include "common/GridModel.h"
#include "tools/ErrorList.h"
#include "tools/ReplaceForms.h"
#include "tools/SearchPattern.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

namespace tandemo {

namespace {

// Rows run from 1 to rowCount inclusive.
int CountCheckedRows(const GridModel& grid, int rowCount) {
    int count = 0;
    for (int row = 1; row <= rowCount; ++row) {
        if (grid.RowData(row) & rdChecked) {
            ++count;
        }
    }
    return count;
}

// Whether the content holds one of the patterns. The texts share the
// content and, for those that need it, its folded copy (made at most once).
bool AnyFound(const std::vector<PatternMatcher>& patterns, const QByteArray& content) {
    // One SearchedContent per file, so every pattern shares its folded copy.
    const SearchedContent searched(content);
    for (const PatternMatcher& pattern : patterns) {
        if (pattern.FoundIn(searched)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TextSearchResult ViewFilesContaining(GridModel& grid, const QStringList& searchTexts, bool check,
                                     int& checkedCount, const ToolsRunHooks& hooks,
                                     QStringList& errors, ToolFiles& files) {
    TextSearchResult result;
    const double startTime = hooks.clock.Seconds();
    errors.clear();
    std::vector<PatternMatcher> patterns;
    // An empty replacement list is passed, so only the patterns are used.
    for (const CompiledPair& pair : CompilePairs(searchTexts, {})) {
        patterns.emplace_back(pair.pattern);
    }
    const int rowCount = EntryRowCount(grid);
    RowPacer pacer(hooks);
    // The buffer and the stamp are reused from row to row.
    QByteArray content;
    FileStamp stamp;
    for (int row = 1; row <= rowCount; ++row) {
        // Rows after a stop are not searched and keep their marks; result.found counts only the
        // rows already done.
        if (pacer.StopBefore(row)) {
            result.stopped = true;
            break;
        }
        const qint32 flags = grid.RowData(row);
        if (flags & rdDirectory) {
            continue;
        }
        const QString path = RowPath(grid, row);
        int err = 0;
        bool found = false;
        try {
            if (files.Read(path, content, stamp, err)) {
                found = AnyFound(patterns, content);
            }
        } catch (const std::bad_alloc&) {
            // A file too large for the memory left: this row only fails.
            err = ENOMEM;
        }
        // A read error skips the mark update, so the row keeps the marks it had.
        if (err != 0) {
            content.clear();
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            continue;
        }
        if (patterns.empty()) {
            continue;  // every text empty as typed: the rows keep their marks
        }
        // For example, flags rdFound|rdChecked on a file not found without check mode gives
        // rdChecked alone.
        qint32 data = flags & ~(rdReplaced | rdPainted | rdFound);
        if (check) {
            data &= ~rdChecked;
        }
        if (found) {
            data |= rdFound;
            if (check) {
                data |= rdChecked;
            }
            ++result.found;
        }
        if (data != flags) {
            grid.SetRowData(row, data);
        }
    }
    if (check) {
        // The count covers the whole grid, including folder rows, rows that failed and rows after
        // a stop.
        checkedCount = CountCheckedRows(grid, rowCount);
    }
    result.seconds = hooks.clock.Seconds() - startTime;
    return result;
}

}  // namespace tandemo
