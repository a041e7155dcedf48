#pragma once

#include <QTemporaryDir>

#include "app/MDITandemo.h"
#include "fileops/FileOpsState.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

namespace tandemo::test {

// The real main window with fake services and a program folder of its own;
// the shared state starts afresh. Start shows and loads it.
struct WindowFixture {
    FakeServices fakes;
    QTemporaryDir programDir;
    MDITandemo window{fakes.services(), programDir.path()};

    WindowFixture() {
        PanesState::Instance().Reset();
        FileOpsState::Instance().Reset();
    }
    void Start() {
        window.show();
        window.Form_Load();
    }
};

}  // namespace tandemo::test
