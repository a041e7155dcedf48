#pragma once
// Generated file names for the benchmarks, deterministic.
//   NameGenerator: Latin names (accents, mixed case, digits, spaces), for the
//   tools, whose checks need names that change case in ASCII letters only.
//   MixedNames: names as users have them, for the listing and the sort.
#include <QString>
#include <QStringList>
#include <iterator>

namespace tandemo::bench {

class NameGenerator {
public:
    QString Next() {
        static const char16_t* const kWords[] = {
            u"rapport", u"Été",    u"photo",  u"ÉCOLE",   u"café",    u"Noël",
            u"facture", u"Zoé",    u"résumé", u"IMG_",    u"données", u"Œuvre",
            u"budget",  u"Àfaire", u"lettre", u"CV",      u"über",    u"Ça-va",
            u"notes",   u"Crème",  u"projet", u"Mémoire", u"scan",    u"élève"};
        static const char16_t* const kExtensions[] = {u".txt", u".PDF", u".jpg",
                                                      u".odt", u"",     u".tar.gz"};
        QString name = QString::fromUtf16(kWords[Random() % std::size(kWords)]);
        name += QLatin1Char(Random() % 2 ? ' ' : '_');
        name += QString::fromUtf16(kWords[Random() % std::size(kWords)]);
        name += QString::number(Random() % 1000000);
        name += QString::fromUtf16(kExtensions[Random() % std::size(kExtensions)]);
        return name;
    }
    quint64 Random() {
        m_seed ^= m_seed << 13;
        m_seed ^= m_seed >> 7;
        m_seed ^= m_seed << 17;
        return m_seed;
    }

private:
    quint64 m_seed = 0x2545F4914F6CDD1DULL;
};

// Names that mix what users' folders hold: words of French (accents,
// ligatures), Greek, Cyrillic or Chinese syllables, several scripts in one name
// now and then; each word in lower, upper or title case; words joined by a
// space, "_" or "-"; short names of one syllable and long ones of a dozen
// words; a number in some; extensions in either case, and none in some. No
// name begins with "." (the listing would skip it) or holds "/".
class MixedNames {
public:
    explicit MixedNames(quint64 seed = 0x9E3779B97F4A7C15ULL) : m_seed(seed) {}

    quint64 Random() {
        m_seed ^= m_seed << 13;
        m_seed ^= m_seed >> 7;
        m_seed ^= m_seed << 17;
        return m_seed;
    }

    // A word of 1 to 4 syllables of one script, in one of three cases.
    QString Word() {
        static const char16_t* const kLatin[] = {
            u"ra", u"pé", u"to", u"è",  u"ci", u"ça", u"ve",  u"lu", u"mo", u"œu", u"ni",
            u"dé", u"ga", u"ü",  u"fa", u"zo", u"ê",  u"bri", u"st", u"à",  u"ï",  u"ph",
            u"no", u"ël", u"ré", u"su", u"mé", u"cr", u"ôt",  u"ai", u"qu", u"x",  u"ñ"};
        static const char16_t* const kGreek[] = {u"αλ", u"φα", u"βη", u"τα", u"γά", u"μμ",
                                                 u"δέ", u"λτ", u"ωμ", u"έγ", u"κό", u"σμ",
                                                 u"ψυ", u"χή", u"ής", u"ού", u"ρί", u"ζω"};
        static const char16_t* const kCyrillic[] = {u"пр", u"ив", u"ет", u"мо", u"ск", u"ва",
                                                    u"ён", u"жи", u"щу", u"ка", u"бы", u"эт",
                                                    u"до", u"ку", u"ме", u"нт", u"фа", u"йл"};
        static const char16_t* const kChinese[] = {u"文", u"件", u"报", u"告", u"照", u"片",
                                                   u"数", u"据", u"项", u"目", u"书", u"信",
                                                   u"图", u"表", u"会", u"议", u"记", u"录"};
        const auto pick = [this](const auto& table) {
            return QString::fromUtf16(table[Random() % std::size(table)]);
        };
        const int script = int(Random() % 8);  // half Latin, the rest shared
        const int syllables = 1 + int(Random() % 4);
        QString word;
        for (int i = 0; i < syllables; ++i) {
            switch (script) {
                case 4:
                case 5:
                    word += script == 4 ? pick(kGreek) : pick(kCyrillic);
                    break;
                case 6:
                    word += pick(kChinese);
                    break;
                case 7:
                    word += pick(kCyrillic);
                    break;
                default:
                    word += pick(kLatin);
                    break;
            }
        }
        const quint64 letterCase = Random() % 6;
        if (letterCase == 0) {
            word = word.toUpper();
        } else if (letterCase <= 2) {
            word[0] = word[0].toUpper();
        }
        return word;
    }

    // A name without its extension: one to twelve words.
    QString Stem() {
        const quint64 shape = Random() % 20;
        const int words = shape < 5    ? 1
                          : shape < 12 ? 2
                          : shape < 17 ? 3 + int(Random() % 2)
                                       : 5 + int(Random() % 8);
        static const char16_t kJoins[] = {u' ', u' ', u'_', u'-'};
        QString stem;
        for (int i = 0; i < words; ++i) {
            if (i > 0) {
                stem += QChar(kJoins[Random() % std::size(kJoins)]);
            }
            stem += Word();
        }
        if (Random() % 3 == 0) {
            stem += QLatin1Char(Random() % 2 ? ' ' : '_');
            stem += QString::number(Random() % 100000);
        }
        return stem;
    }

    QString Extension() {
        static const char16_t* const kExtensions[] = {u".txt",  u".jpg", u".txt", u".pdf",
                                                      u".TXT",  u".odt", u".PNG", u".tar.gz",
                                                      u".docx", u""};
        return QString::fromUtf16(kExtensions[Random() % std::size(kExtensions)]);
    }

    QString Next() { return Stem() + Extension(); }

private:
    quint64 m_seed;
};

}  // namespace tandemo::bench
