#pragma once

// The answers of a benchmark's runs: no message box ever waits for a user.

#include <QString>

#include <array>

#include "common/Questions.h"

namespace tandemo::bench {

// Answers "Non" to every message.
class SilentQuestions final : public IQuestions {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        return MsgAnswer::No;
    }
};

// Answers "Oui" to every question of the program's own message box.
class AlwaysYes final : public IMyMsgBox {
public:
    int ShowMyMsgBox(const QString&, const QString&, const std::array<QString, 5>&) override {
        return answerYes;
    }
    void Abort() override {}
};

}  // namespace tandemo::bench
