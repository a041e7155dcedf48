#pragma once

// Shared by the listing tests: a tree of files on disk and one listing run
// over it with fake seams, recording what the listing shows.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include "common/FileNames.h"

#include "common/GridModel.h"
#include "panes/FolderListing.h"
#include "support/Fakes.h"

namespace tandemo::test {

inline QByteArray Enc(const QString& path) {
    return EncodeFileName(path);
}

inline bool MakeFile(const QString& path, qint64 size = 0) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return size == 0 || file.resize(size);
}

inline bool MakeDir(const QString& path) {
    return QDir().mkpath(path);
}

inline bool MakeLink(const QString& target, const QString& link) {
    return ::symlink(Enc(target).constData(), Enc(link).constData()) == 0;
}

// A folder itself, not a link to one.
inline bool IsRealDir(const QString& path) {
    struct stat st;
    return ::lstat(Enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The temporary folder's path with its final "/".
inline QString Folder(const QTemporaryDir& dir) {
    return dir.path() + QLatin1Char('/');
}

// One listing with fake seams, recording what it shows.
struct Listing {
    FakeServices fakes;
    bool stop = false;
    QStringList statuses;
    int hideStopCalls = 0;
    QStringList queue;
    GridModel grid;
    int count = -1;
    ListingContext ctx{fakes.clock};

    Listing() {
        ctx.questions = &fakes.questions;
        ctx.yield = &fakes.yield;
        ctx.stopRequested = &stop;
        ctx.setStatus = [this](const QString& text) { statuses << text; };
        ctx.hideStop = [this] { ++hideStopCalls; };
    }
    // Folder mode lists folders too, as the pane asks; sub-folder mode none.
    bool Run(const QString& folder, const QString& filter, bool withSubFolders) {
        return SearchFolderTree(folder, filter, withSubFolders, count, queue, grid, ctx,
                                !withSubFolders);
    }
    QStringList Column(int col) const {
        QStringList texts;
        for (int row = 1; row <= count; ++row) {
            texts << grid.TextMatrix(row, col);
        }
        return texts;
    }
    // The full path of every row: its folder followed by its name.
    QStringList Paths() const {
        QStringList paths;
        for (int row = 1; row <= count; ++row) {
            paths << grid.TextMatrix(row, colFolder) + grid.TextMatrix(row, colName);
        }
        return paths;
    }
    int RowOf(const QString& name) const {
        for (int row = 1; row <= count; ++row) {
            if (grid.TextMatrix(row, colName) == name) {
                return row;
            }
        }
        return -1;
    }
    // The grid holds exactly `count` entries, RowCount, and the empty last row.
    void CheckShape() const {
        QCOMPARE(grid.Rows(), count + 2);
        QCOMPARE(grid.RowData(0), count);
        const int last = count + 1;
        for (int col = 0; col < kGridColumns; ++col) {
            QVERIFY2(grid.TextMatrix(last, col).isEmpty(), qPrintable(QString::number(col)));
        }
        QCOMPARE(grid.RowData(last), 0);
        for (int row = 1; row <= count; ++row) {
            QVERIFY(!grid.TextMatrix(row, colName).isEmpty());
        }
    }
    // Fills the grid with rows of an earlier listing.
    void FillWithOldRows(int rows) {
        grid.SetRows(rows);
        for (int row = 1; row < rows; ++row) {
            grid.SetTextMatrix(row, colName, QStringLiteral("old"));
            grid.SetRowData(row, 0x7F);
        }
        grid.SetRowData(0, rows - 2);
    }
};

}  // namespace tandemo::test
