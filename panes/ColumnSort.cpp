#include "panes/ColumnSort.h"

#include "common/Collation.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "common/DateText.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "panes/ColumnSortKeys.h"
#include "panes/DateKeys.h"
#include "panes/PanesState.h"

namespace tandemo {

namespace {

// Shown before every sort, as the sort always has.
const QString kSortNotice = QStringLiteral(
    "Voir problème overflow si liste plus que 32768 item (erreur numérique au passe du 32768)"
    "\r\nEt classement selon taille (pas bon en numérique)");

constexpr int kProgressStep = 1000;  // AffProgressBar acts at every 1000th call

void ShowBox(const SortContext& ctx, const QString& text) {
    if (ctx.questions) {
        ctx.questions->MsgBox(text, MsgButtons::Ok, MsgIcon::None, kAppTitle);
    }
}

void SetBusy(const SortContext& ctx, bool busy) {
    if (ctx.setPanesEnabled) {
        ctx.setPanesEnabled(!busy);
    }
}

// Shows a phase of the sort: its text in the status label, the bar at 0.
void StartPhase(const SortContext& ctx, const QString& text) {
    if (ctx.setStatus) {
        ctx.setStatus(text);
    }
    if (ctx.setProgressValue) {
        ctx.setProgressValue(0);
    }
}

QString Describe(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

// Number of entry rows to sort: RowCount, kept in row 0's value, within the rows
// the grid really has (the trailing empty row is never part of it).
int EntryRowCount(const GridModel& grid) {
    const int count = grid.RowData(0);
    return std::clamp(count, 0, std::max(0, grid.Rows() - 1));
}

// The work list of one sort: per entry its row and its key, the key text of
// a text column, or for the date column the number of its date key when
// every date cell has one (else the key texts); then the entries in sorted
// order.
struct SortWorkList {
    std::vector<int> rows;
    std::vector<QString> texts;
    std::vector<quint64> numbers;
    bool exact = false;            // ordered by `numbers`
    std::vector<char> reshowDate;  // per entry, when a date cell must be shown again
    std::vector<int> order;        // entries, sorted
};

// Adds one row to the work list: its number and its key text (empty for a
// date cell given as a number; the caller keeps the number).
void remplirDonnees(SortWorkList& list, const QString& keyText, int row) {
    list.rows.push_back(row);
    list.texts.push_back(keyText);
}

// Progress of the ordering: rows keyed plus comparisons made, shown on the bar
// (whose maximum is the number of rows) against an estimate of the whole work.
class OrderingProgress {
public:
    OrderingProgress(int rows, const SortContext& ctx)
        : m_rows(rows), m_ctx(ctx), m_estimate(rows + ColumnSortKeys::Units(rows)) {}
    // One unit of work; true when a stop was requested.
    bool Step() { return Advance(1); }
    // `units` units of work, as that many calls of AffProgressBar: every
    // 1000th moves the bar, lets events run and answers the stop button.
    bool Advance(qint64 units) {
        while (units > 0) {
            const qint64 counting = kProgressStep - 1 - m_counter;  // calls short of the 1000th
            if (units <= counting) {
                m_counter += int(units);
                m_done += units;
                return false;
            }
            m_counter += int(counting);
            m_done += counting + 1;
            units -= counting + 1;
            const qint64 value = std::min<qint64>(m_rows, m_done * m_rows / m_estimate);
            if (AffProgressBar(int(value), m_counter, m_ctx)) {
                return true;
            }
        }
        return false;
    }
    int& Counter() { return m_counter; }

private:
    int m_rows;
    const SortContext& m_ctx;
    qint64 m_estimate = 1;
    qint64 m_done = 0;
    int m_counter = 0;
};

// Stable merge sort (insertion sort of short runs, then bottom-up merges).
// Every comparison is one progress step; returns false as soon as a step
// reports a stop.
template <class T, class Less>
bool StableSort(std::vector<T>& order, Less less, OrderingProgress& progress) {
    const size_t n = order.size();
    constexpr size_t kRun = 24;
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(lo + kRun, n);
        for (size_t i = lo + 1; i < hi; ++i) {
            const T moving = order[i];
            size_t j = i;
            while (j > lo) {
                if (progress.Step()) {
                    return false;
                }
                if (!less(moving, order[j - 1])) {
                    break;
                }
                order[j] = order[j - 1];
                --j;
            }
            order[j] = moving;
        }
    }
    std::vector<T> merged(n);
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (progress.Step()) {
                    return false;
                }
                merged[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
            }
            std::copy(order.begin() + i, order.begin() + mid, merged.begin() + k);
            k += mid - i;
            std::copy(order.begin() + j, order.begin() + hi, merged.begin() + k);
        }
        order.swap(merged);
    }
    return true;
}

