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

// Digits by hand: this runs once per row of listings of a million rows.
QString Format(int year, int month, int day, int hour, int minute, int second) {
    if (year < 0 || year > 9999) {
        return {};
    }
    char16_t text[19];
    char16_t* p = PutTwoDigits(text, day);
    *p++ = u'/';
    p = PutTwoDigits(p, month);
    *p++ = u'/';
    p = PutTwoDigits(p, year / 100);
    p = PutTwoDigits(p, year % 100);
    if (hour != 0 || minute != 0 || second != 0) {
        *p++ = u' ';
        p = PutTwoDigits(p, hour);
        *p++ = u':';
        p = PutTwoDigits(p, minute);
        *p++ = u':';
        p = PutTwoDigits(p, second);
    }
    return QString(reinterpret_cast<const QChar*>(text), p - text);
}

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

QString ModifiedDateText(qint64 mtime) {
    if (OutOfRange(mtime)) {
        return {};
    }
    const time_t t = static_cast<time_t>(mtime);
    struct tm local;
    if (::localtime_r(&t, &local) == nullptr) {
        return {};
    }
    return Format(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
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

QString DateTextCache::Text(qint64 mtime) {
    if (!m_lastText.isNull() && mtime == m_lastMtime) {
        return m_lastText;
    }
    if (OutOfRange(mtime)) {
        return {};
    }
    const Day& day = DayOf(mtime);
    QString text;
    if (day.uniform) {
        const qint64 local = mtime + day.offset;
        const qint64 days = FloorDiv(local, kSecondsPerDay);
        const qint64 seconds = local - days * kSecondsPerDay;
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        CivilFromDays(days, year, month, dayOfMonth);
        text = Format(year, month, dayOfMonth, static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    } else {
        text = ModifiedDateText(mtime);
    }
    m_lastMtime = mtime;
    m_lastText = text;
    return text;
}

}  // namespace tandemo
