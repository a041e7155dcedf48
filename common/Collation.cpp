/*
 * Builds, once, the French collator every name comparison shares, letter case ignored, digits
 * compared as characters and punctuation weighed; CompareFrench orders texts with it.
 */
#include "common/Collation.h"

#include <QLocale>

namespace tandemo {

const QCollator& FrenchCollator() {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

int CompareFrench(const QString& a, const QString& b) {
    return FrenchCollator().compare(a, b);
}

}  // namespace tandemo
