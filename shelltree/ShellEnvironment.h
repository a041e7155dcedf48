#pragma once

#include <QString>

namespace tandemo {

// Where the namespace's roots are on this machine.
struct ShellEnvironment {
    QString desktopPath;  // "Bureau": the XDG desktop folder
    QString homePath;     // "Dossier personnel"
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");  // "Ordinateur"

    // The user's desktop folder (QStandardPaths::DesktopLocation, which reads
    // XDG_DESKTOP_DIR from user-dirs.dirs) and home folder.
    static ShellEnvironment FromSystem();
};

}  // namespace tandemo
