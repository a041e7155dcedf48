#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "tools/SearchPattern.h"
#include "tools/TextFinder.h"

namespace tandemo {

class IYield;

// The three forms of the replace, as pure functions over bytes. Each scans
// from left to right, without overlaps, and goes on right after the text it
// inserted, so a replacement is never searched again. Every byte outside a
// replaced span is copied unchanged.

// Every occurrence of `search`, exact case, replaced; an empty search
// replaces nothing.
QByteArray ReplacePlain(const QByteArray& content, const QByteArray& search,
                        const QByteArray& replacement);

// Every occurrence of `search`, letter case ignored (FoldCase), replaced; the
// replacement keeps its own case and the rest of the content its case. An
// empty search replaces nothing. `yield`, when given, runs after each
// replacement.
QByteArray ReplaceIgnoreCase(const QByteArray& content, const QByteArray& search,
                             const QByteArray& replacement, IYield* yield = nullptr);

// Every span from an occurrence of `start` through the first occurrence of
// `end` after it (end included) replaced. An empty start stands where the
// scan is; an empty end ends the span right after the start; with both empty
// nothing is replaced. A start with no end after it ends the scan.
QByteArray ReplaceJoker(const QByteArray& content, const QByteArray& start, const QByteArray& end,
                        const QByteArray& replacement, bool ignoreCase, IYield* yield = nullptr);

// One pair applied to `content` in the form its pattern asks for.
QByteArray ApplyPair(const QByteArray& content, const CompiledPair& pair, IYield* yield = nullptr);

// Whether a content holds a pattern; made once per run, used on every file.
// An empty content never holds anything; an empty plain text is in every
// other content.
class PatternMatcher {
public:
    explicit PatternMatcher(const SearchPattern& pattern);
    bool FoundIn(const SearchedContent& content) const;

private:
    SearchPattern::Kind m_kind;
    TextFinder m_start;  // the plain text, or the span's start
    TextFinder m_end;
};

// Whether `content` holds the pattern (a matcher made for one call).
bool PatternFound(const QByteArray& content, const SearchPattern& pattern);

}  // namespace tandemo
