#pragma once

#include "common/Launcher.h"

namespace tandemo {

// Opens an item with the desktop's associated program, as a file address.
class DesktopShellOpener final : public IShellOpener {
public:
    void Open(const QString& path) override;
};

// Starts a program directly, without a shell, detached from this process.
class DetachedProcessLauncher final : public IProcessLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace tandemo
