#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

namespace tandemo {

// Time as the program reads it: today's date, and a seconds counter with
// fractions for durations. Tests replace it with a fake clock.
class IClock {
public:
    virtual ~IClock() = default;
    virtual QDate Today() const = 0;
    // Seconds with fractions since an arbitrary fixed start; only differences count.
    virtual double Seconds() const = 0;
    // The local date and time of day, as messages and files record it.
    virtual QDateTime Now() const = 0;
};

class SystemClock final : public IClock {
public:
    SystemClock() { m_timer.start(); }
    QDate Today() const override { return QDate::currentDate(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    double Seconds() const override { return m_timer.nsecsElapsed() / 1e9; }

private:
    QElapsedTimer m_timer;
};

}  // namespace tandemo
