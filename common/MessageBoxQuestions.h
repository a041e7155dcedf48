#pragma once

#include "common/Questions.h"

class QWidget;

namespace tandemo {

// The questions answered by the user through modal message boxes.
class MessageBoxQuestions final : public IQuestions {
public:
    explicit MessageBoxQuestions(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    // Over `owner` when it is a window, else over the usual owner.
    MsgAnswer MsgBoxOver(QObject* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;

private:
    static MsgAnswer Ask(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title);

    QWidget* m_owner;
};

}  // namespace tandemo
