/*
 * Orders folder-tree names. CompareEntryNames decodes the raw name bytes, compares the texts with
 * CompareNames and breaks ties by bytes.
 */
#include "shelltree/NameOrder.h"
#include "common/FileNames.h"

#include <QFile>

#include "common/Collation.h"

namespace tandemo {

int CompareNames(const QString& a, const QString& b) {
    return CompareFrench(a, b);
}

int CompareEntryNames(const QByteArray& a, const QByteArray& b) {
    const int byText = CompareNames(DecodeFileName(a), DecodeFileName(b));
    if (byText != 0)
        return byText;
    const int byBytes = a.compare(b);
    // The byte comparison is normalised to -1, 0 or 1.
    return byBytes < 0 ? -1 : (byBytes > 0 ? 1 : 0);
}

}  // namespace tandemo