// Fills the work list with the rows 1 to `rows`: the key texts of `column`, or
// for the date column the numbers of their date keys (their key texts when a
// cell has none). False when a stop was requested.
bool FillWorkList(const GridModel& grid, int column, int rows, SortWorkList& list,
                  OrderingProgress& progress) {
    list.rows.reserve(rows);
    list.texts.reserve(rows);
    if (column != colDate) {
        for (int r = 1; r <= rows; ++r) {
            if (progress.Step()) {
                return false;
            }
            const GridRow* row = grid.RowAt(r);
            remplirDonnees(list, row ? row->text[column] : QString(), r);
        }
        return true;
    }
    list.numbers.reserve(rows);
    bool allNumbers = true;
    for (int r = 1; r <= rows; ++r) {
        if (progress.Step()) {
            return false;
        }
        const GridRow* row = grid.RowAt(r);
        quint64 number = 0;
        bool reshow = false;
        if (row && row->text.DateNumber(number)) {
            // A listed date: its number is its key's; no date shows "(??)" after.
            remplirDonnees(list, QString(), r);
            reshow = number == 0;
        } else {
            const QString text = row ? row->text[colDate] : QString();
            remplirDonnees(list, dateConv(text), r);
            allNumbers = allNumbers && DateKeyNumber(list.texts.back(), &number);
            reshow = !DateTextRoundTrips(text);
        }
        list.numbers.push_back(number);
        if (reshow) {
            list.reshowDate.resize(rows);
            list.reshowDate[r - 1] = 1;
        }
    }
    list.exact = allNumbers;
    if (!allNumbers) {
        // Ordered by key texts: the listed dates get theirs.
        for (int e = 0; e < rows; ++e) {
            quint64 number = 0;
            const GridRow* row = grid.RowAt(list.rows[e]);
            if (row && row->text.DateNumber(number)) {
                list.texts[e] = dateConv(DateCellText(number));
            }
        }
    }
    return true;
}

// Orders the work list's entries; false when a stop was requested. Texts are
// ordered by their collation keys on helper threads while this thread keeps
// answering the progress bar; date numbers, and texts when no key can be
// made, here.
bool OrderWorkList(SortWorkList& list, bool ascending, OrderingProgress& progress) {
    const int count = int(list.rows.size());
    if (!list.exact) {
        qint64 reported = 0;
        const auto report = [&progress, &reported](qint64 units) {
            const qint64 fresh = units - reported;
            reported = units;
            return progress.Advance(fresh);
        };
        switch (ColumnSortKeys::Sort(list.texts, ascending, list.order, report)) {
            case ColumnSortKeys::Outcome::Sorted:
                return true;
            case ColumnSortKeys::Outcome::Stopped:
                return false;
            case ColumnSortKeys::Outcome::NoKeys:
                break;
        }
    }
    list.order.resize(count);
    for (int e = 0; e < count; ++e) {
        list.order[e] = e;
    }
    const auto compare = [&list](int a, int b) {
        if (list.exact) {
            return list.numbers[a] < list.numbers[b] ? -1 : (list.numbers[a] > list.numbers[b]);
        }
        return CompareFrench(list.texts[a], list.texts[b]);
    };
    return StableSort(
        list.order,
        [&compare, ascending](int a, int b) {
            const int c = compare(a, b);
            return ascending ? c < 0 : c > 0;
        },
        progress);
}

