#pragma once

#include <QString>

#include "tools/FileDialogIcons.h"

class QWidget;

namespace tandemo {

// The question "where to save": a file dialog in the program, a stub in tests.
class ISaveFileDialog {
public:
    virtual ~ISaveFileDialog() = default;
    // Asks for the full path of a file to save into, with `title`, one name
    // filter (as "Text file (*.txt)") and the suffix added to a name typed
    // without one. Empty when the user cancels. It never asks itself whether
    // to replace an existing file: the caller does.
    virtual QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& defaultSuffix) = 0;
};

// The program's save dialog, in French whatever the machine's locale, opening
// where the previous choice was; it reads no file to show its list.
class SaveFileDialog final : public ISaveFileDialog {
public:
    QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultSuffix) override;

private:
    QString m_lastChoice;  // the path chosen last, empty before the first choice
    FileDialogIcons m_icons;
};

}  // namespace tandemo
