#include "common/Wildcard.h"

#include "common/FileNames.h"

#include <QList>
#include <cstring>

namespace tandemo {

namespace {

constexpr char32_t kStar = U'*';
constexpr char32_t kOne = U'?';

// Glob match of `tokens` against a name of `length` characters read through
// `at` (already case-folded). A failed literal after a "*" retries one
// character later from that "*": linear in practice, never exponential.
template <typename At>
bool Glob(const std::u32string& tokens, size_t length, At at) {
    const size_t count = tokens.size();
    size_t t = 0;
    size_t n = 0;
    size_t starToken = std::u32string::npos;
    size_t starName = 0;
    while (n < length) {
        if (t < count && tokens[t] == kStar) {
            starToken = t++;
            starName = n;
        } else if (t < count && (tokens[t] == kOne || tokens[t] == at(n))) {
            ++t;
            ++n;
        } else if (starToken != std::u32string::npos) {
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (t < count && tokens[t] == kStar) {
        ++t;
    }
    return t == count;
}

std::u32string Fold(QStringView text) {
    const QList<uint> ucs4 = text.toString().toCaseFolded().toUcs4();
    return std::u32string(ucs4.cbegin(), ucs4.cend());
}

bool AllStars(const std::u32string& tokens) {
    return !tokens.empty() && tokens.find_first_not_of(kStar) == std::u32string::npos;
}

}  // namespace

WildcardPattern::WildcardPattern(const QString& pattern) {
    if (pattern.isEmpty() || pattern.contains(QLatin1Char('/'))) {
        return;
    }
    const std::u32string tokens = Fold(pattern);
    m_alternatives.push_back({tokens, false});
    // The classic enumeration let a final ".*" (or a final lone ".") match
    // an empty extension too: "*.*" lists "README", "*." lists only "README".
    const size_t size = tokens.size();
    if (size >= 2 && tokens[size - 2] == U'.' && tokens[size - 1] == kStar) {
        m_alternatives.push_back({tokens.substr(0, size - 2), true});
    } else if (size >= 2 && tokens[size - 1] == U'.' && tokens[size - 2] != U'.') {
        m_alternatives.push_back({tokens.substr(0, size - 1), true});
    }
    m_nothing = false;
    m_everything = AllStars(tokens) || tokens == U"*.*";
}

bool WildcardPattern::MatchesBytes(const char* name, size_t length) const {
    if (m_nothing || length == 0) {
        return false;
    }
    if (m_everything) {
        return true;
    }
    if (!IsAsciiName(name, length)) {
        // As the name shows: a leading byte order mark is kept, a byte that
        // is no character is one character.
        return Matches(DecodeFileName(name, length));
    }
    const bool hasDot = std::memchr(name, '.', length) != nullptr;
    const auto at = [name](size_t i) -> char32_t {
        const char c = name[i];
        return static_cast<char32_t>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
    };
    for (const Alternative& alternative : m_alternatives) {
        if (alternative.dotless && hasDot) {
            continue;
        }
        if (Glob(alternative.tokens, length, at)) {
            return true;
        }
    }
    return false;
}

bool WildcardPattern::Matches(QStringView name) const {
    if (m_nothing || name.isEmpty()) {
        return false;
    }
    if (m_everything) {
        return true;
    }
    const std::u32string folded = Fold(name);
    const bool hasDot = folded.find(U'.') != std::u32string::npos;
    const auto at = [&folded](size_t i) { return folded[i]; };
    for (const Alternative& alternative : m_alternatives) {
        if (alternative.dotless && hasDot) {
            continue;
        }
        if (Glob(alternative.tokens, folded.size(), at)) {
            return true;
        }
    }
    return false;
}

bool MatchWildcard(const QString& name, const QString& pattern) {
    return WildcardPattern(pattern).Matches(name);
}

}  // namespace tandemo
