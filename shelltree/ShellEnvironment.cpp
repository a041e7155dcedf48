#include "shelltree/ShellEnvironment.h"

#include "common/FileNames.h"

#include <sys/stat.h>

#include <QDir>
#include <QStandardPaths>

namespace tandemo {

QString ShellEnvironment::DesktopOrHome(const QString& desktop, const QString& home) {
    struct stat st;
    if (!desktop.isEmpty() && ::stat(EncodeFileName(desktop).constData(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        return desktop;
    }
    return home;
}

ShellEnvironment ShellEnvironment::FromSystem() {
    ShellEnvironment env;
    // $HOME as its exact bytes (QDir::homePath would replace a byte that is
    // not UTF-8, and name another folder).
    const QByteArray home = qgetenv("HOME");
    env.homePath = home.startsWith('/') ? DecodeFileName(home) : QDir::homePath();
    while (env.homePath.size() > 1 && env.homePath.endsWith(QLatin1Char('/'))) {
        env.homePath.chop(1);
    }
    env.desktopPath = DesktopOrHome(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), env.homePath);
    return env;
}

}  // namespace tandemo
