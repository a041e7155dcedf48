#include "app/NoSettings.h"

#include <QSettings>
#include <QString>

namespace tandemo {

void KeepNoSettings() {
    // Qt's file dialog keeps its last folder, its folder history, its column
    // widths and its view in the user's QtProject.conf each time it closes,
    // and reads them back when it opens. Every settings file of the process
    // is looked for under /dev/null instead: it is no folder, so nothing
    // under it can be read or made, whoever runs the program.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, nowhere);
        }
    }
}

}  // namespace tandemo
