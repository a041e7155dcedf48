#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace tandemo {

// The markers of the search texts, matched with exact case.
inline constexpr char kChrMarker[] = "[#chr#";
inline constexpr char kIgnoreCaseMarker[] = "[#ignore casse#]";
inline constexpr char kUntilMarker[] = "[#until#";

// `text` with every "[#chr#N]" replaced by the character U+00NN (N from 0 to
// 255, one to three decimal digits). The scan starts again from the beginning
// after each code, so a "[" made by a code can begin a new one. A code
// without a closing "]" leaves itself and the rest as they are; a code whose
// N is not such a number leaves the whole text unexpanded.
QString ExpandChrCodes(const QString& text);

// What one search text stands for once its codes are expanded, as bytes
// (UTF-8, the same bytes a typed character gives).
struct SearchPattern {
    enum Kind {
        Plain,     // every occurrence of `text`
        Span,      // from each `start` through the next `end` after it
        Unusable,  // a span marker without "]": finds and replaces nothing
    };
    Kind kind = Plain;
    bool ignoreCase = false;  // "[#ignore casse#]" was present
    QByteArray text;          // Plain
    QByteArray start, end;    // Span
};

// Reads the markers of an expanded search text: the first "[#ignore casse#]"
// is removed and turns on ignore case; then the first "[#until#" splits the
// rest into the start text and the end text (up to the first "]" after the
// marker; whatever follows that "]" is ignored).
SearchPattern ParsePattern(const QByteArray& expanded);

// One pair of the tools' lists, ready to apply: its search as a pattern and
// its replacement with the codes expanded.
struct CompiledPair {
    SearchPattern pattern;
    QByteArray replacement;
};

// The pairs whose search text is not empty as typed, in list order, with the
// codes of both texts expanded. `replacements` may be shorter than `searches`
// (missing replacements are empty).
std::vector<CompiledPair> CompilePairs(const QStringList& searches,
                                       const QStringList& replacements);

}  // namespace tandemo
