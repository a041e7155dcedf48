/*
 * Fills the paste list from a range of grid rows. Only rows whose folder cell lies in the pane's
 * folder are kept, and their size cells are summed into the list's total.
 */
#include "fileops/PasteListWriter.h"

#include <QStringList>
#include <algorithm>

#include "common/GridModel.h"

namespace tandemo {

bool FillPasteList(PasteList& list, PasteAction action, int first, int last, const GridModel& grid,
                   bool onlyChecked, const QString& folder) {
    if (first == 0 || last == 0) {
        return false;
    }
    QString source = folder;
    if (!source.endsWith(QLatin1Char('/'))) {
        source += QLatin1Char('/');
    }
    list.Start(action, source);
    QStringList entries;
    double total = 0;
    // Clamped to the item rows: for example, first 7 and last 3 with 6 grid rows walk rows 3 to 5;
    // row 0, the header, is never read.
    const int from = std::max(1, std::min(first, last));
    const int to = std::min(std::max(first, last), grid.Rows() - 1);
    for (int r = from; r <= to; ++r) {
        const GridRow* row = grid.RowAt(r);
        if (!row) {
            continue;
        }
        if (onlyChecked && !(row->rowData & rdChecked)) {
            continue;
        }
        const QString& name = row->text[colName];
        const QString& rowFolder = row->text[colFolder];
        if (name.isEmpty() || !rowFolder.startsWith(source)) {
            continue;
        }
        // For example, source "/d/", folder cell "/d/sub/" and name "a.txt" give the entry
        // "sub/a.txt".
        entries << rowFolder.mid(source.size()) + name;
        bool isNumber = false;
        const double size = row->text[colSize].toDouble(&isNumber);
        if (isNumber) {
            total += size;
        }
    }
    // All entries go in together after the walk, so views get one insert notification; true is
    // returned even when no row qualified.
    list.Append(entries);
    list.SetTotalBytes(total);
    return true;
}

}  // namespace tandemo
