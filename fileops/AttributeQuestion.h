#pragma once

#include <QString>
#include <array>

namespace tandemo {

class IMyMsgBox;

// What the caller does with an item after the attribute question.
enum AttributeDecision : int {
    attrProceed = 0,    // go on with the item
    attrSkip = 1,       // leave the item alone
    attrCancelAll = 2,  // stop the whole run
};

// The remembered "pour Tout" answers of one question site, per attribute
// (0 read-only, 1 hidden, 2 system). The caller keeps one per site and run,
// starting with everything false.
struct AttributeMemory {
    std::array<bool, 3> yesToAll{};
    std::array<bool, 3> noToAll{};
};

// Before an item that is read-only, hidden or system is touched, asks whether
// to go on, once per such attribute (read-only first), through the
// five-button box; remembers "Oui pour Tout" and "Non pour Tout" per attribute
// in `memory`. `kind` is "Fichier" or "Dossier", `verb` "Copier", "Déplacer",
// "Supprimer" or "Remplacer"; `attributes` are the item's FileAttribute bits.
AttributeDecision TesterAttribut(IMyMsgBox& box, AttributeMemory& memory, const QString& name,
                                 const QString& kind, const QString& verb, quint32 attributes);

}  // namespace tandemo