// A row's texts and value while it moves.
struct MovingRow {
    RowTexts text;
    qint32 rowData = 0;
};

// Writes the rows back in the order of the sorted work list, each row moved
// once and none overwritten before it was read. First pass: the row that each
// position gets, and the order of the moves (one cycle of the permutation after
// the other). Second pass: the moves; a moved row gets rdPainted cleared (its
// pictures are painted again at the new place), and a date cell that is not in
// the usual form shows its key turned back into a date, or "(??)". Both passes
// run to their end: a stop request no longer ends the sort. Throws, with the
// rows untouched, when the grid changed while events ran.
void WriteBack(GridModel& grid, int rows, const SortWorkList& list, int& counter,
               const SortContext& ctx) {
    StartPhase(ctx, QStringLiteral("Remplissage 1/2"));
    std::vector<int> source(rows + 1);  // source[p]: the row that goes to position p
    for (int k = 0; k < rows; ++k) {
        AffProgressBar(k, counter, ctx);
        source[k + 1] = list.rows[list.order[k]];
    }
    std::vector<int> walk;  // positions in the order they are written
    walk.reserve(rows);
    std::vector<char> seen(rows + 1);
    for (int start = 1; start <= rows; ++start) {
        for (int p = start; !seen[p]; p = source[p]) {
            seen[p] = 1;
            walk.push_back(p);
        }
    }
    if (EntryRowCount(grid) != rows) {
        throw std::runtime_error("la grille a changé pendant le classement");
    }
    StartPhase(ctx, QStringLiteral("Remplissage 2/2"));
    const auto take = [&grid](int row) {
        MovingRow moving;
        if (GridRow* from = grid.MutableRowAt(row)) {
            moving.text = std::move(from->text);
            moving.rowData = from->rowData;
        }
        return moving;
    };
    MovingRow first;  // the first row of the current cycle
    int cycleStart = 0;
    for (int i = 0; i < rows; ++i) {
        AffProgressBar(i, counter, ctx);
        if (i + 8 < rows) {  // rows are read in a scattered order: ask for them early
            __builtin_prefetch(grid.RowAt(source[walk[i + 8]]));
        }
        const int p = walk[i];
        if (cycleStart == 0) {
            cycleStart = p;
            first = take(p);
        }
        const bool closesCycle = source[p] == cycleStart;
        MovingRow row = closesCycle ? std::move(first) : take(source[p]);
        if (closesCycle) {
            cycleStart = 0;
        }
        if (GridRow* to = grid.MutableRowAt(p)) {
            to->text = std::move(row.text);
            to->rowData = row.rowData & ~qint32(rdPainted);
            const int entry = list.order[p - 1];
            if (!list.reshowDate.empty() && list.reshowDate[entry]) {
                to->text[colDate] = RestoreDateText(dateConv(to->text[colDate]));
            }
        }
    }
    // One notice for the whole reorder: a signal per row costs as much as a
    // fifth of the sort once a view is attached.
    grid.RowsChanged(1, rows);
}

// Spaces at the start of `text` dropped.
QString WithoutLeadingSpaces(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    return text.mid(i);
}

// Each date cell shows its key turned back into a date; "(??)" for a cell that
// held no date. The write-back does the same for the rows it moves.
void RestoreDateCells(GridModel& grid, int rows) {
    for (int r = 1; r <= rows; ++r) {
        const GridRow* row = grid.RowAt(r);
        if (!row || DateTextRoundTrips(row->text[colDate])) {
            continue;
        }
        grid.SetTextMatrix(r, colDate, RestoreDateText(dateConv(row->text[colDate])));
    }
}

}  // namespace

bool AffProgressBar(int value, int& counter, const SortContext& ctx) {
    try {
        ++counter;
        if (counter < kProgressStep) {
            return false;
        }
        if (ctx.setProgressValue) {
            ctx.setProgressValue(value);
        }
        if (ctx.yield) {
            ctx.yield->Yield();
        }
        counter = 0;
        return ctx.stopRequested != nullptr && *ctx.stopRequested;
    } catch (const std::exception& e) {
        ShowBox(ctx, QStringLiteral("Erreur dans AffProgressBar ") + Describe(e));
    } catch (...) {
        ShowBox(ctx, QStringLiteral("Erreur dans AffProgressBar "));
    }
    return false;
}

