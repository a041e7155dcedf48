#pragma once

#include <QChar>
#include <QString>
#include <vector>

struct UCollator;

namespace tandemo {

// Appends to `out` the collation key of `text` in the order of
// FrenchCollator(): the same collator settings (French, letter case ignored,
// punctuation weighed, no numeric mode), so that comparing two keys byte by
// byte (memcmp, then the shorter first) orders their texts as CompareFrench
// does. A sort of many texts keeps the keys side by side and compares their
// first bytes without following a pointer. Returns the key's length; 0 when no
// key can be made (the caller then compares the texts themselves).
size_t AppendFrenchSortKey(const QString& text, std::vector<unsigned char>& out);

// The same keys made on another thread: a collator keeps state while it makes
// a key, so each thread that makes keys has a maker (a copy of the collator)
// of its own.
class FrenchKeyMaker {
public:
    FrenchKeyMaker();
    ~FrenchKeyMaker();
    FrenchKeyMaker(const FrenchKeyMaker&) = delete;
    FrenchKeyMaker& operator=(const FrenchKeyMaker&) = delete;

    // False when no collator could be made: Append then makes no key.
    bool IsValid() const { return m_collator != nullptr; }
    // Appends the key of the `length` units at `text`, as AppendFrenchSortKey.
    size_t Append(const QChar* text, qsizetype length, std::vector<unsigned char>& out) const;

private:
    UCollator* m_collator = nullptr;
};

}  // namespace tandemo
