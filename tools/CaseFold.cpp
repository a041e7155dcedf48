#include "tools/CaseFold.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tandemo {

namespace {

// Length of the valid UTF-8 sequence at `s` (at most `left` bytes) and its
// code point; 0 when the bytes there are not a valid sequence.
int DecodeUtf8(const unsigned char* s, qsizetype left, char32_t& cp) {
    const unsigned char b0 = s[0];
    int len;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < len) {
        return 0;
    }
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

int EncodedLength(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void EncodeUtf8(char32_t cp, int len, unsigned char* out) {
    switch (len) {
        case 2:
            out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
            out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            break;
        case 3:
            out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            break;
        default:
            out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            break;
    }
}

// The lower case of every character of the basic plane whose encoded length
// does not change (the character itself otherwise), made once.
const char16_t* LowerTable() {
    static const std::unique_ptr<char16_t[]> table = [] {
        auto t = std::make_unique<char16_t[]>(0x10000);
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            const char32_t lower = QChar::toLower(cp);
            t[cp] = lower < 0x10000 && EncodedLength(lower) == EncodedLength(cp) ? char16_t(lower)
                                                                                 : char16_t(cp);
        }
        return t;
    }();
    return table.get();
}

}  // namespace

namespace {

// Folds the character at `i` (not ASCII); returns the position after it.
inline qsizetype FoldOne(unsigned char* s, qsizetype i, qsizetype size,
                         const char16_t*& lowerTable) {
    char32_t cp = 0;
    const int len = DecodeUtf8(s + i, size - i, cp);
    if (len == 0) {
        return i + 1;  // an invalid byte compares as it is
    }
    char32_t lower;
    if (cp < 0x10000) {
        if (!lowerTable) {
            lowerTable = LowerTable();
        }
        lower = lowerTable[cp];
    } else {
        lower = QChar::toLower(cp);
    }
    if (lower != cp && EncodedLength(lower) == len) {
        EncodeUtf8(lower, len, s + i);
    }
    return i + len;
}

}  // namespace

void FoldCaseInPlace(char* data, qsizetype size) {
    auto* s = reinterpret_cast<unsigned char*>(data);
    const char16_t* lowerTable = nullptr;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: every ASCII capital gains the 0x20 bit (bytes
    // from 0x80 up compare as negative and are left alone); then each byte
    // from 0x80 up begins or continues a character folded on its own.
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    while (size - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i),
                         _mm_or_si128(v, _mm_and_si128(upper, caseBit)));
        unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const qsizetype block = i;
        qsizetype next = i + 16;
        while (high != 0) {
            const qsizetype at = block + __builtin_ctz(high);
            const qsizetype after = FoldOne(s, at, size, lowerTable);
            // The bytes of this character are done, also past the block.
            const qsizetype doneInBlock = std::min<qsizetype>(after - block, 16);
            high &= doneInBlock >= 32 ? 0u : ~((1u << doneInBlock) - 1u);
            next = std::max(next, after);
        }
        i = next;
    }
#endif
    while (i < size) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') {
                s[i] = static_cast<unsigned char>(b + ('a' - 'A'));
            }
            ++i;
            continue;
        }
        i = FoldOne(s, i, size, lowerTable);
    }
}

QByteArray FoldCase(const QByteArray& bytes) {
    QByteArray folded = bytes;
    FoldCaseInPlace(folded.data(), folded.size());
    return folded;
}

}  // namespace tandemo
