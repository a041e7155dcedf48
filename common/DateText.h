#pragma once

#include <QString>
#include <memory>

namespace tandemo {

// The date column's text of a modification time (seconds since the epoch):
// "dd/MM/yyyy HH:mm:ss" in local time, the date alone when the time is exactly
// midnight. Empty when the time cannot be converted.
QString ModifiedDateText(qint64 mtime);

// The same text for many times in a row (a listing): remembers, per day, the
// local time offset, so that most rows need no time-zone lookup, and shares
// the text of equal neighbouring times. Make one per listing, so that a
// change of the time zone is seen by the next listing.
class DateTextCache {
public:
    QString Text(qint64 mtime);

private:
    struct Day {
        qint64 start = -1;     // first second of the (UTC) day; -1: empty slot
        qint64 offset = 0;     // local time offset of the whole day, in seconds
        bool uniform = false;  // the offset does not change during the day
    };
    // Consecutive days fall into distinct slots: 11 years without a collision.
    static constexpr int kDays = 4096;

    const Day& DayOf(qint64 mtime);

    std::unique_ptr<Day[]> m_days;  // kDays slots, made on first use
    qint64 m_lastMtime = 0;
    QString m_lastText;
};

}  // namespace tandemo
