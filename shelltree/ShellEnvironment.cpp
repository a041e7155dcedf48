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
    env.homePath = QDir::homePath();
    env.desktopPath = DesktopOrHome(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), env.homePath);
    return env;
}

}  // namespace tandemo
