/*
 * Asks whether each file of a transfer run replaces the existing one, then runs the attribute
 * question about the file to be replaced. After "Non pour Tout" every later file is skipped
 * without any question. After "Oui pour Tout" the message is no longer shown, but the attribute
 * question is still asked for each file, and `m_memory` carries its answers from one file to the
 * next.
 */
#include "fileops/OverwriteQuestion.h"

#include "common/DateText.h"
#include "common/FileSystem.h"
#include "common/Questions.h"
#include "common/TextFormat.h"

namespace tandemo {

OverwriteQuestion::Answer OverwriteQuestion::Ask(const QString& name, const QString& verb,
                                                 const QString& sourcePath,
                                                 const QString& destinationPath,
                                                 quint32 attributes) {
    if (m_skipAll) {
        return Answer::Skip;
    }
    // Even after "Oui pour Tout", control still reaches the attribute question below, so a
    // protected file can still be skipped or can cancel the run.
    if (!m_overwriteAll) {
        // The existing file's size and date come first, then those of the file replacing it.
        const QString message = QStringLiteral("Voulez-vous remplacer le fichier\n") + name +
                                QLatin1Char('\n') + FormatSize(FileLength(destinationPath)) +
                                QStringLiteral(" Modifié le ") + ModifiedDateText(destinationPath) +
                                QStringLiteral("\n\npar celui ci-dessous ?\n") +
                                FormatSize(FileLength(sourcePath)) +
                                QStringLiteral(" Modifié le ") + ModifiedDateText(sourcePath);
        switch (
            m_box.ShowMyMsgBox(message, QStringLiteral("Confirmer l'écrasement d'un fichier"))) {
            case answerYes:
                break;
            case answerYesToAll:
                m_overwriteAll = true;
                break;
            case answerNo:
                return Answer::Skip;
            case answerNoToAll:
                m_skipAll = true;
                return Answer::Skip;
            // Any answer other than the four above cancels the whole run.
            default:
                return Answer::Cancel;
        }
    }
    switch (TesterAttribut(m_box, m_memory, name, QStringLiteral("Fichier"), verb, attributes)) {
        case attrProceed:
            return Answer::Overwrite;
        case attrCancelAll:
            return Answer::Cancel;
        // Skip and any unknown answer both leave the file in place.
        case attrSkip:
        default:
            return Answer::Skip;
    }
}

}  // namespace tandemo
