#pragma once
// Generated file names for the benchmarks of the tools: mixed case, accents,
// digits, spaces; deterministic.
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

}  // namespace tandemo::bench
