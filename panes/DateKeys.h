#pragma once

#include <QString>
#include <QtGlobal>

namespace tandemo {

// Date keys of the modification-date column. The column shows dates as
// "dd/MM/yyyy HH:mm:ss", or "dd/MM/yyyy" alone for a time of exactly midnight.
// Sorting that text by characters would put the day first, so the sort works on
// a key that starts with the year: "22/09/2019 10:11:12" has the key
// "20190922 10:11:12" and "22/09/2019" the key "20190922".

// True when `text` reads as a date, with or without a time: day, month and
// four-digit year separated by "/", then optionally a space and H:mm or H:mm:ss.
// Leading and trailing spaces are ignored.
bool IsValidDate(const QString& text);

// The key of a date cell: the year, month and day of its first ten characters,
// then the cell's text from its 11th character on (the space and the time).
// Empty when the first ten characters are not a date.
QString dateConv(const QString& text);

// Turns a key back into the cell text: a 17-character key gives the date, "/"
// separated, followed by the key from its 9th character on; an 8-character key
// gives the date alone; any other key is returned followed by "(??)".
QString RestoreDateText(const QString& key);

// True when RestoreDateText(dateConv(text)) gives `text` back unchanged, as it
// does for every cell the listing writes; answered without building the key.
bool DateTextRoundTrips(const QString& text);

// A date key as a number in the same order as the key texts: 0 for the empty
// key, then by day, then by time, a day without a time before the same day at
// 00:00:00. False, and no number, for a key that is not "" nor of the form
// "yyyyMMdd" or "yyyyMMdd HH:mm:ss" in digits.
bool DateKeyNumber(const QString& key, quint64* number);

}  // namespace tandemo
