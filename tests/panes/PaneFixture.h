#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "fileops/FileOpsState.h"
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
    PanePair pair{fakes.services()};
    std::unique_ptr<FilePane> top;
    std::unique_ptr<FilePane> bottom;

    PaneFixture() {
        PanesState::Instance().Reset();
        FileOpsState::Instance().Reset();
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
    // Lists `path` in `pane` the way Enter in its path box does.
    static void List(FilePane& pane, const QString& path) {
        pane.TxtPath->setText(path);
        pane.Rechercher();
    }
};

inline void MakeFile(const QString& path, const QByteArray& data = QByteArray()) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

}  // namespace tandemo::test
