#pragma once

#include <QString>
#include <QStringList>

namespace tandemo {

class IClock;
class IProcessLauncher;

// The once-a-day update check of the start-up: when the date file of the
// program's folder does not hold today's date, it is rewritten with today's date
// and the updater program of that folder is started. The date file is written
// before the updater starts, so the updater runs at most once a calendar day.
class UpdateCheck {
public:
    static inline const QString kDateFileName = QStringLiteral("LastDateCheckUpdate.txt");
    static inline const QString kUpdaterName = QStringLiteral("updater");

    UpdateCheck(QString programDir, IClock& clock, IProcessLauncher& launcher)
        : m_programDir(std::move(programDir)), m_clock(clock), m_launcher(launcher) {}

    // Returns true when the updater was started.
    bool CheckForUpdate();

    // The three lines of the date file for `dateText` (written with CR LF ends).
    static QStringList DateFileLines(const QString& dateText);
    // The one parameter the updater gets: four values joined by tabs.
    static QString UpdaterParameter(int revision);

private:
    QString m_programDir;
    IClock& m_clock;
    IProcessLauncher& m_launcher;
};

}  // namespace tandemo
