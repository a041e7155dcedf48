#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "common/GridModel.h"
#include "fileops/FileOperations.h"
#include "fileops/FileOpsState.h"
#include "fileops/PaneDragDrop.h"
#include "fileops/PaneEdits.h"
#include "fileops/PasteList.h"
#include "fileops/ShellLinkOpener.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "support/GridPoints.h"
#include "support/PaneFixture.h"

namespace tandemo::test {

// Both panes with the file operations attached, as the main window makes
// them: a shortcut opens its target (the shared state of the file operations
// starts afresh).
struct AttachedPanes : PaneFixture {
    AttachedPanes() : PaneFixture(&linkOpener) {}

    ShellLinkOpener linkOpener{&fakes.opener, &fakes.questions};
    FileOperations& ops = (FileOpsState::Instance().Reset(), AttachFileOperations(pair));

    PaneEdits& Edits(const FilePane& pane) const { return *ops.Edits(pane.Index()); }
    PaneDragDrop& DragDrop(const FilePane& pane) const { return *ops.DragDrop(pane.Index()); }
};

// Both panes over temporary folders on the home file system (so that the
// trash is the home trash), with the paste list emptied.
struct FileOpsFixture : AttachedPanes {
    QTemporaryDir root{QDir::homePath() + QStringLiteral("/fileops-XXXXXX")};
    QString src;  // listed in the top pane
    QString dst;  // listed in the bottom pane

    FileOpsFixture() {
        PasteList::Instance().Clear();
        src = root.filePath(QStringLiteral("src"));
        dst = root.filePath(QStringLiteral("dst"));
        QDir().mkpath(src);
        QDir().mkpath(dst);
        // The panes stand one below the other, as in the main window.
        top->move(0, 0);
        bottom->move(0, top->height() + 40);
    }

    // Lists `src` in the top pane and `dst` in the bottom one.
    void ListBoth() {
        List(*top, src);
        List(*bottom, dst);
    }

    // A click on a row: the menus follow the grid and the selection is saved.
    static void ClickRow(FilePane& p, int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(p.MSHFlexGrid->viewport(), Qt::LeftButton, mods,
                          CellCenter(p.MSHFlexGrid, row));
    }
    static void Key(FilePane& p, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(p.MSHFlexGrid, key, mods);
    }
    static int RowOf(const GridModel& g, const QString& name) { return test::RowOf(g, name); }
    static QStringList Names(const GridModel& g) {
        QStringList out;
        for (int r = 1; r <= g.RowData(0); ++r)
            out << g.TextMatrix(r, colName);
        out.sort();
        return out;
    }
    static QStringList Files(const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                   QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

}  // namespace tandemo::test
