#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <vector>

namespace tandemo {

// A file-name pattern, compiled once and matched against many names.
// "*" matches any run of characters, "?" exactly one; letter case is ignored.
// As the classic enumeration did, a pattern ending in ".*" (so "*.*") also
// matches names without a dot, and one ending in a single "." matches names
// without a dot ("*." lists the names that have no extension). An empty
// pattern and a pattern holding "/" match nothing: a pattern names entries of
// one folder, never of another.
class WildcardPattern {
public:
    WildcardPattern() = default;
    explicit WildcardPattern(const QString& pattern);

    // `name` as raw file-name bytes (UTF-8). ASCII names are matched on the
    // bytes without any allocation; other names are decoded first, as their
    // rows show them (DecodeFileName).
    bool MatchesBytes(const char* name, size_t length) const;
    bool Matches(QStringView name) const;
    // True when the pattern can match no name at all.
    bool MatchesNothing() const { return m_nothing; }

private:
    struct Alternative {
        std::u32string tokens;  // case-folded code points; '*' and '?' are wildcards
        bool dotless = false;   // only names without a "." may match
    };
    std::vector<Alternative> m_alternatives;
    bool m_nothing = true;
    bool m_everything = false;  // "*", "*.*": every name matches
};

// One-off match of `name` against `pattern` (see WildcardPattern).
bool MatchWildcard(const QString& name, const QString& pattern);

}  // namespace tandemo
