/*
 * Writes the grid's entry rows to a list file through a TextFileWriter. The writer is opened
 * first, fed line by line and committed only after the last row, so any return before Commit
 * leaves the old file. Each row is re-checked against the grid, because events run during yields
 * may replace it.
 */
#include "tools/ListFileWriter.h"

#include <algorithm>
#include <cerrno>

#include "common/FileNames.h"
#include "common/GridModel.h"
#include "common/SystemErrors.h"
#include "common/TextFiles.h"
#include "common/Yield.h"

namespace tandemo {

namespace {

constexpr int kRowsPerStep = 50;  // the bar moves and events run every 50 rows

}  // namespace

ListWriteResult EnregistrerListe(const GridModel& grid, const QString& path, bool checkedOnly,
                                 ListConversion options, const ListWriteContext& ctx) {
    ListWriteResult result;
    // Row 0's data is read as the entry-row count, clamped at 0.
    const int rows = std::max(0, grid.RowData(0));
    if (ctx.setProgress) {
        // A maximum of rows + 1 keeps a range of 0..1 for an empty grid.
        ctx.setProgress(0, rows + 1);
    }
    TextFileWriter file(path);
    if ((result.error = file.Open()) != 0) {
        return result;
    }
    int counter = 0;
    for (int r = 1; r <= rows; ++r) {
        // With kRowsPerStep at 50, this fires at rows 50, 100 and so on, before those rows are
        // written.
        if (++counter == kRowsPerStep) {
            if (ctx.setProgressValue) {
                ctx.setProgressValue(r);
            }
            counter = 0;
            if (ctx.yield) {
                ctx.yield->Yield();
            }
        }
        const GridRow* row = grid.RowAt(r);
        if (!row || r > grid.RowData(0) || (ctx.gridChanged && ctx.gridChanged())) {
            result.listChanged = true;  // the writer drops its temporary file
            return result;
        }
        if (checkedOnly && !(row->rowData & rdChecked)) {
            continue;
        }
        bool corrected = false;
        QByteArray line = EncodeFileName(ConvertListPath(RowPath(*row), options, &corrected));
        if (corrected) {
            // options is a copy, so setting it to "1" stops later rows from reporting the
            // correction again; startCorrected fires at most once per writing.
            options.start = QStringLiteral("1");
            if (ctx.startCorrected) {
                ctx.startCorrected();
            }
        }
        line += "\r\n";
        if ((result.error = file.Write(line)) != 0) {
            return result;
        }
        ++result.written;
    }
    result.error = file.Commit();
    return result;
}

QString ListWriteFailureText(const QString& path, const ListWriteResult& result) {
    const QString reason = result.listChanged
                               ? QStringLiteral("La liste a changé pendant l'enregistrement.")
                               : SystemErrorText(result.error);
    return QStringLiteral("La liste n'a pas pu être enregistrée dans le fichier :\n") + path +
           QStringLiteral("\n\n") + reason;
}

}  // namespace tandemo
