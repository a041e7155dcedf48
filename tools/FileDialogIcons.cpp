#include "tools/FileDialogIcons.h"

#include <QFileInfo>
#include <QIcon>

namespace tandemo {

QIcon FileDialogIcons::icon(const QFileInfo& info) const {
    // Qt's provider reads no content of what is not a regular file (it
    // tells folders, fifos, sockets and devices by their kind).
    if (!info.isFile()) {
        return QFileIconProvider::icon(info);
    }
    const QMimeType mime = m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull()) {
        themed = QIcon::fromTheme(mime.genericIconName());
    }
    return themed.isNull() ? QFileIconProvider::icon(QFileIconProvider::File) : themed;
}

QString FileDialogIcons::type(const QFileInfo& info) const {
    if (info.isDir()) {
        return QStringLiteral("Dossier");
    }
    // A fifo, a socket or a device by its kind (one stat), a file by its name;
    // the database's descriptions are in the program's French.
    const QMimeType mime = m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace tandemo