void applicImageTri(GridModel& grid, quint8 mode, int column, const SortContext& ctx) {
    if (column < 0 || column >= kGridColumns || mode < kSortAscending || mode > kSortNoArrow) {
        return;
    }
    try {
        const int row = grid.Row();
        const int col = grid.Col();
        grid.SetCellPicture(0, column, qint32(mode) + 2);
        const QString text = WithoutLeadingSpaces(grid.TextMatrix(0, column));
        grid.SetTextMatrix(
            0, column,
            (mode == kSortNoArrow ? QStringLiteral(" ") : QStringLiteral("    ")) + text);
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetRowSel(grid.Rows() - 1);
    } catch (const std::exception& e) {
        ShowBox(ctx, QStringLiteral("erreur dans applicImageTri\n") + Describe(e));
    }
}

SortOutcome mshTrier(GridModel& grid, int column, quint8 direction, const SortContext& ctx) {
    ShowBox(ctx, kSortNotice);
    const int rows = EntryRowCount(grid);
    if (rows < 2 || column < 0 || column >= kGridColumns) {
        if (column == colDate) {
            RestoreDateCells(grid, rows);
        }
        return SortOutcome::Sorted;
    }
    bool busy = false;
    int step = 0;  // where a failure happened, for its message
    try {
        SetBusy(ctx, busy = true);
        if (ctx.setProgress) {
            ctx.setProgress(0, rows);
        }
        if (ctx.setStatus) {
            ctx.setStatus(QStringLiteral("classement"));
        }
        // Ordering: one entry per row, then a stable sort of the entries.
        step = 1;
        OrderingProgress progress(rows, ctx);
        SortWorkList list;
        bool stopped = !FillWorkList(grid, column, rows, list, progress);
        step = 3;
        stopped = stopped || !OrderWorkList(list, direction != kSortDescending, progress);
        if (stopped) {
            SetBusy(ctx, false);
            return SortOutcome::Stopped;
        }
        step = 11;
        WriteBack(grid, rows, list, progress.Counter(), ctx);
        SetBusy(ctx, false);
        return SortOutcome::Sorted;
    } catch (const std::exception& e) {
        ShowBox(ctx, QStringLiteral("Erreur dans mshTrier ") + Describe(e) +
                         QStringLiteral(" er=") + QString::number(step));
    } catch (...) {
        ShowBox(ctx, QStringLiteral("Erreur dans mshTrier  er=") + QString::number(step));
    }
    if (busy) {
        SetBusy(ctx, false);
    }
    return SortOutcome::Failed;
}

bool Trier(GridModel& grid, int column, bool reset, const SortContext& ctx) {
    if (column < 0 || column >= kGridColumns) {
        return false;
    }
    PanesState& state = PanesState::Instance();
    try {
        if (reset || column != state.gSortColumn) {
            // The old arrow goes in this grid only; the other pane keeps its own.
            applicImageTri(grid, kSortNoArrow, state.gSortColumn, ctx);
            state.gSortColumn = column;
            state.gSortAscending = true;
        }
        const quint8 direction = state.gSortAscending ? kSortAscending : kSortDescending;
        const SortOutcome outcome = mshTrier(grid, column, direction, ctx);
        if (outcome == SortOutcome::Stopped) {
            return true;
        }
        if (outcome == SortOutcome::Failed) {
            // The rows may not be in order: no arrow, and the same direction next time.
            return false;
        }
        applicImageTri(grid, direction, column, ctx);
        state.gSortAscending = !state.gSortAscending;
        state.gSortColumn = column;
        if (ctx.paintVisibleRowIcons) {
            ctx.paintVisibleRowIcons();
        }
        return false;
    } catch (const std::exception& e) {
        ShowBox(ctx, QStringLiteral("erreur dans Trier\n") + Describe(e));
        return false;
    }
}

}  // namespace tandemo
