/*
 * Turns the texts typed in the tools' search and replace lists into ready patterns. ExpandChrCodes
 * replaces character codes, ParsePattern reads the case and span markers from the UTF-8 bytes, and
 * CompilePairs applies both to each non-empty search and to its replacement. Codes are expanded
 * before the markers are read, so a code can produce a marker's characters.
 */
#include "tools/SearchPattern.h"

namespace tandemo {

namespace {

// N of a code: one to three decimal digits giving 0 to 255; -1 otherwise.
int ReadCharCode(QStringView digits) {
    // Capping the length at three digits keeps n at most 999, so it cannot overflow; "" and "1234"
    // both give -1.
    if (digits.isEmpty() || digits.size() > 3) {
        return -1;
    }
    int n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
        // For example, "065" gives 0, then 6, then 65.
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= 255 ? n : -1;
}

}  // namespace

QString ExpandChrCodes(const QString& text) {
    const QLatin1StringView marker(kChrMarker);
    // The edits go into a copy, so a bad code can still return the untouched original even after
    // earlier codes were replaced.
    QString copy = text;
    for (;;) {
        const qsizetype at = copy.indexOf(marker);
        if (at < 0) {
            return copy;
        }
        // Because the search for "]" starts at the marker, "[#chr#]" gives empty digits, -1, and
        // so the whole text unexpanded.
        const qsizetype close = copy.indexOf(QLatin1Char(']'), at);
        if (close < 0) {
            return copy;
        }
        const qsizetype first = at + marker.size();
        const int n = ReadCharCode(QStringView(copy).mid(first, close - first));
        if (n < 0) {
            return text;
        }
        // For example, "[#chr#65]x" becomes "Ax", and the next pass looks again from the start.
        copy.replace(at, close + 1 - at, QChar(char16_t(n)));
    }
}

SearchPattern ParsePattern(const QByteArray& expanded) {
    SearchPattern p;
    QByteArray text = expanded;
    const QByteArrayView ignore(kIgnoreCaseMarker);
    // Only the first marker is removed; a second one stays in the text and so becomes part of what
    // is searched for.
    const qsizetype ignoreAt = text.indexOf(ignore);
    if (ignoreAt >= 0) {
        text.remove(ignoreAt, ignore.size());
        p.ignoreCase = true;
    }
    const QByteArrayView until(kUntilMarker);
    const qsizetype untilAt = text.indexOf(until);
    if (untilAt < 0) {
        p.kind = SearchPattern::Plain;
        p.text = text;
        return p;
    }
    // For example, "a[#until#b]c" gives start "a" and end "b"; the "c" is dropped.
    const qsizetype endFirst = untilAt + until.size();
    const qsizetype close = text.indexOf(']', endFirst);
    if (close < 0) {
        p.kind = SearchPattern::Unusable;
        return p;
    }
    p.kind = SearchPattern::Span;
    p.start = text.left(untilAt);
    p.end = text.mid(endFirst, close - endFirst);
    return p;
}

std::vector<CompiledPair> CompilePairs(const QStringList& searches,
                                       const QStringList& replacements) {
    std::vector<CompiledPair> pairs;
    for (qsizetype j = 0; j < searches.size(); ++j) {
        // The empty test uses the typed text, before expansion. A text holding only "[#ignore
        // casse#]" therefore still yields a pair.
        if (searches[j].isEmpty()) {
            continue;
        }
        CompiledPair pair;
        pair.pattern = ParsePattern(ExpandChrCodes(searches[j]).toUtf8());
        if (j < replacements.size()) {
            pair.replacement = ExpandChrCodes(replacements[j]).toUtf8();
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

}  // namespace tandemo
