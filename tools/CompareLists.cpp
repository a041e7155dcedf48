#include "tools/CompareLists.h"

#include <algorithm>
#include <exception>

#include "common/Clock.h"
#include "common/FileSystem.h"
#include "common/GridModel.h"
#include "common/TextFormat.h"
#include "common/Yield.h"
#include "panes/SortCollation.h"

namespace tandemo {

namespace {

constexpr qint32 kAttributeBits = rdReadOnly | rdHidden | rdSystem | rdDirectory;  // 0x17
constexpr qint32 kMarked = rdChecked | rdFound;                                    // 0xC0

// Entry rows of a grid: RowCount, kept in row 0's value, within the rows it has.
int EntryRowCount(const GridModel& grid) {
    return std::clamp(grid.RowData(0), 0, std::max(0, grid.Rows() - 1));
}

void SetStatus(const CompareContext& ctx, const QString& text) {
    if (ctx.sort.setStatus) {
        ctx.sort.setStatus(text);
    }
}

void ForceYield(const CompareContext& ctx) {
    if (ctx.sort.yield) {
        ctx.sort.yield->Force();
    }
}

void SetBusy(const CompareContext& ctx, bool busy) {
    if (ctx.sort.setPanesEnabled) {
        ctx.sort.setPanesEnabled(!busy);
    }
}

void ResetProgress(const CompareContext& ctx, int maximum) {
    if (ctx.sort.setProgress) {
        ctx.sort.setProgress(0, maximum);
    }
}

// Every entry row keeps only its attribute bits: no check, found, replaced or
// painted flag is left from an earlier job.
void ClearMarks(GridModel& grid) {
    const int rows = EntryRowCount(grid);
    for (int r = 1; r <= rows; ++r) {
        grid.SetRowData(r, grid.RowData(r) & kAttributeBits);
    }
}

void Mark(GridModel& grid, int row) {
    grid.SetRowData(row, grid.RowData(row) | kMarked);
}

int CountChecked(const GridModel& grid) {
    const int rows = EntryRowCount(grid);
    int checked = 0;
    for (int r = 1; r <= rows; ++r) {
        if (grid.RowData(r) & rdChecked) {
            ++checked;
        }
    }
    return checked;
}

// The names of a grid's entry rows, prepared for the sort's order.
CollatedTexts NamesOf(const GridModel& grid) {
    CollatedTexts names;
    const int rows = EntryRowCount(grid);
    names.Reserve(size_t(rows));
    for (int r = 1; r <= rows; ++r) {
        const GridRow* row = grid.RowAt(r);
        names.Append(row ? row->text[colName] : QString());
    }
    return names;
}

// The walks over the sorted grids. Each answers false when the run must end
// at once: a stop request, or a file that could not be read for an option.
class Walk {
public:
    Walk(const CompareOptions& options, const CompareContext& ctx)
        : m_options(options), m_ctx(ctx) {}

    int Matches() const { return m_matches; }

    bool Duplicates(GridModel& grid) {
        CollatedTexts names = NamesOf(grid);
        const int rows = int(names.Size());
        for (int i = 1; i < rows; ++i) {
            if (AffProgressBar(i, m_counter, m_ctx.sort)) {
                return false;
            }
            if (CompareCollated(names, size_t(i - 1), names, size_t(i)) != 0) {
                continue;
            }
            bool differs = false;
            if (!Differ(grid, i, grid, i + 1, differs)) {
                return false;
            }
            if (!differs) {
                Mark(grid, i);
                ++m_matches;
            }
        }
        return true;
    }

    // A merge of the two sorted lists: each top row meets the bottom rows from
    // the cursor on, until one sorts after it. The cursor stays on the last
    // bottom row that sorted at or before the previous top name, so that the
    // next top row of the same name meets the same bottom rows again.
    bool Merge(GridModel& top, GridModel& bottom) {
        CollatedTexts topNames = NamesOf(top);
        CollatedTexts bottomNames = NamesOf(bottom);
        const int topRows = int(topNames.Size());
        const int bottomRows = int(bottomNames.Size());
        int k = 1;
        for (int i = 1; i <= topRows; ++i) {
            for (int j = k; j <= bottomRows; ++j) {
                if (AffProgressBar(i, m_counter, m_ctx.sort)) {
                    return false;
                }
                const int order =
                    CompareCollated(topNames, size_t(i - 1), bottomNames, size_t(j - 1));
                if (order < 0) {
                    break;
                }
                k = j;
                if (order > 0) {
                    continue;
                }
                bool differs = false;
                if (!Differ(top, i, bottom, j, differs)) {
                    return false;
                }
                if (!differs) {
                    Mark(top, i);
                    Mark(bottom, j);
                    ++m_matches;
                }
            }
        }
        return true;
    }

private:
    // Whether two rows of the same name differ by the options; false when a
    // file cannot be read.
    bool Differ(const GridModel& a, int ra, const GridModel& b, int rb, bool& differs) {
        differs = false;
        if (!m_options.sameDate && !m_options.sameSize) {
            return true;
        }
        ComparedFile fa, fb;
        if (!Read(a, ra, fa) || !Read(b, rb, fb)) {
            return false;
        }
        differs = (m_options.sameDate && fa.mtime != fb.mtime) ||
                  (m_options.sameSize && fa.length != fb.length);
        return true;
    }

