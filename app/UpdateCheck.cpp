#include "app/UpdateCheck.h"

#include <QDir>
#include <QFileInfo>

#include "common/Clock.h"
#include "common/Launcher.h"
#include "common/TextFiles.h"

namespace tandemo {

QStringList UpdateCheck::DateFileLines(const QString& dateText) {
    return {dateText, QStringLiteral("mois - jour - année"),
            QStringLiteral("(Date de Dernière vérification de la mise à jour)")};
}

QString UpdateCheck::UpdaterParameter(int revision) {
    return QStringList{QStringLiteral("setup_tandemo"), QString::number(revision),
                       QStringLiteral("Tandemo"), QStringLiteral("Tandemo.exe")}
        .join(QLatin1Char('\t'));
}

bool UpdateCheck::CheckForUpdate() {
    // The fixed month-day-year form, whatever the regional settings say.
    const QString today = m_clock.Today().toString(QStringLiteral("MM-dd-yyyy"));
    const QString dateFile = QDir(m_programDir).filePath(kDateFileName);
    QString stored;  // stays empty when the file cannot be read
    ReadFirstLine(dateFile, stored);
    if (stored == today) {
        return false;  // already checked today
    }
    if (!WriteTextFile(dateFile, DateFileLines(today))) {
        return false;
    }
    const QFileInfo updater(QDir(m_programDir).filePath(kUpdaterName));
    if (!updater.isFile() || !updater.isExecutable()) {
        return false;  // no updater beside the program: the check ends quietly
    }
    return m_launcher.StartDetached(updater.absoluteFilePath(),
                                    {UpdaterParameter(TANDEMO_VERSION_PATCH)});
}

}  // namespace tandemo
