#pragma once
// Grids and seams shared by the tests of the comparison.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/GridModel.h"
#include "support/Fakes.h"
#include "tools/CompareLists.h"

namespace tandemo::test {

struct Listed {
    QString name;
    QString folder = QStringLiteral("/d/");
    qint32 data = 0;
};

// A grid as a listing leaves it: `entries` in rows 1..n, RowCount in row 0's
// value and the empty trailing row.
inline void FillGrid(GridModel& grid, const std::vector<Listed>& entries) {
    std::vector<GridRow> rows;
    for (const Listed& e : entries) {
        GridRow row;
        row.text[colName] = e.name;
        row.text[colFolder] = e.folder;
        row.text[colSize] = QStringLiteral("0");
        row.text[colDate] = QStringLiteral("22/09/2019 10:11:12");
        row.text[colAttr] = QStringLiteral("____");
        row.rowData = e.data;
        rows.push_back(std::move(row));
    }
    grid.LoadEntries(std::move(rows));
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetRowData(0, int(entries.size()));
}

inline std::vector<Listed> Names(const QStringList& names) {
    std::vector<Listed> entries;
    for (const QString& n : names) {
        if (!n.isEmpty()) {
            entries.push_back({n});
        }
    }
    return entries;
}

// Rows that carry the mark (checked and found), as "folder+name", in grid order.
inline QStringList Marked(const GridModel& grid) {
    QStringList marked;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        if ((grid.RowData(r) & (rdChecked | rdFound)) == (rdChecked | rdFound)) {
            marked << grid.TextMatrix(r, colName);
        }
    }
    return marked;
}

// The seams of one comparison, recording what it did with them.
struct CompareRig {
    FakeQuestions questions;
    FakeYield yield;
    FakeClock clock;
    bool stop = false;
    std::vector<bool> panesEnabled;
    QStringList statuses;
    std::function<void(const QString&)> onStatus;
    std::vector<int> painted;
    int checked[2] = {-1, -1};
    QString countText[2];
    QString endText;
    bool progressHidden = false;

    CompareContext Context() {
        CompareContext ctx(clock);
        ctx.sort.questions = &questions;
        ctx.sort.yield = &yield;
        ctx.sort.stopRequested = &stop;
        ctx.sort.setPanesEnabled = [this](bool enable) { panesEnabled.push_back(enable); };
        ctx.sort.setStatus = [this](const QString& text) {
            statuses << text;
            if (onStatus) {
                onStatus(text);
            }
        };
        ctx.stopRequested = &stop;
        ctx.hideProgress = [this] { progressHidden = true; };
        ctx.paintVisibleRowIcons = [this](int grid) { painted.push_back(grid); };
        ctx.showCount = [this](int grid, int n, const QString& text) {
            checked[grid] = n;
            countText[grid] = text;
        };
        ctx.showEnd = [this](const QString& text) { endText = text; };
        return ctx;
    }
};

}  // namespace tandemo::test
