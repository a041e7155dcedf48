#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/GridModel.h"
#include "common/Paths.h"
#include "panes/FilePane.h"
#include "panes/PaneImages.h"
#include "panes/PanePair.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

namespace tandemo::test {

// Both panes as the main window loads them (top first), with fake services.
struct PaneFixture {
    FakeServices fakes;
    PaneImages images;
    PanePair pair;
    std::unique_ptr<FilePane> top;
    std::unique_ptr<FilePane> bottom;

    // `opener`, when given, is the opener the panes use in place of the fake
    // one (a wrapper that hands paths on to it); it is not used while the
    // fixture is built.
    explicit PaneFixture(IShellOpener* opener = nullptr) : pair(WithOpener(fakes, opener)) {
        PanesState::Instance().Reset();
        pair.SetImages(&images);
        top = std::make_unique<FilePane>(kTopPane, pair);
        bottom = std::make_unique<FilePane>(kBottomPane, pair);
        pair.SetPanes(top.get(), bottom.get());
        top->Form_Load();
        top->show();
        bottom->Form_Load();
        bottom->show();
    }
    ~PaneFixture() { pair.SetPanes(nullptr, nullptr); }
    static Services WithOpener(FakeServices& fakes, IShellOpener* opener) {
        return Services{fakes.questions, fakes.clock,
                        fakes.yield,     opener ? *opener : fakes.opener,
                        fakes.launcher,  fakes.myMsgBox};
    }
    // Lists `path` in `pane` the way Enter in its path box does.
    static void List(FilePane& pane, const QString& path) {
        pane.TxtPath->setText(path);
        pane.Rechercher();
    }
};

// A new folder of its own under `root` for each test and data row, as a path
// ending in "/"; empty when it cannot be made.
inline QString NewCaseFolder(const QTemporaryDir& root) {
    static int n = 0;
    const QString folder = root.path() + QStringLiteral("/case%1/").arg(++n);
    return QDir().mkpath(folder) ? folder : QString();
}

// The grid row that shows `name`; -1 when none does.
inline int RowOf(const GridModel& g, const QString& name) {
    for (int r = 1; r <= g.RowData(0); ++r) {
        if (g.TextMatrix(r, colName) == name)
            return r;
    }
    return -1;
}

// Makes `row` the current row and the whole selection.
inline void SelectRow(FilePane& p, int row) {
    p.Grid().SetRow(row);
    p.Grid().SetRowSel(row);
}

// Whether anything (a dangling link too) stands at `path`.
inline bool Exists(const QString& path) {
    return EntryExists(path);
}

inline void MakeFile(const QString& path, const QByteArray& data = QByteArray()) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

}  // namespace tandemo::test
