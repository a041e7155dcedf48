#pragma once

#include <QByteArray>
#include <QString>

namespace tandemo {

// The order of names in the folder tree: French collation, case-insensitive
// (accents still count after the letters: "e" < "é" < "f").
int CompareNames(const QString& a, const QString& b);
// CompareNames on the names' texts; names that collate equal ("a" and "A") are
// ordered by their bytes, so no two different names compare equal.
int CompareEntryNames(const QByteArray& a, const QByteArray& b);

}  // namespace tandemo
