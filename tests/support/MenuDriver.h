#pragma once

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace tandemo::test {

// Opens a pop-up menu with `open` (a right click on a grid, say) and goes
// through it the way a user does with the mouse: at each step it waits for the
// menu of that step to show, moves onto the entry whose caption (the text
// before a tab) is the step's and clicks it; a click on a sub-menu's entry
// opens that sub-menu, a click on the last entry chooses it. Returns the
// captions that were clicked: the whole `path` when the entry was chosen,
// fewer when a step could not be taken (the entry missing or grey, a sub-menu
// that never opened or did not take the click). Menus left open are closed.
inline QStringList ChooseInPopup(const std::function<void()>& open, const QStringList& path) {
    QStringList clicked;
    QPointer<QMenu> waitingFor;  // the menu the next step acts in; null: the first pop-up
    bool done = false;
    QElapsedTimer sinceStep;
    sinceStep.start();
    QTimer driver;
    driver.setInterval(10);
    const auto closeAll = [] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    };
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (done)
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const bool ready = menu && (waitingFor ? menu == waitingFor : true) && menu->isVisible();
        if (!ready) {
            if (sinceStep.elapsed() > 3000) {
                done = true;
                closeAll();
            }
            return;
        }
        const QString caption = path.value(clicked.size());
        QAction* entry = nullptr;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator() && a->text().section(QLatin1Char('\t'), 0, 0) == caption)
                entry = a;
        }
        if (!entry || !entry->isVisible()) {
            done = true;
            closeAll();
            return;
        }
        const QPoint at = menu->actionGeometry(entry).center();
        const bool last = clicked.size() + 1 == path.size();
        if (last)
            done = true;  // choosing may run a long command; the driver stays out of it
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        if (last) {
            // A chosen entry closes every menu; a grey one leaves them open.
            if (QApplication::activePopupWidget())
                closeAll();
            else
                clicked << caption;
            return;
        }
        clicked << caption;
        waitingFor = entry->menu();
        sinceStep.restart();
        if (!waitingFor) {  // a plain entry where a sub-menu was expected
            done = true;
            closeAll();
        }
    });
    driver.start();
    open();
    // A menu shown with exec() ran its own loop inside `open`; one shown with
    // popup() is driven from here.
    const bool finished = QTest::qWaitFor([&] { return done; }, 5000);
    driver.stop();
    if (!finished)
        clicked.clear();
    closeAll();
    return clicked;
}

}  // namespace tandemo::test
