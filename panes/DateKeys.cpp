#include "panes/DateKeys.h"

#include <QDate>
#include <QTime>

namespace tandemo {

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int DigitsValue(QStringView text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return value;
}

// The date of `text` when it is exactly "dd/MM/yyyy", the form the date column
// writes. Checked by hand: this runs for every row of a large grid.
QDate ParseFixedDate(QStringView text) {
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/')) {
        return {};
    }
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!IsAsciiDigit(text.at(i))) {
            return {};
        }
    }
    const int day = DigitsValue(text, 0, 2);
    const int month = DigitsValue(text, 3, 2);
    const int year = DigitsValue(text, 6, 4);
    if (!QDate::isValid(year, month, day)) {
        return {};
    }
    return QDate(year, month, day);
}

// The date of `text` in any of the day-first forms that IsValidDate accepts.
QDate ParseDate(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate fixed = ParseFixedDate(trimmed);
    if (fixed.isValid()) {
        return fixed;
    }
    const int space = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QDate date = QDate::fromString(datePart, QStringLiteral("d/M/yyyy"));
    if (!date.isValid()) {
        return {};
    }
    if (space < 0) {
        return date;
    }
    const QString timePart = trimmed.mid(space + 1);
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        if (QTime::fromString(timePart, format).isValid()) {
            return date;
        }
    }
    return {};
}

}  // namespace

bool IsValidDate(const QString& text) {
    return ParseDate(text).isValid();
}

bool DateTextRoundTrips(const QString& text) {
    // A head in the fixed form is kept as it is by the key, and so is the tail;
    // a key of 8 or 17 characters then turns back into the same text.
    return (text.size() == 10 || text.size() == 19) &&
           ParseFixedDate(QStringView(text).left(10)).isValid();
}

QString dateConv(const QString& text) {
    const QString head = text.left(10);
    // The date in the short form dd/MM/yyyy: the cell's own text when it is
    // already in that form (always, for cells the listing writes).
    QString shortForm;
    if (ParseFixedDate(head).isValid()) {
        shortForm = head;
    } else {
        const QDate date = ParseDate(head);
        if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
            return {};
        }
        shortForm = date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    QString key;
    key.reserve(8 + qMax<qsizetype>(0, text.size() - 10));
    key += QStringView(shortForm).mid(6, 4);
    key += QStringView(shortForm).mid(3, 2);
    key += QStringView(shortForm).left(2);
    key += QStringView(text).mid(10);
    return key;
}

QString RestoreDateText(const QString& key) {
    if (key.size() == 17 || key.size() == 8) {
        QString text;
        text.reserve(key.size() + 2);
        const QStringView view(key);
        text += view.mid(6, 2);
        text += QLatin1Char('/');
        text += view.mid(4, 2);
        text += QLatin1Char('/');
        text += view.left(4);
        text += view.mid(8);
        return text;
    }
    return key + QStringLiteral("(?\?)");  // "(??)", escaped so as not to read as a trigraph
}

bool DateKeyNumber(const QString& key, quint64* number) {
    if (key.isEmpty()) {
        *number = 0;
        return true;
    }
    if (key.size() != 8 && key.size() != 17) {
        return false;
    }
    quint64 day = 0;
    for (int i = 0; i < 8; ++i) {
        if (!IsAsciiDigit(key.at(i))) {
            return false;
        }
        day = day * 10 + (key.at(i).unicode() - '0');
    }
    quint64 time = 0;
    if (key.size() == 17) {
        if (key.at(8) != QLatin1Char(' ') || key.at(11) != QLatin1Char(':') ||
            key.at(14) != QLatin1Char(':')) {
            return false;
        }
        for (int i : {9, 10, 12, 13, 15, 16}) {
            if (!IsAsciiDigit(key.at(i))) {
                return false;
            }
            time = time * 10 + (key.at(i).unicode() - '0');
        }
        time += 1;  // a key with a time comes after the same day without one
    }
    *number = day * 10'000'000ULL + time;
    return true;
}

}  // namespace tandemo
