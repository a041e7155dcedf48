#pragma once

#include <QString>
#include <QStringList>

namespace tandemo {

// Opens a file or folder with the program the desktop associates with it.
// Never a shell command line: the path goes over as a file address.
class IShellOpener {
public:
    virtual ~IShellOpener() = default;
    virtual void Open(const QString& path) = 0;
};

// Starts another program directly (no shell), detached from this one.
class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace tandemo
