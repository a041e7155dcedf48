#pragma once

// The transfer engine as the benchmarks run it: every question answered
// "Oui", the windows reduced to nothing while the progress counters, the
// clock and the event-loop yield stay live.

#include <QString>
#include <QStringList>

#include "common/Clock.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "fileops/PasteList.h"
#include "fileops/TransferEngine.h"
#include "fileops/TransferHost.h"
#include "fileops/TransferProgress.h"

namespace tandemo::bench {

class YesQuestions final : public IQuestions, public IMyMsgBox {
public:
    MsgAnswer MsgBox(const QString&, MsgButtons, MsgIcon, const QString&) override {
        ++asked;
        return MsgAnswer::Yes;
    }
    int ShowMyMsgBox(const QString&, const QString&, const std::array<QString, 5>&) override {
        ++asked;
        return answerYes;
    }
    void Abort() override {}
    int asked = 0;  // questions and messages shown: none in a run that goes well
};

class NoWindows final : public ITransferHost {
public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetFileLabel(const QString&) override {}
    void SetFileBar(int, bool) override {}
    bool CopyFullPath() const override { return true; }
    void PasteDisabled() override {}
    QString PaneFolder(int) const override { return {}; }
    void RelistPane(int) override {}
    bool StopRequested() const override { return false; }
    void ClearStopRequest() override {}
};

// Pastes `entries` of `source` into `destination` as "Coller" does after
// "Copier", "Couper" or "Supprimer". The engine's end text ("Fichiers
// Copiés en ..."), or a text naming the questions asked, which a run
// without faults never asks.
inline QString Paste(PasteAction action, const QString& source, const QStringList& entries,
                     const QString& destination) {
    static SystemClock clock;
    static EventLoopYield yield;
    static NoWindows host;
    YesQuestions questions;
    PasteList list;
    TransferProgress progress;
    list.Start(action, source);
    list.Append(entries);
    const QString result = CollerLesFichiers(
        destination, TransferContext{list, progress, host, questions, questions, clock, yield});
    return questions.asked == 0 ? result
                                : QStringLiteral("%1 questions asked").arg(questions.asked);
}

// Whether the end text of a paste says that it went through.
inline bool PasteDone(const QString& result) {
    return result.startsWith(QStringLiteral("Fichiers "));
}

}  // namespace tandemo::bench
