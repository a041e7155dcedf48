#include "tools/TextFinder.h"

#include <string.h>
#include <algorithm>

#include "tools/CaseFold.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tandemo {

namespace {

// The next position at or after `from` holding `c`, or `size` when none.
qsizetype NextByte(QByteArrayView hay, char c, qsizetype from) {
    if (from >= hay.size()) {
        return hay.size();
    }
    const void* hit = ::memchr(hay.data() + from, c, static_cast<size_t>(hay.size() - from));
    return hit ? static_cast<const char*>(hit) - hay.data() : hay.size();
}

// The next position at or after `from` holding the ASCII letter `lower` in
// either case, or `size` when none. One pass that stops at the first of
// both: looking for each case on its own would run to the end of the content
// on every call when one of them is missing.
qsizetype NextLetter(QByteArrayView hay, char lower, qsizetype from) {
    const auto* s = reinterpret_cast<const unsigned char*>(hay.data());
    const qsizetype size = hay.size();
    const auto want = static_cast<unsigned char>(lower);
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    // A byte with the 0x20 bit added equals the lower-case letter exactly
    // when it is that letter in either case.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(want));
    for (; size - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, caseBit), wanted)));
        if (hits != 0) {
            return i + __builtin_ctz(hits);
        }
    }
#endif
    for (; i < size; ++i) {
        if ((s[i] | 0x20) == want) {
            return i;
        }
    }
    return size;
}

}  // namespace

qsizetype FindBytes(QByteArrayView hay, QByteArrayView needle, qsizetype from) {
    if (from < 0 || from > hay.size()) {
        return -1;
    }
    if (needle.isEmpty()) {
        return from;
    }
    if (needle.size() > hay.size() - from) {
        return -1;
    }
    const void* hit = ::memmem(hay.data() + from, static_cast<size_t>(hay.size() - from),
                               needle.data(), static_cast<size_t>(needle.size()));
    return hit ? static_cast<const char*>(hit) - hay.data() : -1;
}

QByteArrayView SearchedContent::Folded() const {
    if (!m_foldedReady) {
        m_folded = FoldCase(m_content.toByteArray());
        m_foldedReady = true;
    }
    return m_folded;
}

TextFinder::TextFinder(const QByteArray& text, bool ignoreCase)
    : m_text(ignoreCase ? FoldCase(text) : text), m_ignoreCase(ignoreCase) {
    if (ignoreCase && !m_text.isEmpty() && static_cast<unsigned char>(m_text[0]) < 0x80) {
        // Only an ASCII byte folds to an ASCII byte: an occurrence begins
        // with the first character in either case.
        m_asciiAnchor = true;
        m_anchorLower = m_text[0];
        m_anchorUpper = m_anchorLower >= 'a' && m_anchorLower <= 'z'
                            ? static_cast<char>(m_anchorLower - ('a' - 'A'))
                            : m_anchorLower;
    }
}

bool TextFinder::MatchesAt(QByteArrayView content, qsizetype at) const {
    const qsizetype length = m_text.size();
    if (content.size() - at < length) {
        return false;
    }
    // ASCII characters compare directly: an ASCII byte of the text only
    // matches an ASCII byte of the content, in either case.
    const auto* text = reinterpret_cast<const unsigned char*>(m_text.constData());
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data() + at);
    qsizetype j = 0;
    for (; j < length && text[j] < 0x80; ++j) {
        unsigned char c = bytes[j];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        }
        if (c != text[j]) {
            return false;
        }
    }
    if (j == length) {
        return true;
    }
    // The rest is folded from there (an ASCII byte came before, so a
    // character begins there). The text's last character may stand on a
    // longer one of the content: up to three more bytes are folded with it.
    const qsizetype rest = length - j;
    const qsizetype window = std::min<qsizetype>(rest + 3, content.size() - at - j);
    char small[128];
    QByteArray large;
    char* buffer = small;
    if (window > qsizetype(sizeof small)) {
        large.resize(window);
        buffer = large.data();
    }
    memcpy(buffer, bytes + j, static_cast<size_t>(window));
    FoldCaseInPlace(buffer, window);
    return memcmp(buffer, text + j, static_cast<size_t>(rest)) == 0;
}

qsizetype TextFinder::Find(const SearchedContent& content, qsizetype from) const {
    if (!m_ignoreCase || m_text.isEmpty()) {
        return FindBytes(content.Bytes(), m_text, from);
    }
    if (!m_asciiAnchor) {
        return FindBytes(content.Folded(), m_text, from);
    }
    const QByteArrayView hay = content.Bytes();
    if (from < 0 || from > hay.size()) {
        return -1;
    }
    const bool letter = m_anchorUpper != m_anchorLower;
    for (qsizetype at = from;; ++at) {
        at = letter ? NextLetter(hay, m_anchorLower, at) : NextByte(hay, m_anchorLower, at);
        if (at >= hay.size() || hay.size() - at < m_text.size()) {
            return -1;
        }
        if (MatchesAt(hay, at)) {
            return at;
        }
    }
}

}  // namespace tandemo
