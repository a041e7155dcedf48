#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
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

// The first 8 bytes of a key of `length` bytes, big-endian, zero-padded: a
// sort keeps it beside the key, and most pairs of keys differ there.
inline quint64 KeyHead(const unsigned char* key, size_t length) {
    quint64 head = 0;
    for (size_t at = 0; at < 8; ++at) {
        head = (head << 8) | (at < length ? key[at] : 0);
    }
    return head;
}

// Two keys, each with its KeyHead, compared byte by byte, the shorter first
// when one begins the other: -1, 0 or 1.
inline int CompareKeyBytes(quint64 headA, const unsigned char* a, size_t lengthA, quint64 headB,
                           const unsigned char* b, size_t lengthB) {
    if (headA != headB) {
        return headA < headB ? -1 : 1;
    }
    const size_t common = std::min(lengthA, lengthB);
    if (common > 8) {
        const int byBytes = std::memcmp(a + 8, b + 8, common - 8);
        if (byBytes != 0) {
            return byBytes < 0 ? -1 : 1;
        }
    }
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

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
