/*
 * Implements the header's replace forms on top of TextFinder and SearchedContent. ReplaceAll
 * serves both the exact-case and the case-ignoring replace, ReplaceJoker replaces start-to-end
 * spans, and ApplyPair picks one of them by the pattern's kind. When nothing matches, each returns
 * its input unchanged. PatternMatcher builds its finders once from a pattern so that FoundIn can
 * test many contents, and PatternFound builds one for a single test.
 */
#include "tools/ReplaceForms.h"

#include "common/Yield.h"
#include "tools/CaseFold.h"
#include "tools/TextFinder.h"

namespace tandemo {

namespace {

// Every occurrence that `finder` finds replaced, from left to right, the
// scan going on right after each; `yield`, when given, runs after each.
QByteArray ReplaceAll(const QByteArray& content, const TextFinder& finder,
                      const QByteArray& replacement, IYield* yield) {
    // Checked first because with a finder Size() of 0, `copied` would never move past a hit.
    if (finder.IsEmpty()) {
        return content;
    }
    // Built once and used by every Find of this scan.
    const SearchedContent searched(content);
    qsizetype hit = finder.Find(searched, 0);
    if (hit < 0) {
        return content;
    }
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    while (hit >= 0) {
        // Copies the gap since the last hit, then the replacement. For example, "abcab" with "ab"
        // and "X": the hit at 0 gives "X" and copied 2, the hit at 3 gives "cX" and copied 5, and
        // the result is "XcX".
        out.append(content.constData() + copied, hit - copied);
        out.append(replacement);
        // The scan resumes after the matched text of the original, so hits never overlap: in
        // "aaa", "aa" is replaced once.
        copied = hit + finder.Size();
        if (yield) {
            yield->Yield();
        }
        hit = finder.Find(searched, copied);
    }
    out.append(content.constData() + copied, content.size() - copied);
    return out;
}

}  // namespace

QByteArray ReplacePlain(const QByteArray& content, const QByteArray& search,
                        const QByteArray& replacement) {
    // false keeps the case exact.
    return ReplaceAll(content, TextFinder(search, false), replacement, nullptr);
}

QByteArray ReplaceIgnoreCase(const QByteArray& content, const QByteArray& search,
                             const QByteArray& replacement, IYield* yield) {
    // The fold keeps every length and works character by character, so the
    // positions found are those of the original.
    return ReplaceAll(content, TextFinder(search, true), replacement, yield);
}

QByteArray ReplaceJoker(const QByteArray& content, const QByteArray& start, const QByteArray& end,
                        const QByteArray& replacement, bool ignoreCase, IYield* yield) {
    // With both texts empty, a span would hold nothing and `copied` would never advance.
    if (start.isEmpty() && end.isEmpty()) {
        return content;
    }
    const TextFinder startFinder(start, ignoreCase);
    const TextFinder endFinder(end, ignoreCase);
    const SearchedContent searched(content);
    QByteArray out;
    qsizetype copied = 0;  // the scan position, in the original content
    bool changed = false;
    for (;;) {
        const qsizetype a = startFinder.Find(searched, copied);
        if (a < 0) {
            break;
        }
        // The end is sought only after the whole start. For example, in "a<b>c" with "<" and ">":
        // a is 1, b is 3, copied becomes 4, and the output is "a" + replacement + "c".
        const qsizetype b = endFinder.Find(searched, a + startFinder.Size());
        if (b < 0) {
            break;
        }
        // The output is reserved only once a first span is certain.
        if (!changed) {
            out.reserve(content.size());
            changed = true;
        }
        out.append(content.constData() + copied, a - copied);
        out.append(replacement);
        copied = b + endFinder.Size();
        if (yield) {
            yield->Yield();
        }
    }
    // No span at all: the input comes back as it was.
    if (!changed) {
        return content;
    }
    out.append(content.constData() + copied, content.size() - copied);
    return out;
}

QByteArray ApplyPair(const QByteArray& content, const CompiledPair& pair, IYield* yield) {
    const SearchPattern& p = pair.pattern;
    switch (p.kind) {
        case SearchPattern::Unusable:
            return content;
        case SearchPattern::Span:
            return ReplaceJoker(content, p.start, p.end, pair.replacement, p.ignoreCase, yield);
        case SearchPattern::Plain:
            break;
    }
    // ReplacePlain takes no yield, so `yield` serves only the case-ignoring form.
    return p.ignoreCase ? ReplaceIgnoreCase(content, p.text, pair.replacement, yield)
                        : ReplacePlain(content, p.text, pair.replacement);
}

// An Unusable pattern leaves both finders default-built; FoundIn never uses them.
PatternMatcher::PatternMatcher(const SearchPattern& pattern) : m_kind(pattern.kind) {
    if (m_kind == SearchPattern::Plain) {
        m_start = TextFinder(pattern.text, pattern.ignoreCase);
    } else if (m_kind == SearchPattern::Span) {
        m_start = TextFinder(pattern.start, pattern.ignoreCase);
        m_end = TextFinder(pattern.end, pattern.ignoreCase);
    }
}

bool PatternMatcher::FoundIn(const SearchedContent& content) const {
    // An empty content fails even for an empty plain text.
    if (content.Bytes().isEmpty() || m_kind == SearchPattern::Unusable) {
        return false;
    }
    const qsizetype a = m_start.Find(content, 0);
    if (a < 0) {
        return false;
    }
    // A plain pattern needs only the start hit; a span also needs an end after the whole start.
    return m_kind == SearchPattern::Plain || m_end.Find(content, a + m_start.Size()) >= 0;
}

bool PatternFound(const QByteArray& content, const SearchPattern& pattern) {
    return PatternMatcher(pattern).FoundIn(SearchedContent(content));
}

}  // namespace tandemo
