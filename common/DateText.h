#pragma once

#include <QString>
#include <limits>
#include <memory>

namespace tandemo {

// A date cell as one number, in the order of its sort key: yyyyMMdd × 10^7,
// plus HHmmss + 1 when the time is not exactly midnight (the cell then shows
// the date alone); 0 for an empty cell. A listing keeps its rows' dates so and
// writes the text only when it is read. 0 when the year is not 0 to 9999.
quint64 DateCellNumber(int year, int month, int day, int hour, int minute, int second);
// "dd/MM/yyyy HH:mm:ss", or "dd/MM/yyyy" for a time of midnight; empty for 0.
QString DateCellText(quint64 number);

// The date column's text of a modification time (seconds since the epoch):
// "dd/MM/yyyy HH:mm:ss" in local time, the date alone when the time is exactly
// midnight. Empty when the time cannot be converted.
QString ModifiedDateText(qint64 mtime);

// The same text for many times in a row (a listing): remembers, per day, the
// local time offset, so that most rows need no time-zone lookup. Make one per
// listing, so that a change of the time zone is seen by the next listing.
class DateTextCache {
public:
    QString Text(qint64 mtime) { return DateCellText(Number(mtime)); }
    // The same date as a DateCellNumber (0 when there is no text).
    quint64 Number(qint64 mtime);

private:
    struct Day {
        qint64 start = -1;     // first second of the (UTC) day; -1: empty slot
        qint64 offset = 0;     // local time offset of the whole day, in seconds
        bool uniform = false;  // the offset does not change during the day
    };
    // Consecutive days fall into distinct slots: 11 years without a collision.
    static constexpr int kDays = 4096;

    // The date part of a DateCellNumber for a local day (days since
    // 1970-01-01), remembered in a slot of its own.
    quint64 DateOfDay(qint64 localDay);
    const Day& DayOf(qint64 mtime);

    struct Date {
        qint64 day = std::numeric_limits<qint64>::min();  // local day; min: empty slot
        quint64 number = 0;                               // yyyyMMdd × 10^7
    };
    std::unique_ptr<Day[]> m_days;    // kDays slots, made on first use
    std::unique_ptr<Date[]> m_dates;  // kDays slots, made on first use
};

}  // namespace tandemo
