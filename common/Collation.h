#pragma once

#include <QCollator>
#include <QString>

namespace tandemo {

// The program's one order of names and texts: French collation, letter case
// ignored ("b" < "C", "e" < "é" < "f"). The column sort, the comparison of the
// panes and the folder tree all order by it.
const QCollator& FrenchCollator();
int CompareFrench(const QString& a, const QString& b);

}  // namespace tandemo