    bool Read(const GridModel& grid, int row, ComparedFile& out) const {
        const QString path = RowPath(grid, row);
        if (m_ctx.statFile) {
            return m_ctx.statFile(path, out);
        }
        EntryInfo info;
        if (!StatPath(path, info)) {
            return false;
        }
        out.length = info.size;
        out.mtime = info.mtime;
        return true;
    }

    const CompareOptions& m_options;
    const CompareContext& m_ctx;
    int m_counter = 0;
    int m_matches = 0;
};

// A sort of one grid by name, ascending, that repaints that grid.
bool SortByName(GridModel& grid, int index, const CompareContext& ctx) {
    SortContext sort = ctx.sort;
    sort.paintVisibleRowIcons = [&ctx, index] {
        if (ctx.paintVisibleRowIcons) {
            ctx.paintVisibleRowIcons(index);
        }
    };
    return Trier(grid, colName, true, sort);
}

// Steps up to the end of the walk; false as soon as the run must end.
bool Run(GridModel& top, GridModel& bottom, const CompareOptions& options,
         const CompareContext& ctx, Walk& walk) {
    SetStatus(ctx, QStringLiteral("Décochage grille haute"));
    ForceYield(ctx);
    ClearMarks(top);
    if (!options.duplicates) {
        SetStatus(ctx, QStringLiteral("Décochage grille basse"));
        ForceYield(ctx);
        ClearMarks(bottom);
    }
    ResetProgress(ctx, EntryRowCount(top));
    SetStatus(ctx, QStringLiteral("classement des grilles"));
    if (SortByName(top, 0, ctx)) {
        return false;
    }
    if (!options.duplicates && SortByName(bottom, 1, ctx)) {
        return false;
    }
    ForceYield(ctx);
    // A sort of two rows or more makes the panes ready when it ends: busy
    // again, so that the label, the bar and Stop stay until the end.
    SetBusy(ctx, true);
    ResetProgress(ctx, EntryRowCount(top));
    if (options.duplicates) {
        return walk.Duplicates(top);
    }
    SetStatus(ctx, QStringLiteral("Comparaison des listes"));
    return walk.Merge(top, bottom);
}

}  // namespace

QString CompareCountText(int matches) {
    return QString::number(matches) + QStringLiteral(" fichier(s) identique(s) ");
}

CompareOutcome CompareLists(GridModel& top, GridModel& bottom, const CompareOptions& options,
                            const CompareContext& ctx) {
    const double start = ctx.clock.Seconds();
    SetBusy(ctx, true);
    Walk walk(options, ctx);
    try {
        Run(top, bottom, options, ctx, walk);
    } catch (const std::exception&) {
        // Any failure ends the run with the count reached so far.
    }

    CompareOutcome outcome;
    outcome.matches = walk.Matches();
    outcome.stopped = ctx.stopRequested && *ctx.stopRequested;
    outcome.seconds = ctx.clock.Seconds() - start;
    if (ctx.hideProgress) {
        ctx.hideProgress();
    }
    if (ctx.paintVisibleRowIcons) {
        ctx.paintVisibleRowIcons(0);
        ctx.paintVisibleRowIcons(1);
    }
    if (ctx.showCount) {
        const QString text = CompareCountText(outcome.matches);
        ctx.showCount(0, CountChecked(top), text);
        ctx.showCount(1, CountChecked(bottom), text);
    }
    if (ctx.showEnd) {
        ctx.showEnd((outcome.stopped ? QStringLiteral("Recherche stoppée à ")
                                     : QStringLiteral("Recherche terminée en ")) +
                    SecondesToTime(outcome.seconds, false));
    }
    if (ctx.stopRequested) {
        *ctx.stopRequested = false;
    }
    SetBusy(ctx, false);
    return outcome;
}

}  // namespace tandemo
