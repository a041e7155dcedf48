#pragma once

#include <QString>

namespace tandemo {

// Where the namespace's roots are on this machine.
struct ShellEnvironment {
    QString desktopPath;  // "Bureau": the XDG desktop folder
    QString homePath;     // "Dossier personnel"
    QString mountInfoPath = QStringLiteral("/proc/self/mountinfo");  // "Ordinateur"

    // The user's desktop folder (QStandardPaths::DesktopLocation, which reads
    // XDG_DESKTOP_DIR from user-dirs.dirs) and home folder. A desktop folder
    // that does not exist (a fresh account) is the home folder, as the XDG
    // user-folder convention says.
    static ShellEnvironment FromSystem();
    // `desktop` when it is an existing folder (a link to one counts), else `home`.
    static QString DesktopOrHome(const QString& desktop, const QString& home);
};

}  // namespace tandemo
