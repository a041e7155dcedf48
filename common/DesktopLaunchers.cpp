#include "common/DesktopLaunchers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/FileNames.h"

namespace tandemo {

void DesktopShellOpener::Open(const QString& path) {
    // Built from the name's bytes, percent-encoded (see FileUrl): a byte that
    // is not UTF-8 stays that byte in the address.
    QDesktopServices::openUrl(FileUrl(path));
}

bool DetachedProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace tandemo
