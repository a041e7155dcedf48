#pragma once

#include <QString>

namespace tandemo {

// The questions and messages that engines put to the user. Engines never show a
// window themselves: they go through this seam, which the program answers with
// message boxes and the tests with scripted answers.
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class IQuestions {
public:
    virtual ~IQuestions() = default;
    // Shows `text` titled `title` and waits for the answer. Closing the box
    // answers Cancel (or No where there is no Cancel button, Ok for Ok alone).
    virtual MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) = 0;
};

// The program's name, used as the title of its message boxes.
inline const QString kAppTitle = QStringLiteral("Tandemo");

}  // namespace tandemo
