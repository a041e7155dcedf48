#pragma once
// Drives the save dialog of "Enregistrer la liste (.txt)" as a user does:
// chosen in the top grid's menu of the real main window, a folder reached by
// typing it into the dialog's name box, the dialog cancelled with its button.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <type_traits>

#include "WindowFixture.h"
#include "app/ProgramLook.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "support/GridPoints.h"
#include "support/MenuDriver.h"

namespace tandemo::test {

inline const QStringList kSaveEntry{"Options", "Enregistrer la liste (.txt)"};

// Runs `step` on the save dialog once it shows (it waits modally inside the
// menu command), within five seconds; false when it never showed.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void(QFileDialog&)> step) : m_step(std::move(step)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (m_done || !dialog || !dialog->isVisible())
                return;
            m_done = true;
            m_timer.stop();
            m_step(*dialog);
        });
        m_timer.start();
    }
    bool Ran() const { return m_done; }

private:
    std::function<void(QFileDialog&)> m_step;
    QTimer m_timer;
    bool m_done = false;
};

// The dialog's name box.
inline QLineEdit* NameBox(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Pastes `folder` into the dialog's name box and presses Enter, as a user
// goes to a folder (pasted, so that no completion list takes the key), and
// waits until the dialog has read it (at most five seconds); false when it
// did not.
inline bool GoTo(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    QLineEdit* name = NameBox(dialog);
    if (!model || !name)
        return false;
    bool loaded = false;
    const QString wanted = QDir::cleanPath(folder);
    const QMetaObject::Connection c = QObject::connect(
        model, &QFileSystemModel::directoryLoaded,
        [&](const QString& path) { loaded = loaded || QDir::cleanPath(path) == wanted; });
    name->setFocus();
    name->setText(folder);
    QTest::keyClick(name, Qt::Key_Return);
    const bool ok = QTest::qWaitFor([&] { return loaded; }, 5000);
    QObject::disconnect(c);
    return ok && QDir::cleanPath(dialog.directory().absolutePath()) == wanted;
}

// The dialog's button captioned `caption`; null when it has none.
inline QPushButton* DialogButton(QFileDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// The dialog's accept button: "Enregistrer", or Qt's "Open" while the typed
// name is a folder's.
inline QAbstractButton* AcceptButton(QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (!box)
        return nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    }
    return nullptr;
}

inline void Cancel(QFileDialog& dialog) {
    if (QPushButton* button = DialogButton(dialog, QStringLiteral("Annuler")))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        dialog.reject();
}

// The top pane of a started main window lists `folder`.
inline void ListTop(WindowFixture& w, const QString& folder) {
    FilePane& top = *w.window.frmTop();
    top.TxtPath->setText(folder);
    QTest::keyClick(top.TxtPath, Qt::Key_Return);
}

// Chooses "Options > Enregistrer la liste (.txt)" in the top grid's menu;
// `step` acts on the save dialog it opens.
inline bool ChooseSave(WindowFixture& w, const std::function<void(QFileDialog&)>& step) {
    GridView* grid = w.window.frmTop()->MSHFlexGrid;
    DialogDriver driver(step);
    const QStringList clicked = ChooseInPopup(
        [grid] { QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 1)); },
        kSaveEntry);
    return clicked == kSaveEntry && driver.Ran();
}

// Runs the test class `Test` (made with the home folder's path where it takes
// one) in a home and configuration folder of its own, set before the
// application reads any path, as a user's session gives them to the program.
template <typename Test>
int ExecInOwnHome(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication app(argc, argv);
    ApplyProgramLook(app);
    if constexpr (std::is_constructible_v<Test, QString>) {
        Test test(home.path());
        return QTest::qExec(&test, argc, argv);
    } else {
        Test test;
        return QTest::qExec(&test, argc, argv);
    }
}

}  // namespace tandemo::test
