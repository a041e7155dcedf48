/*
 * Builds the accent-free text one UTF-16 unit at a time: each unit is looked up in a fixed switch
 * table and replaced by its plain ASCII spelling, or copied unchanged when the table has no entry
 * for it.
 */
#include "fileops/Accents.h"

namespace tandemo {

namespace {

// The replacement of one character, or nullptr when it is kept.
const char* Replacement(char16_t c) {
    // Only the exact precomposed units listed match, so an "e" followed by a combining accent
    // keeps its combining mark, which is not in the table.
    switch (c) {
        case u'à':
        case u'â':
        case u'ä':
        case u'å':
        case u'á':
            return "a";
        case u'é':
        case u'è':
        case u'ê':
        case u'ë':
            return "e";
        case u'î':
        case u'ï':
        case u'ì':
        case u'í':
            return "i";
        case u'ô':
            return "o";
        case u'ù':
        case u'û':
        case u'ú':
            return "u";
        case u'ç':
            return "c";
        case u'ñ':
            return "n";
        case u'æ':
            return "ae";
        case u'œ':
            return "oe";
        case u'Ç':
            return "C";
        case u'Å':
            return "A";
        case u'É':
        case u'È':
            return "E";
        case u'Æ':
            return "AE";
        case u'Ñ':
            return "N";
        case u'Œ':
            return "OE";
        default:
            return nullptr;
    }
}

}  // namespace

QString RemoveAccents(const QString& text) {
    QString result;
    // This is only a starting capacity: each ligature adds one unit, so "œuf" (3) becomes "oeuf"
    // (4).
    result.reserve(text.size());
    // A character outside the basic plane comes as two surrogate units; neither is in the table,
    // so both are copied as they are.
    for (const QChar c : text) {
        if (const char* plain = Replacement(c.unicode())) {
            result += QLatin1String(plain);
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace tandemo
