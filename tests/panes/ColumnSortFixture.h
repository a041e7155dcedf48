#pragma once
// Grids and sort seams shared by the headless tests of the column sort.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "common/GridModel.h"
#include "panes/ColumnSort.h"
#include "support/Fakes.h"

namespace tandemo::test {

struct Entry {
    QString name;
    QString size = QStringLiteral("0");
    QString date = QStringLiteral("22/09/2019 10:11:12");
    qint32 data = 0;
};

// A grid as a listing leaves it: headers, `entries` in rows 1..n, RowCount in
// row 0's value and the empty trailing row. The folder and attribute cells are
// derived from the name so that a test can tell whether a row moved whole;
// each row has its own state picture id, which stays with the grid position.
inline void Fill(GridModel& grid, const std::vector<Entry>& entries) {
    std::vector<GridRow> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        GridRow row;
        row.text[colName] = e.name;
        row.text[colFolder] = QStringLiteral("/d/") + e.name + QLatin1Char('/');
        row.text[colSize] = e.size;
        row.text[colDate] = e.date;
        row.text[colAttr] = QStringLiteral("_") + e.name.left(3);
        row.rowData = e.data;
        row.statePicture = int(i) + 100;
        rows.push_back(std::move(row));
    }
    grid.LoadEntries(std::move(rows));
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetTextMatrix(0, colFolder, QStringLiteral("Dans le dossier"));
    grid.SetTextMatrix(0, colSize, QStringLiteral("Taille (octets)"));
    grid.SetTextMatrix(0, colDate, QStringLiteral("Date de modification"));
    grid.SetRowData(0, int(entries.size()));
}

inline std::vector<Entry> Named(const QStringList& names) {
    std::vector<Entry> entries;
    for (const QString& n : names) {
        entries.push_back({n});
    }
    return entries;
}

inline QStringList Column(const GridModel& grid, int column) {
    QStringList texts;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        texts << grid.TextMatrix(r, column);
    }
    return texts;
}

// The seams of one sort, recording what the sort did with them.
struct Rig {
    FakeQuestions questions;
    FakeYield yield;
    bool stop = false;
    std::vector<bool> panesEnabled;
    QStringList statuses;
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    int paints = 0;
    std::function<void(const QString&)> onStatus;

    SortContext Context() {
        SortContext ctx;
        ctx.questions = &questions;
        ctx.yield = &yield;
        ctx.stopRequested = &stop;
        ctx.setPanesEnabled = [this](bool enable) { panesEnabled.push_back(enable); };
        ctx.setProgress = [this](int value, int maximum) { ranges.push_back({value, maximum}); };
        ctx.setProgressValue = [this](int value) { values.push_back(value); };
        ctx.setStatus = [this](const QString& text) {
            statuses << text;
            if (onStatus) {
                onStatus(text);
            }
        };
        ctx.paintVisibleRowIcons = [this] { ++paints; };
        return ctx;
    }
};

// `count` names in an order far from sorted, with their row values.
inline std::vector<Entry> ManyEntries(int count) {
    std::vector<Entry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int n = int((qint64(i) * 7919) % count);
        entries.push_back({QStringLiteral("Fichier %1 été.txt").arg(n, 6, 10, QLatin1Char('0')),
                           QString::number(n), QStringLiteral("22/09/2019 10:11:12"), n});
    }
    return entries;
}

}  // namespace tandemo::test
