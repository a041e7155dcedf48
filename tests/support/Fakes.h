#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "common/Clock.h"
#include "common/Launcher.h"
#include "common/Questions.h"
#include "common/Services.h"
#include "common/Yield.h"

namespace tandemo::test {

// Records every message box and answers from a script (then `defaultAnswer`).
class FakeQuestions final : public IQuestions {
public:
    struct Asked {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;
    };
    MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override {
        asked.push_back({text, buttons, icon, title});
        if (onAsk)
            onAsk();
        if (!script.empty()) {
            MsgAnswer a = script.front();
            script.pop_front();
            return a;
        }
        return defaultAnswer;
    }
    std::vector<Asked> asked;
    std::deque<MsgAnswer> script;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    std::function<void()> onAsk;
};

// Records every five-button question and answers from a script (then
// `defaultAnswer`). The question "waits" while `onAsk` runs: an Abort then
// makes it answer answerCancel, as the real box does.
class FakeMyMsgBox final : public IMyMsgBox {
public:
    struct Asked {
        QString message;
        QString title;
    };
    int ShowMyMsgBox(const QString& message, const QString& title,
                     const std::array<QString, 5>& captions) override {
        asked.push_back({message, title});
        m_waiting = true;
        m_abortedWhileWaiting = false;
        if (onAsk)
            onAsk();
        m_waiting = false;
        if (m_abortedWhileWaiting)
            return answerCancel;
        if (!script.empty()) {
            const int a = script.front();
            script.pop_front();
            return a;
        }
        return defaultAnswer;
    }
    void Abort() override {
        ++aborted;
        m_abortedWhileWaiting = m_waiting;
    }
    std::vector<Asked> asked;
    std::deque<int> script;
    int defaultAnswer = answerYes;
    std::function<void()> onAsk;
    int aborted = 0;

private:
    bool m_waiting = false;
    bool m_abortedWhileWaiting = false;
};

// A clock that moves only when told to.
class FakeClock final : public IClock {
public:
    QDate Today() const override { return today; }
    double Seconds() const override { return seconds; }
    QDateTime Now() const override { return QDateTime(today, timeOfDay); }
    QDate today = QDate(2026, 12, 17);
    QTime timeOfDay = QTime(9, 5, 30);
    double seconds = 1000.0;
};

// Counts yields and runs an optional hook at each (to press Stop mid-job, say).
class FakeYield final : public IYield {
public:
    void Yield() override { Force(); }
    void Force() override {
        ++count;
        if (onYield)
            onYield();
    }
    int count = 0;
    std::function<void()> onYield;
};

class RecordingOpener final : public IShellOpener {
public:
    void Open(const QString& path) override { opened << path; }
    QStringList opened;
};

class RecordingLauncher final : public IProcessLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        started.push_back({program, arguments});
        return result;
    }
    struct Start {
        QString program;
        QStringList arguments;
    };
    std::vector<Start> started;
    bool result = true;
};

// All fakes together, wired into a Services value.
struct FakeServices {
    FakeQuestions questions;
    FakeClock clock;
    FakeYield yield;
    RecordingOpener opener;
    RecordingLauncher launcher;
    FakeMyMsgBox myMsgBox;
    Services services() { return Services{questions, clock, yield, opener, launcher, myMsgBox}; }
};

}  // namespace tandemo::test
