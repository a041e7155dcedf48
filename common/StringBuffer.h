#pragma once

#include <QString>
#include <vector>

namespace tandemo {

// A growable array of strings that gathers many small texts and joins them
// once. The array grows by 256 entries at a time (never by doubling), so its
// capacity is always a multiple of 256.
class CStringBuffer {
public:
    // Adds `s` after the strings already stored.
    void Append(const QString& s);
    // All stored strings joined in order, with nothing between them.
    QString Value() const;
    // Forgets every string and releases the array.
    void Clear();
    // Clear, then Append(s): the buffer then holds exactly `s`.
    void Store(const QString& s);

    int Count() const { return bufferCount; }
    int Capacity() const { return bufferCapacity; }

private:
    void Grow();

    static constexpr int kGrowStep = 256;
    std::vector<QString> bufferArray;  // entries past bufferCount are empty
    int bufferCount = 0;
    int bufferCapacity = 0;
};

}  // namespace tandemo
