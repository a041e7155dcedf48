#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tandemo {

// Lead-ins of the error list's entries (each begins with five spaces).
inline const QString kErrorLeadIn = QStringLiteral("     -> erreur : ");
inline const QString kReplaceJokerLeadIn = QStringLiteral("     -> erreur ReplaceJoker() : ");

// Headings of the error list, one per job.
inline const QString kFindErrorsHeading =
    QStringLiteral("LISTE des ERREURS dans 'Voir les fichiers contenant le texte'");
inline const QString kReplaceErrorsHeading =
    QStringLiteral("LISTE des ERREURS dans 'Remplacer les fichiers contenant le texte'");

// One entry: the file's path, CR LF, the lead-in and the description.
QString ErrorEntry(const QString& path, const QString& leadIn, const QString& description);

// The text of the information window: the heading, CR LF, the date and time
// as MM-dd-yyyy HH:mm:ss, CR LF, CR LF, then each entry followed by CR LF.
QString ErrorListText(const QString& heading, const QDateTime& now, const QStringList& entries);

}  // namespace tandemo
