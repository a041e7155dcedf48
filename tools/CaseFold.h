#pragma once

#include <QByteArray>

namespace tandemo {

// Lower case for the ignore-case search and replace, over bytes, keeping
// every length: ASCII letters, and the simple lower case of each valid UTF-8
// character whose encoded length does not change; every other byte (invalid
// UTF-8, characters whose lower case is longer or shorter) stays as it is.
// So an offset found in the folded copy is the same offset in the original.
QByteArray FoldCase(const QByteArray& bytes);
void FoldCaseInPlace(char* data, qsizetype size);

}  // namespace tandemo
