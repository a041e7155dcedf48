/*
 * Asks whether a flagged item may be touched, one question per set attribute in the order
 * read-only, hidden, system. The caller's per-site memory is read before each question and written
 * after it, so a "pour Tout" answer settles that attribute for the rest of the run.
 */
#include "fileops/AttributeQuestion.h"

#include "common/FileAttributes.h"
#include "common/Questions.h"

namespace tandemo {

AttributeDecision TesterAttribut(IMyMsgBox& box, AttributeMemory& memory, const QString& name,
                                 const QString& kind, const QString& verb, quint32 attributes) {
    // The index into this array is also the index into the memory's arrays.
    static constexpr quint32 kMasks[3] = {faReadOnly, faHidden, faSystem};
    for (int i = 0; i < 3; ++i) {
        if ((attributes & kMasks[i]) == 0) {
            continue;
        }
        // A remembered "Non pour Tout" skips the item silently, even after an earlier attribute of
        // the same item was accepted.
        if (memory.noToAll[i]) {
            return attrSkip;
        }
        // A remembered "Oui pour Tout" only moves on to the next attribute; an item whose set
        // attributes are all accepted this way proceeds without any box.
        if (memory.yesToAll[i]) {
            continue;
        }
        const QString what =
            i == 0 ? QStringLiteral("en Lecture seule")
                   : QStringLiteral("un ") + kind +
                         (i == 1 ? QStringLiteral(" Caché") : QStringLiteral(" Système"));
        const QString title = verb + QStringLiteral(" des ") + kind + QStringLiteral("s");
        const QString message = QStringLiteral("Le ") + kind + QStringLiteral(" suivant est ") +
                                what + QStringLiteral(" !\n") + name +
                                QStringLiteral("\n\nVoulez-vous ") + verb + QStringLiteral(" ce ") +
                                kind + QStringLiteral(" ?");
        switch (box.ShowMyMsgBox(message, title)) {
            case answerYes:
                break;
            case answerYesToAll:
                memory.yesToAll[i] = true;
                break;
            case answerNoToAll:
                memory.noToAll[i] = true;
                return attrSkip;
            case answerNo:
                return attrSkip;
            // Any answer other than the four handled above stops the whole run.
            default:
                return attrCancelAll;
        }
    }
    return attrProceed;
}

}  // namespace tandemo
