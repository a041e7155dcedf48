#include "common/DesktopLaunchers.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "common/FileNames.h"

namespace tandemo {

void DesktopShellOpener::Open(const QString& path) {
    // Built from the name's bytes, percent-encoded: a byte that is not UTF-8
    // stays that byte in the address (QUrl::fromLocalFile would write the
    // stand-in character instead, naming another item).
    const QByteArray bytes = EncodeFileName(path).toPercentEncoding("/");
    const QByteArray scheme = path.startsWith(QLatin1Char('/')) ? "file://" : "file:";
    QDesktopServices::openUrl(QUrl::fromEncoded(scheme + bytes, QUrl::StrictMode));
}

bool DetachedProcessLauncher::StartDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace tandemo
