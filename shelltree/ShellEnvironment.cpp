#include "shelltree/ShellEnvironment.h"

#include <QDir>
#include <QStandardPaths>

namespace tandemo {

ShellEnvironment ShellEnvironment::FromSystem() {
    ShellEnvironment env;
    env.desktopPath = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    env.homePath = QDir::homePath();
    return env;
}

}  // namespace tandemo
