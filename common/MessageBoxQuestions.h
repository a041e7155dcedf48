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

private:
    QWidget* m_owner;
};

}  // namespace tandemo
