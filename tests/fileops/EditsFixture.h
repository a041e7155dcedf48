#pragma once
// Shared by the headless tests of the edits of single items: files on disk and
// a grid listing them as a pane lists them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include "common/FileNames.h"
#include "common/GridModel.h"
#include "panes/FolderListing.h"
#include "support/Fakes.h"

namespace tandemo::test {

// Through the exact bytes of the name (QFile would encode an escaped byte
// differently).
inline void MakeFile(const QString& path, const QByteArray& data = QByteArray()) {
    const int fd = ::open(EncodeFileName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, qPrintable(path));
    QCOMPARE(::write(fd, data.constData(), size_t(data.size())), ssize_t(data.size()));
    ::close(fd);
}

inline bool Exists(const QString& path) {
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

inline QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline mode_t Mode(const QString& path) {
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Names of a folder, sorted, hidden ones included.
inline QStringList Entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Lists `folder` into `grid` in folder mode, folders first.
inline void ListFolder(GridModel& grid, const QString& folder) {
    int count = 0;
    QStringList queue;
    FakeClock clock;
    ListingContext ctx(clock);
    QVERIFY(SearchFolderTree(folder, QStringLiteral("*.*"), false, count, queue, grid, ctx, true));
}

inline int RowOf(const GridModel& grid, const QString& name) {
    for (int r = 1; r <= grid.RowData(0); ++r) {
        if (grid.TextMatrix(r, colName) == name)
            return r;
    }
    return -1;
}

inline void CheckRow(GridModel& grid, const QString& name) {
    const int r = RowOf(grid, name);
    QVERIFY2(r > 0, qPrintable(name));
    grid.SetRowData(r, grid.RowData(r) | rdChecked);
}

}  // namespace tandemo::test
