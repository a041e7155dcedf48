/*
 * A string array that grows in fixed steps of 256 entries and joins its used entries in one pass.
 */
#include "common/StringBuffer.h"

namespace tandemo {

void CStringBuffer::Append(const QString& s) {
    // Capacity starts at 0, so the first Append grows the array to 256 entries, and the 257th
    // grows it to 512.
    if (bufferCount == bufferCapacity) {
        Grow();
    }
    // Assignment into a slot that is already sized, because Grow keeps the vector's size equal to
    // the capacity.
    bufferArray[static_cast<size_t>(bufferCount)] = s;
    ++bufferCount;
}

QString CStringBuffer::Value() const {
    qsizetype total = 0;
    for (int i = 0; i < bufferCount; ++i) {
        total += bufferArray[static_cast<size_t>(i)].size();
    }
    QString joined;
    joined.reserve(total);
    // Spare entries are empty, so joining only the used ones gives the same text.
    for (int i = 0; i < bufferCount; ++i) {
        joined += bufferArray[static_cast<size_t>(i)];
    }
    return joined;
}

void CStringBuffer::Clear() {
    // Swapping with an empty vector frees its storage, which clear() alone would keep.
    std::vector<QString>().swap(bufferArray);
    bufferCount = 0;
    bufferCapacity = 0;
}

void CStringBuffer::Store(const QString& s) {
    Clear();
    Append(s);
}

void CStringBuffer::Grow() {
    bufferCapacity += kGrowStep;
    bufferArray.resize(static_cast<size_t>(bufferCapacity));
}

}  // namespace tandemo
