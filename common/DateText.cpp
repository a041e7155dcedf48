#include "common/DateText.h"

#include <ctime>

namespace tandemo {

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Times whose text can have four digits of year whatever the time zone
// (0000-01-01 and 9999-12-31 in UTC, a day's margin on each side). Every
// time is clamped to this range first, so that no step overflows; beyond it
// there is no text.
constexpr qint64 kFirstTime = -62167219200 - kSecondsPerDay;
constexpr qint64 kLastTime = 253402300799 + kSecondsPerDay;

bool OutOfRange(qint64 mtime) {
    return mtime < kFirstTime || mtime > kLastTime;
}

char16_t* PutTwoDigits(char16_t* out, int value) {
    out[0] = static_cast<char16_t>(u'0' + value / 10);
    out[1] = static_cast<char16_t>(u'0' + value % 10);
    return out + 2;
}

constexpr quint64 kTimeFactor = 10'000'000;  // the time's place in a date number

qint64 FloorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Year, month and day of a count of days since 1970-01-01 (proleptic
// Gregorian calendar).
void CivilFromDays(qint64 days, int& year, int& month, int& day) {
    days += 719468;
    const qint64 era = FloorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool LocalOffset(qint64 mtime, qint64& offset) {
    const time_t t = static_cast<time_t>(mtime);
    struct tm local;
    if (::localtime_r(&t, &local) == nullptr) {
        return false;
    }
    offset = local.tm_gmtoff;
    return true;
}

}  // namespace

quint64 DateCellNumber(int year, int month, int day, int hour, int minute, int second) {
    if (year < 0 || year > 9999) {
        return 0;
    }
    const quint64 date = quint64(year) * 10000 + quint64(month) * 100 + quint64(day);
    const quint64 time = quint64(hour) * 10000 + quint64(minute) * 100 + quint64(second);
    return date * kTimeFactor + (time == 0 ? 0 : time + 1);
}

// Digits by hand: this runs for every date cell read from listings of a
// million rows.
QString DateCellText(quint64 number) {
    if (number == 0) {
        return {};
    }
    const quint64 date = number / kTimeFactor;
    const quint64 time = number % kTimeFactor;
    char16_t text[19];
    char16_t* p = PutTwoDigits(text, int(date % 100));
    *p++ = u'/';
    p = PutTwoDigits(p, int(date / 100 % 100));
    *p++ = u'/';
    p = PutTwoDigits(p, int(date / 1'000'000 % 100));
    p = PutTwoDigits(p, int(date / 10'000 % 100));
    if (time != 0) {
        const int hms = int(time - 1);
        *p++ = u' ';
        p = PutTwoDigits(p, hms / 10000);
        *p++ = u':';
        p = PutTwoDigits(p, hms / 100 % 100);
        *p++ = u':';
        p = PutTwoDigits(p, hms % 100);
    }
    return QString(reinterpret_cast<const QChar*>(text), p - text);
}

namespace {

// The date number of a time through the system's local time conversion.
quint64 LocalDateNumber(qint64 mtime) {
    if (OutOfRange(mtime)) {
        return 0;
    }
    const time_t t = static_cast<time_t>(mtime);
    struct tm local;
    if (::localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return DateCellNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

}  // namespace

QString ModifiedDateText(qint64 mtime) {
    return DateCellText(LocalDateNumber(mtime));
}

const DateTextCache::Day& DateTextCache::DayOf(qint64 mtime) {
    if (!m_days) {
        m_days = std::make_unique<Day[]>(kDays);
    }
    const qint64 start = FloorDiv(mtime, kSecondsPerDay) * kSecondsPerDay;
    Day& slot = m_days[static_cast<size_t>(FloorDiv(start, kSecondsPerDay) & (kDays - 1))];
    if (slot.start != start) {
        // A day whose first and last seconds share one offset has no change of
        // offset inside it (changes are months apart); any other day is
        // converted second by second.
        qint64 first = 0;
        qint64 last = 0;
        slot.start = start;
        slot.uniform = LocalOffset(start, first) && LocalOffset(start + kSecondsPerDay - 1, last) &&
                       first == last;
        slot.offset = first;
    }
    return slot;
}

quint64 DateTextCache::Number(qint64 mtime) {
    if (OutOfRange(mtime)) {
        return 0;
    }
    const Day& day = DayOf(mtime);
    if (!day.uniform) {
        return LocalDateNumber(mtime);
    }
    const qint64 local = mtime + day.offset;
    const qint64 days = FloorDiv(local, kSecondsPerDay);
    const qint64 seconds = local - days * kSecondsPerDay;
    const quint64 date = DateOfDay(days);
    if (date == 0 || seconds == 0) {
        return date;
    }
    const quint64 hms = quint64(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
    return date + hms + 1;
}

quint64 DateTextCache::DateOfDay(qint64 localDay) {
    if (!m_dates) {
        m_dates = std::make_unique<Date[]>(kDays);
    }
    Date& slot = m_dates[static_cast<size_t>(localDay & (kDays - 1))];
    if (slot.day != localDay) {
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        CivilFromDays(localDay, year, month, dayOfMonth);
        slot.day = localDay;
        slot.number = DateCellNumber(year, month, dayOfMonth, 0, 0, 0);
    }
    return slot.number;
}

}  // namespace tandemo
