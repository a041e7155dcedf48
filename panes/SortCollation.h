#pragma once

#include <QCollator>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace tandemo {

// The order of texts in the grids: French collation, case ignored ("b" before
// "C", "é" next to "e"), digits compared as characters ("100" before "20").
// The column sort and the comparison of two panes share it.

// A short, cheap stand-in for a text's collation key, so that a sort of many
// rows needs the collator only for the few pairs it cannot order. It holds the
// first-level (base letter) ranks of the text's first 16 characters, one byte
// each, 0 after the end of the text, read from the collator's own order: the
// printable ASCII characters, the accented Latin letters as their base letter
// and the ligatures œ, æ, ß as two letters. Other characters have no rank; the
// prefix stops before the first of them.
struct CollationPrefix {
    quint64 hi = 0;
    quint64 lo = 0;
    int valid = 16;  // leading bytes known (all 16 when the text ended within them)

    static CollationPrefix Of(const QString& text);
};

// -1 or 1 when two prefixes alone decide the collation order of their texts
// (the first-level ranks differ where both are known), 0 when they do not.
int ComparePrefixes(const CollationPrefix& a, const CollationPrefix& b);

// -1 or 1 when the first-level ranks of the whole texts decide their order,
// 0 when they do not (a character without a rank is reached first, or the texts
// differ only in case and accents, which only the collator weighs).
int CompareFirstLevel(const QString& a, const QString& b);

// Texts prepared for the grids' order: each text with its prefix and, built
// the first time a comparison needs it, its full collation key. The keys are
// bytes (AppendFrenchSortKey), side by side in one block, with their first 8
// bytes kept apart: most pairs differ there, without a read of the block.
class CollatedTexts {
public:
    // A text's collation key in the block.
    struct Key {
        quint64 head = 0;  // the first 8 bytes, big-endian, zero-padded
        size_t offset = 0;
        quint32 length = 0;  // 0: no key could be made
        bool made = false;
    };

    void Reserve(size_t count);
    void Append(const QString& text);
    size_t Size() const { return m_texts.size(); }
    const QString& Text(size_t i) const { return m_texts[i]; }
    const CollationPrefix& Prefix(size_t i) const { return m_prefixes[i]; }
    const Key& KeyOf(size_t i);
    const unsigned char* KeyBytes(const Key& key) const { return m_keyBytes.data() + key.offset; }

private:
    std::vector<QString> m_texts;
    std::vector<CollationPrefix> m_prefixes;
    std::vector<Key> m_keys;
    std::vector<unsigned char> m_keyBytes;
};

// The grids' order of text `i` of `a` and text `j` of `b`: -1, 0 or 1, with 0
// exactly when the collator holds the two texts equal. The prefixes decide
// when they can, then the first-level ranks, then the collation keys. The
// comparison of the panes merges by it; the column sort orders by the same
// collation keys (ColumnSortKeys), so that the two agree.
int CompareCollated(CollatedTexts& a, size_t i, CollatedTexts& b, size_t j);

}  // namespace tandemo
