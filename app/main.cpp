#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyleFactory>

#include "app/MDITandemo.h"
#include "common/Clock.h"
#include "common/DesktopLaunchers.h"
#include "common/MessageBoxQuestions.h"
#include "common/Yield.h"
#include "fileops/myMsgBox.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program speaks French whatever the machine's settings say.
    // The window geometry is laid out for a small user-interface font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    tandemo::MessageBoxQuestions questions;
    tandemo::SystemClock clock;
    tandemo::EventLoopYield yield;
    tandemo::DesktopShellOpener opener;
    tandemo::DetachedProcessLauncher launcher;
    // The five-button question box: modeless, without owner, never destroyed
    // while the program runs.
    tandemo::myMsgBox myMsgBox;
    tandemo::Services services{&questions, &clock, &yield, &opener, &launcher, &myMsgBox};

    tandemo::MDITandemo window(services, QCoreApplication::applicationDirPath());
    questions.SetOwner(&window);
    window.show();
    window.Form_Load();
    return app.exec();
}
