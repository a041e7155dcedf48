// libFuzzer target: the search text's character codes and markers, on
// whatever a user may type or paste.
#include <cstddef>
#include <cstdint>

#include "tools/CaseFold.h"
#include "tools/ReplaceForms.h"
#include "tools/SearchPattern.h"

using namespace tandemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString typed = QString::fromUtf8(bytes);
    const QString expanded = ExpandChrCodes(typed);
    // Each code makes one character of at least eight.
    if (expanded.size() > typed.size()) {
        __builtin_trap();
    }
    for (const QByteArray& text : {expanded.toUtf8(), bytes}) {
        const SearchPattern p = ParsePattern(text);
        if (p.text.size() + p.start.size() + p.end.size() > text.size()) {
            __builtin_trap();
        }
        if (p.kind != SearchPattern::Plain && !p.text.isEmpty()) {
            __builtin_trap();
        }
        const QByteArray folded = FoldCase(text);
        if (folded.size() != text.size() || FoldCase(folded) != folded) {
            __builtin_trap();
        }
        // The pattern searched in its own text and in the fold of it.
        PatternFound(text, p);
    }
    CompilePairs({typed, typed}, {typed});
    return 0;
}
