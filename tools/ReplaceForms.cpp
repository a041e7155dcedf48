#include "tools/ReplaceForms.h"

#include <string.h>

#include "common/Yield.h"
#include "tools/CaseFold.h"

namespace tandemo {

qsizetype FindBytes(QByteArrayView hay, QByteArrayView needle, qsizetype from) {
    if (from < 0 || from > hay.size()) {
        return -1;
    }
    if (needle.isEmpty()) {
        return from;
    }
    if (needle.size() > hay.size() - from) {
        return -1;
    }
    const void* hit = ::memmem(hay.data() + from, static_cast<size_t>(hay.size() - from),
                               needle.data(), static_cast<size_t>(needle.size()));
    return hit ? static_cast<const char*>(hit) - hay.data() : -1;
}

QByteArray ReplacePlain(const QByteArray& content, const QByteArray& search,
                        const QByteArray& replacement) {
    if (search.isEmpty()) {
        return content;
    }
    qsizetype hit = FindBytes(content, search, 0);
    if (hit < 0) {
        return content;
    }
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    while (hit >= 0) {
        out.append(content.constData() + copied, hit - copied);
        out.append(replacement);
        copied = hit + search.size();
        hit = FindBytes(content, search, copied);
    }
    out.append(content.constData() + copied, content.size() - copied);
    return out;
}

QByteArray ReplaceIgnoreCase(const QByteArray& content, const QByteArray& search,
                             const QByteArray& replacement, IYield* yield) {
    const QByteArray needle = FoldCase(search);
    if (needle.isEmpty()) {
        return content;
    }
    // The fold keeps every length and works character by character, so the
    // positions found in the folded copy are those of the original.
    const QByteArray folded = FoldCase(content);
    qsizetype hit = FindBytes(folded, needle, 0);
    if (hit < 0) {
        return content;
    }
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    while (hit >= 0) {
        out.append(content.constData() + copied, hit - copied);
        out.append(replacement);
        copied = hit + needle.size();
        if (yield) {
            yield->Yield();
        }
        hit = FindBytes(folded, needle, copied);
    }
    out.append(content.constData() + copied, content.size() - copied);
    return out;
}

QByteArray ReplaceJoker(const QByteArray& content, const QByteArray& start, const QByteArray& end,
                        const QByteArray& replacement, bool ignoreCase, IYield* yield) {
    if (start.isEmpty() && end.isEmpty()) {
        return content;
    }
    const QByteArray startText = ignoreCase ? FoldCase(start) : start;
    const QByteArray endText = ignoreCase ? FoldCase(end) : end;
    const QByteArray folded = ignoreCase ? FoldCase(content) : QByteArray();
    const QByteArray& hay = ignoreCase ? folded : content;
    QByteArray out;
    qsizetype copied = 0;  // the scan position, in the original content
    bool changed = false;
    for (;;) {
        const qsizetype a = FindBytes(hay, startText, copied);
        if (a < 0) {
            break;
        }
        const qsizetype b = FindBytes(hay, endText, a + startText.size());
        if (b < 0) {
            break;
        }
        if (!changed) {
            out.reserve(content.size());
            changed = true;
        }
        out.append(content.constData() + copied, a - copied);
        out.append(replacement);
        copied = b + endText.size();
        if (yield) {
            yield->Yield();
        }
    }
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
    return p.ignoreCase ? ReplaceIgnoreCase(content, p.text, pair.replacement, yield)
                        : ReplacePlain(content, p.text, pair.replacement);
}

bool PatternFound(const QByteArray& content, const QByteArray* folded,
                  const SearchPattern& pattern) {
    if (content.isEmpty() || pattern.kind == SearchPattern::Unusable) {
        return false;
    }
    QByteArray foldedHere;
    if (pattern.ignoreCase && !folded) {
        foldedHere = FoldCase(content);
        folded = &foldedHere;
    }
    const QByteArray& hay = pattern.ignoreCase ? *folded : content;
    if (pattern.kind == SearchPattern::Plain) {
        const QByteArray needle = pattern.ignoreCase ? FoldCase(pattern.text) : pattern.text;
        return FindBytes(hay, needle, 0) >= 0;
    }
    const QByteArray start = pattern.ignoreCase ? FoldCase(pattern.start) : pattern.start;
    const QByteArray end = pattern.ignoreCase ? FoldCase(pattern.end) : pattern.end;
    const qsizetype a = FindBytes(hay, start, 0);
    return a >= 0 && FindBytes(hay, end, a + start.size()) >= 0;
}

}  // namespace tandemo
