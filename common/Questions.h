#pragma once

#include <QObject>
#include <QString>
#include <array>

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
    // The same question asked over `owner`, a window of the program that
    // must stay in sight while it waits (null: as MsgBox). An answerer
    // without windows asks as MsgBox does.
    virtual MsgAnswer MsgBoxOver(QObject* owner, const QString& text, MsgButtons buttons,
                                 MsgIcon icon, const QString& title) {
        Q_UNUSED(owner);
        return MsgBox(text, buttons, icon, title);
    }
};

// Answers of the program's five-button box `myMsgBox`; the value is the index
// of the button clicked. Closing the box answers answerCancel.
enum MyMsgAnswer : int {
    answerPending = -1,
    answerYes = 0,       // "Oui"
    answerNo = 1,        // "Non"
    answerYesToAll = 2,  // "Oui pour Tout"
    answerNoToAll = 3,   // "Non pour Tout"
    answerCancel = 4,    // "Annuler", or the box closed
};

// The five-button question (`ShowMyMsgBox`): shows `message` titled `title`
// and waits for one of the five answers. A non-empty caption k replaces the
// caption of button k for this call and the later ones.
class IMyMsgBox {
public:
    virtual ~IMyMsgBox() = default;
    virtual int ShowMyMsgBox(const QString& message, const QString& title,
                             const std::array<QString, 5>& captions = {}) = 0;
    // Ends a waiting question as answerCancel (the main window closes);
    // nothing when none waits.
    virtual void Abort() = 0;
};

// The program's name, used as the title of its message boxes.
inline const QString kAppTitle = QStringLiteral("Tandemo");

}  // namespace tandemo
