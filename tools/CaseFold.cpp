#include "tools/CaseFold.h"

#include <QChar>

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

}  // namespace

void FoldCaseInPlace(char* data, qsizetype size) {
    auto* s = reinterpret_cast<unsigned char*>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') {
                s[i] = static_cast<unsigned char>(b + ('a' - 'A'));
            }
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int len = DecodeUtf8(s + i, size - i, cp);
        if (len == 0) {
            ++i;  // an invalid byte compares as it is
            continue;
        }
        const char32_t lower = QChar::toLower(cp);
        if (lower != cp && EncodedLength(lower) == len) {
            EncodeUtf8(lower, len, s + i);
        }
        i += len;
    }
}

QByteArray FoldCase(const QByteArray& bytes) {
    QByteArray folded = bytes;
    FoldCaseInPlace(folded.data(), folded.size());
    return folded;
}

}  // namespace tandemo
