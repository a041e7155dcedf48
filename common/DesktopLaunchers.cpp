#include "common/DesktopLaunchers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/FileNames.h"

namespace tandemo {

void DesktopShellOpener::Open(const QString& path) {
    QDesktopServices::openUrl(FileUrl(path));
}

bool DetachedProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace tandemo
