/*
 * Starts the program: it tunes memory, makes the application, and applies its look before any
 * window exists. It builds the services on the stack so they outlive the main window, then shows
 * that window, loads it and runs the event loop.
 */
#include <QApplication>

#include "app/MDITandemo.h"
#include "app/ProgramLook.h"
#include "common/Clock.h"
#include "common/DesktopLaunchers.h"
#include "common/MemoryTuning.h"
#include "common/MessageBoxQuestions.h"
#include "common/Yield.h"
#include "fileops/myMsgBox.h"

int main(int argc, char* argv[]) {
    tandemo::KeepLargeBlocksMapped();
    QApplication app(argc, argv);
    tandemo::ApplyProgramLook(app);

    tandemo::MessageBoxQuestions questions;
    tandemo::SystemClock clock;
    tandemo::EventLoopYield yield;
    tandemo::DesktopShellOpener opener;
    tandemo::DetachedProcessLauncher launcher;
    // The five-button question box: modeless, without owner, never destroyed
    // while the program runs.
    tandemo::myMsgBox myMsgBox;
    tandemo::Services services{questions, clock, yield, opener, launcher, myMsgBox};

    tandemo::MDITandemo window(services, QCoreApplication::applicationDirPath());
    // The question boxes can take the main window as owner only once the window exists.
    questions.SetOwner(&window);
    window.show();
    window.Form_Load();
    return app.exec();
}
