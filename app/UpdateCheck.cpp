#include "app/UpdateCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/Clock.h"
#include "common/Launcher.h"

namespace tandemo {

QByteArray UpdateCheck::DateFileContent(const QString& dateText) {
    const QString text = dateText + QStringLiteral("\r\n") +
                         QStringLiteral("mois - jour - année\r\n") +
                         QStringLiteral("(Date de Dernière vérification de la mise à jour)\r\n");
    return text.toUtf8();
}

QString UpdateCheck::UpdaterParameter(int revision) {
    return QStringList{QStringLiteral("setup_tandemo"), QString::number(revision),
                       QStringLiteral("Tandemo"), QStringLiteral("Tandemo.exe")}
        .join(QLatin1Char('\t'));
}

QString UpdateCheck::StoredDate() const {
    QFile file(QDir(m_programDir).filePath(kDateFileName));
    const QFileInfo info(file);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}

bool UpdateCheck::WriteDateFile(const QString& dateText) const {
    // Written whole to a temporary file, then renamed over: a failed write
    // leaves the previous date file as it was.
    QSaveFile file(QDir(m_programDir).filePath(kDateFileName));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray content = DateFileContent(dateText);
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool UpdateCheck::CheckForUpdate() {
    // The fixed month-day-year form, whatever the regional settings say.
    const QString today = m_clock.Today().toString(QStringLiteral("MM-dd-yyyy"));
    if (StoredDate() == today) {
        return false;  // already checked today
    }
    if (!WriteDateFile(today)) {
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
