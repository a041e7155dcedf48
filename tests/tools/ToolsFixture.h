#pragma once
// A temporary folder of text files listed into a grid, as the top pane's
// listing leaves it, for the headless tests of the find and the replace.
#include <sys/stat.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "common/FileNames.h"
#include "common/GridModel.h"
#include "support/Fakes.h"
#include "support/FileChecks.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

namespace tandemo::test {

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(EncodeFileName(path).constData(), &st);
    return st;
}

inline bool HasTool(const QString& name) {
    return QProcess::execute(QStringLiteral("sh"),
                             {QStringLiteral("-c"), QStringLiteral("command -v ") + name +
                                                        QStringLiteral(" >/dev/null")}) == 0;
}

// Every item below `folder`, hidden ones included, as paths relative to it.
inline QStringList Everything(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        names << it.next().mid(folder.size() + 1);
    }
    names.sort();
    return names;
}

struct ListedRow {
    QString path;  // full path; a trailing "/" marks a folder row
    qint32 data = 0;
};

// Fills `grid` with the rows (name and folder cells from the path), RowCount
// in row 0's value and the empty last row.
inline void FillGrid(GridModel& grid, const std::vector<ListedRow>& listed) {
    std::vector<GridRow> rows;
    for (const ListedRow& l : listed) {
        GridRow row;
        QString path = l.path;
        qint32 data = l.data;
        if (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
            data |= rdDirectory;
        }
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        row.text[colName] = path.mid(slash + 1);
        row.text[colFolder] = path.left(slash + 1);
        row.rowData = data;
        rows.push_back(std::move(row));
    }
    grid.LoadEntries(std::move(rows));
    grid.SetTextMatrix(0, colName, QStringLiteral("Nom du Fichier"));
    grid.SetRowData(0, int(listed.size()));
}

struct ToolsFixture {
    QTemporaryDir dir;
    GridModel grid;
    FakeServices fakes;
    bool stop = false;
    QList<int> progress;
    ToolsRunHooks hooks{fakes.clock};
    QStringList errors;
    ToolFiles files;

    ToolsFixture() {
        hooks.yield = &fakes.yield;
        hooks.stopRequested = &stop;
        hooks.setProgress = [this](int row) { progress << row; };
    }
    QString Path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    // Writes the file (making its folders) and returns its full path.
    QString Make(const QString& relative, const QByteArray& content) {
        const QString path = Path(relative);
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        WriteBytes(path, content);
        return path;
    }
};

// Fails the chosen steps on purpose (root ignores permission bits, so
// failures are made through this seam).
class FailingFiles final : public ToolFiles {
public:
    bool failRewrite = false;  // the new content cannot be written (disk full)
    bool failBackup = false;
    int WriteUnnamed(const QByteArray& folder, const QByteArray& content, const FileStamp& stamp,
                     NewContent kind, NewFile& file) override {
        if (failRewrite && kind == NewContent::Replacement) {
            return ENOSPC;
        }
        return ToolFiles::WriteUnnamed(folder, content, stamp, kind, file);
    }
    int BackUp(int readFd, NewFile& copy, const QString& backup, const FileStamp& stamp) override {
        if (failBackup) {
            return EACCES;
        }
        return ToolFiles::BackUp(readFd, copy, backup, stamp);
    }
};

}  // namespace tandemo::test
