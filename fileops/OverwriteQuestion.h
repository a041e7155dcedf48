#pragma once

#include <QString>
#include <QtGlobal>

#include "fileops/AttributeQuestion.h"

namespace tandemo {

class IMyMsgBox;

// The overwrite question of one transfer run, followed by the attribute
// question about the file to replace; remembers "Oui pour Tout" and "Non
// pour Tout" from one file to the next.
class OverwriteQuestion {
public:
    enum class Answer { Overwrite, Skip, Cancel };

    explicit OverwriteQuestion(IMyMsgBox& box) : m_box(box) {}

    // Whether the file `sourcePath` (named `name`, of attribute bits
    // `attributes`) replaces the file at `destinationPath`; `verb` is the
    // run's ("Copier", "Déplacer").
    Answer Ask(const QString& name, const QString& verb, const QString& sourcePath,
               const QString& destinationPath, quint32 attributes);

private:
    IMyMsgBox& m_box;
    bool m_overwriteAll = false;
    bool m_skipAll = false;
    AttributeMemory m_memory;
};

}  // namespace tandemo
