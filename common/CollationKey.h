#pragma once

#include <QString>
#include <vector>

namespace tandemo {

// Appends to `out` the collation key of `text` in the order of
// FrenchCollator(): the same collator settings (French, letter case ignored,
// punctuation weighed, no numeric mode), so that comparing two keys byte by
// byte (memcmp, then the shorter first) orders their texts as CompareFrench
// does. A sort of many texts keeps the keys side by side and compares their
// first bytes without following a pointer. Returns the key's length; 0 when no
// key can be made (the caller then compares the texts themselves).
size_t AppendFrenchSortKey(const QString& text, std::vector<unsigned char>& out);

}  // namespace tandemo
