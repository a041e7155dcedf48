#pragma once

#include <QStringList>

namespace tandemo::test {

// The top grid menu's entries of the find and of the replace, from the menu's
// first level down.
inline const QStringList kFindEntry = {QStringLiteral("Items Cochés"),
                                       QStringLiteral("Chercher/ remplacer dans les fichiers"),
                                       QStringLiteral("Voir Fichiers (recherche)")};
inline const QStringList kReplaceEntry = {QStringLiteral("Items Cochés"),
                                          QStringLiteral("Chercher/ remplacer dans les fichiers"),
                                          QStringLiteral("Remplacer dans les fichiers")};

}  // namespace tandemo::test
