// libFuzzer target: the replace forms on random contents and pairs, against a
// plain reference that follows the algorithm step by step on the current
// content (folding it again after each replacement). The two must agree, and
// the reference keeps, by construction, every byte outside the spans it
// replaced: so no byte outside a replaced span ever changes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/CaseFold.h"
#include "tools/ReplaceForms.h"
#include "tools/SearchPattern.h"

using namespace tandemo;

namespace {

// First position of `needle` at or after `from`, by plain comparison.
qsizetype NaiveFind(const QByteArray& hay, const QByteArray& needle, qsizetype from) {
    if (from > hay.size()) {
        return -1;
    }
    for (qsizetype i = from; i + needle.size() <= hay.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) {
            return i;
        }
    }
    return -1;
}

// The replacement step by step: find in the (folded) current content from
// the scan position, splice, go on after the inserted text.
QByteArray Reference(const QByteArray& content, const SearchPattern& p, const QByteArray& repl) {
    if (p.kind == SearchPattern::Unusable) {
        return content;
    }
    const bool span = p.kind == SearchPattern::Span;
    const QByteArray start =
        p.ignoreCase ? FoldCase(span ? p.start : p.text) : (span ? p.start : p.text);
    const QByteArray end = span ? (p.ignoreCase ? FoldCase(p.end) : p.end) : QByteArray();
    if (span ? start.isEmpty() && end.isEmpty() : start.isEmpty()) {
        return content;
    }
    QByteArray current = content;
    qsizetype pos = 0;
    for (;;) {
        const QByteArray hay = p.ignoreCase ? FoldCase(current) : current;
        const qsizetype a = NaiveFind(hay, start, pos);
        if (a < 0) {
            break;
        }
        qsizetype cut = a + start.size();
        if (span) {
            const qsizetype b = NaiveFind(hay, end, a + start.size());
            if (b < 0) {
                break;
            }
            cut = b + end.size();
        }
        current = current.left(a) + repl + current.mid(cut);
        pos = a + repl.size();
    }
    return current;
}

// Picks a text from a small alphabet (ASCII, accented letters, CR and LF, an
// invalid byte) so that matches are frequent.
QByteArray TakeText(const uint8_t*& data, size_t& size, size_t maxLen, bool validOnly) {
    static const char* const kPieces[] = {"a", "A", "b", "B", ";", "\r",   "\n",   "é", "É",
                                          "İ", "ß", " ", "[", "]", "\xE9", "\xC3", "K"};
    const size_t pieces = sizeof kPieces / sizeof kPieces[0];
    QByteArray out;
    if (size == 0) {
        return out;
    }
    size_t len = data[0] % (maxLen + 1);
    ++data;
    --size;
    while (len-- > 0 && size > 0) {
        const char* piece = kPieces[data[0] % pieces];
        ++data;
        --size;
        // Search and replacement texts come from typed text: valid UTF-8 only.
        if (validOnly && (piece[0] == '\xE9' || piece[0] == '\xC3')) {
            continue;
        }
        out += piece;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint8_t mode = data[0];
    ++data;
    --size;
    const QByteArray start = TakeText(data, size, 4, true);
    const QByteArray end = TakeText(data, size, 3, true);
    const QByteArray repl = TakeText(data, size, 4, true);
    const QByteArray content = TakeText(data, size, 255, false);

    CompiledPair pair;
    pair.pattern.ignoreCase = mode & 1;
    pair.pattern.kind = (mode & 2) ? SearchPattern::Span : SearchPattern::Plain;
    if (pair.pattern.kind == SearchPattern::Span) {
        pair.pattern.start = start;
        pair.pattern.end = end;
    } else {
        pair.pattern.text = start;
    }
    pair.replacement = repl;

    const QByteArray got = ApplyPair(content, pair);
    const QByteArray expected = Reference(content, pair.pattern, repl);
    if (got != expected) {
        __builtin_trap();
    }
    // Found by the find exactly when the replace changes something or
    // replaces a text by itself.
    const bool found = PatternFound(content, pair.pattern);
    const bool spanBothEmpty =
        pair.pattern.kind == SearchPattern::Span && start.isEmpty() && end.isEmpty();
    if (!found && got != content) {
        __builtin_trap();
    }
    if (found && !spanBothEmpty && !pair.pattern.text.isEmpty() && repl.isEmpty() &&
        got == content) {
        __builtin_trap();
    }
    return 0;
}
