#pragma once

// The main window as the user sees it, for the benchmarks: both panes shown
// (offscreen), the real yield to the event loop, so that the grid view
// repaints and every status text is written while a job runs.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "app/MDITandemo.h"
#include "app/ProgramLook.h"
#include "common/Clock.h"
#include "common/GridModel.h"
#include "common/Launcher.h"
#include "common/MemoryTuning.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "common/Yield.h"
#include "panes/FilePane.h"

namespace tandemo::bench {

// Answers every message box at once, with `answer`, and counts them.
class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        ++asked;
        return answer;
    }
    MsgAnswer answer = MsgAnswer::Ok;
    int asked = 0;
};

// Answers every five-button question at once, "Oui".
class YesMyMsgBox final : public IMyMsgBox {
public:
    int ShowMyMsgBox(const QString&, const QString&, const std::array<QString, 5>&) override {
        return answerYes;
    }
    void Abort() override {}
};

class NoOpener final : public IShellOpener {
public:
    void Open(const QString&) override {}
};

class NoLauncher final : public IProcessLauncher {
public:
    bool StartDetached(const QString&, const QStringList&) override { return false; }
};

// Call before the QApplication is made, as the program's start does: no
// display is needed, and the allocator is set up as the program sets it.
inline void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    KeepLargeBlocksMapped();
}

struct BenchWindow {
    SilentQuestions questions;
    SystemClock clock;
    EventLoopYield yield;
    NoOpener opener;
    NoLauncher launcher;
    YesMyMsgBox myMsgBox;
    QTemporaryDir programDir;  // the update check writes its date file here
    std::unique_ptr<MDITandemo> window;

    BenchWindow() {
        ApplyProgramLook(*qApp);  // the program's style and font
        window = std::make_unique<MDITandemo>(
            Services{questions, clock, yield, opener, launcher, myMsgBox}, programDir.path());
        window->show();
        window->Form_Load();
        QApplication::processEvents();
    }

    FilePane& Top() { return *window->frmTop(); }

    // Lists `folder` in the top pane as Enter in its path box does.
    int List(const QString& folder, const QString& filter, bool withSubFolders) {
        FilePane& pane = Top();
        if (pane.chkSubDir->isChecked() != withSubFolders) {
            pane.chkSubDir->click();
        }
        pane.txtfiltre->setText(filter);
        pane.TxtPath->setText(folder);
        pane.Rechercher();
        QApplication::processEvents();  // the last paint, as the user sees it
        return pane.Grid().RowData(0);
    }
};

}  // namespace tandemo::bench
