#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace tandemo {

// The icons and the "Type" column of the save dialog. A file's type is told
// from its name alone: Qt's own provider reads the start of every file whose
// name does not settle its type, which never ends on a file of /proc that
// waits for data and keeps the dialog from closing. Every type is French
// (Qt's own provider calls a folder "Folder").
// Qt calls it from the dialog's own listing thread.
class FileDialogIcons final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase m_mime;  // thread-safe
};

}  // namespace tandemo
