#pragma once

#include <QFileDialog>
#include <QString>

namespace tandemo {

// A save dialog that gives a name typed without an extension its default
// suffix. Qt's own default suffix asks whether the typed name is a folder
// relative to the program's working folder, not to the folder the dialog
// shows: a folder of that name where the program was started left the name
// without its suffix. Here the name is looked at in the dialog's folder; a
// name of a folder there still opens that folder.
class SuffixFileDialog final : public QFileDialog {
    Q_OBJECT
public:
    SuffixFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                     QString suffix);

public Q_SLOTS:
    void accept() override;

private:
    // The typed text as a path: "~" is the home folder, a relative name lies
    // in the dialog's folder.
    QString TypedPath(const QString& typed) const;

    QString m_suffix;  // without its dot
};

}  // namespace tandemo
