#include "panes/SortCollation.h"

#include "common/Collation.h"
#include "common/CollationKey.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tandemo {

namespace {

// First-level collation weights of the characters below U+0180 that the ordering
// can rank without the collator: the printable ASCII characters, ranked by the
// collator itself (upper and lower case share a rank), the accented letters,
// which weigh as their base letter, and the ligatures that weigh as two letters
// (œ as "oe"). Each entry holds one or two ranks (second one in the high byte);
// 0 for a character that needs the full collation.
constexpr char16_t kRankedLimit = 0x180;

const std::array<quint16, kRankedLimit>& PrimaryRanks() {
    static const std::array<quint16, kRankedLimit> ranks = [] {
        std::array<quint16, kRankedLimit> table{};
        const QCollator& collator = FrenchCollator();
        const auto text = [](char16_t c) { return QString(QChar(c)); };
        std::vector<char16_t> chars;
        for (char16_t c = 0x20; c < 0x7F; ++c) {
            if (collator.compare(text(c), QString()) != 0) {  // not ignorable
                chars.push_back(c);
            }
        }
        std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) {
            return collator.compare(text(a), text(b)) < 0;
        });
        quint16 rank = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (i == 0 || collator.compare(text(chars[i - 1]), text(chars[i])) != 0) {
                ++rank;
            }
            table[chars[i]] = rank;
        }
        // Ligatures that weigh as two letters.
        static const QString kLigatures = QStringLiteral("ŒoeœoeÆaeæaeßss");
        for (char16_t c = 0xC0; c < kRankedLimit; ++c) {
            const QChar ch(c);
            QString like;  // the ASCII letters it should weigh as
            if (const qsizetype at = kLigatures.indexOf(ch); at >= 0 && at % 3 == 0) {
                like = kLigatures.mid(at + 1, 2);
            } else if (ch.decompositionTag() == QChar::Canonical &&
                       ch.decomposition().at(0).unicode() < 0x80) {
                like = ch.decomposition().left(1);
            }
            if (like.isEmpty() || table[like.at(0).unicode()] == 0 ||
                (like.size() > 1 && table[like.at(1).unicode()] == 0)) {
                continue;
            }
            // Kept only when the collator agrees: the digits after it would
            // decide if, and only if, the first level is the same.
            if (collator.compare(text(c) + u'1', like + u'0') > 0 &&
                collator.compare(text(c) + u'0', like + u'1') < 0) {
                table[c] = table[like.at(0).unicode()];
                if (like.size() > 1) {
                    table[c] |= table[like.at(1).unicode()] << 8;
                }
            }
        }
        return table;
    }();
    return ranks;
}

// Reads the first-level ranks of a text one by one: a rank (1 to 255), 0 at the
// end of the text, -1 at a character that has no rank here.
class RankReader {
public:
    explicit RankReader(const QString& text) : m_text(text) {}
    int Next() {
        if (m_pending != 0) {
            return std::exchange(m_pending, 0);
        }
        if (m_at >= m_text.size()) {
            return 0;
        }
        const char16_t c = m_text.at(m_at++).unicode();
        const quint16 ranks = c < kRankedLimit ? PrimaryRanks()[c] : 0;
        if (ranks == 0) {
            return -1;
        }
        m_pending = ranks >> 8;
        return ranks & 0xFF;
    }

private:
    const QString& m_text;
    qsizetype m_at = 0;
    int m_pending = 0;
};

}  // namespace

CollationPrefix CollationPrefix::Of(const QString& text) {
    CollationPrefix item;
    RankReader reader(text);
    for (int n = 0; n < 16; ++n) {
        const int rank = reader.Next();
        if (rank <= 0) {
            item.valid = rank == 0 ? 16 : n;
            break;
        }
        (n < 8 ? item.hi : item.lo) |= quint64(rank) << (8 * (7 - n % 8));
    }
    return item;
}

int ComparePrefixes(const CollationPrefix& a, const CollationPrefix& b) {
    int at;
    bool less;
    if (a.hi != b.hi) {
        at = __builtin_clzll(a.hi ^ b.hi) / 8;
        less = a.hi < b.hi;
    } else if (a.lo != b.lo) {
        at = 8 + __builtin_clzll(a.lo ^ b.lo) / 8;
        less = a.lo < b.lo;
    } else {
        return 0;
    }
    if (at >= a.valid || at >= b.valid) {
        return 0;
    }
    return less ? -1 : 1;
}

void CollatedTexts::Reserve(size_t count) {
    m_texts.reserve(count);
    m_prefixes.reserve(count);
    m_keys.reserve(count);
}

void CollatedTexts::Append(const QString& text) {
    m_texts.push_back(text);
    m_prefixes.push_back(CollationPrefix::Of(text));
    m_keys.emplace_back();
}

const CollatedTexts::Key& CollatedTexts::KeyOf(size_t i) {
    Key& key = m_keys[i];
    if (!key.made) {
        key.made = true;
        key.offset = m_keyBytes.size();
        key.length = static_cast<quint32>(AppendFrenchSortKey(m_texts[i], m_keyBytes));
        key.head = KeyHead(m_keyBytes.data() + key.offset, key.length);
    }
    return key;
}

namespace {

// Two collation keys compared as bytes: -1, 0 or 1.
int CompareKeys(CollatedTexts& a, size_t i, CollatedTexts& b, size_t j) {
    const CollatedTexts::Key ka = a.KeyOf(i);  // copies: making the other may move the block
    const CollatedTexts::Key kb = b.KeyOf(j);
    if (ka.length == 0 || kb.length == 0) {
        const int byCollator = CompareFrench(a.Text(i), b.Text(j));
        return byCollator < 0 ? -1 : (byCollator > 0 ? 1 : 0);
    }
    return CompareKeyBytes(ka.head, a.KeyBytes(ka), ka.length, kb.head, b.KeyBytes(kb), kb.length);
}

}  // namespace

int CompareCollated(CollatedTexts& a, size_t i, CollatedTexts& b, size_t j) {
    const CollationPrefix& pa = a.Prefix(i);
    const CollationPrefix& pb = b.Prefix(j);
    if (const int byPrefix = ComparePrefixes(pa, pb); byPrefix != 0) {
        return byPrefix;
    }
    const QString& ta = a.Text(i);
    const QString& tb = b.Text(j);
    if (pa.valid == 16 && pb.valid == 16) {
        if (const int byRanks = CompareFirstLevel(ta, tb); byRanks != 0) {
            return byRanks;
        }
    }
    if (ta == tb) {
        return 0;  // the same text: no key needed
    }
    return CompareKeys(a, i, b, j);
}

int CompareFirstLevel(const QString& a, const QString& b) {
    RankReader ra(a);
    RankReader rb(b);
    for (;;) {
        const int x = ra.Next();
        const int y = rb.Next();
        if (x < 0 || y < 0 || (x == 0 && y == 0)) {
            return 0;
        }
        if (x != y) {
            return x < y ? -1 : 1;  // an ended text comes first
        }
    }
}

}  // namespace tandemo
