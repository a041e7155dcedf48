#include "common/DesktopLaunchers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tandemo {

void DesktopShellOpener::Open(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DetachedProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace tandemo
