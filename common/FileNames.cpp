/*
 * Converts Linux file-name bytes to UTF-16 and back without loss. Invalid bytes become lone low
 * surrogates, and EncodeFileName turns them back into the same bytes. Both directions skip the
 * full work when they can: a name of plain ASCII bytes, or a text with no escaped unit. Every
 * function here follows one rule: a unit in U+DC80..U+DCFF is an escape only when it does not
 * follow a high surrogate.
 */
#include "common/FileNames.h"

#include <QVarLengthArray>

namespace tandemo {

namespace {

// ASCII bytes are never escaped, so base plus byte always lands in 0xDC80..0xDCFF, which is the
// range IsEscape accepts.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsEscape(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at `p` (shortest form, no surrogates,
// at most U+10FFFF), or 0 when the bytes there are not one.
size_t ValidSequenceLength(const unsigned char* p, size_t left) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF, so those
    // lead bytes fall to the invalid case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // Narrowing the second byte's range rejects overlong E0 and F0 forms, and it keeps F4 at
        // or below U+10FFFF.
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;  // U+D800..U+DFFF are not characters
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The length is checked before p[1] is read, so a sequence cut off at the end of the name
    // counts as invalid.
    if (left < length || p[1] < lo || p[1] > hi) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

size_t DecodeFileNameTo(const char* name, size_t length, char16_t* out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    char16_t* to = out;
    size_t i = 0;
    while (i < length) {
        const unsigned char b0 = bytes[i];
        if (b0 < 0x80) {
            *to++ = b0;
            ++i;
            continue;
        }
        // Two-byte sequences (accented Latin, Greek, Cyrillic), checked here.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
            *to++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        // Three- and four-byte sequences, and invalid bytes, are handled here, after the fast
        // two-byte path.
        const size_t n = ValidSequenceLength(bytes + i, length - i);
        char32_t code = 0;
        switch (n) {
            case 2:
                code = (char32_t(b0 & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
                break;
            case 3:
                code = (char32_t(b0 & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) |
                       (bytes[i + 2] & 0x3F);
                break;
            case 4:
                code = (char32_t(b0 & 0x07) << 18) | (char32_t(bytes[i + 1] & 0x3F) << 12) |
                       (char32_t(bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F);
                break;
            // For example, a lone byte 0xFF becomes U+DCFF, and 0xC0 0x80 becomes two escapes.
            default:  // not a valid sequence: the byte alone, escaped
                *to++ = static_cast<char16_t>(kEscapeBase + b0);
                ++i;
                continue;
        }
        // U+1F600 becomes the pair D83D DE00. Four bytes give two units and three give one, so the
        // output is never longer than the byte count.
        if (code >= 0x10000) {
            *to++ = QChar::highSurrogate(code);
            *to++ = QChar::lowSurrogate(code);
        } else {
            *to++ = static_cast<char16_t>(code);
        }
        i += n;
    }
    return static_cast<size_t>(to - out);
}

QString DecodeFileName(const char* name, size_t length) {
    if (IsAsciiName(name, length)) {
        return QString::fromLatin1(name, static_cast<qsizetype>(length));
    }
    // This array stays on the stack for names of up to 512 bytes.
    QVarLengthArray<char16_t, 512> units(static_cast<qsizetype>(length));
    const size_t n = DecodeFileNameTo(name, length, units.data());
    return QString(reinterpret_cast<const QChar*>(units.constData()), static_cast<qsizetype>(n));
}

QString DecodeFileName(const QByteArray& name) {
    return DecodeFileName(name.constData(), static_cast<size_t>(name.size()));
}

QByteArray EncodeFileName(const QString& name) {
    if (!HasEscapedBytes(name)) {
        return name.toUtf8();
    }
    QByteArray out;
    out.reserve(name.size() * 3);
    const qsizetype n = name.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        // A correctly decoded pair can hold such a unit: U+10080 is D800 DC80. So a low surrogate
        // right after a high one is text, not an escaped byte.
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode());
        if (IsEscape(c) && !pairedLow) {
            // Flushes the text run before the escape as UTF-8, then emits the raw byte.
            out.append(QStringView(name).mid(runStart, i - runStart).toUtf8());
            out.append(static_cast<char>(c - kEscapeBase));
            runStart = i + 1;
        }
    }
    out.append(QStringView(name).mid(runStart).toUtf8());
    return out;
}

QUrl FileUrl(const QString& path) {
    if (!HasEscapedBytes(path)) {
        return QUrl::fromLocalFile(path);
    }
    const QByteArray scheme = path.startsWith(QLatin1Char('/')) ? "file://" : "file:";
    return QUrl::fromEncoded(scheme + EncodeFileName(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

bool HasEscapedBytes(const QString& name) {
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = name.at(i).unicode();
        if (IsEscape(c) && !(i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode()))) {
            return true;
        }
    }
    return false;
}

}  // namespace tandemo
