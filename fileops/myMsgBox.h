#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "common/Questions.h"

class QEventLoop;

namespace tandemo {

// The program's five-button question box: a message, a title and the buttons
// "Oui", "Non", "Oui pour Tout", "Non pour Tout" and "Annuler", whose index is
// the answer. Modeless and without owner: while it waits in its own event loop
// the progress window and the panes keep working. Hidden after each answer,
// never destroyed, so a caption set by one call stays for the later ones.
// Each question starts with the focus on "Oui"; Enter answers with the
// focused button and Escape answers "Annuler" (or "Non" when "Annuler" is not
// shown), as Space and the close button already do.
class myMsgBox : public QWidget, public IMyMsgBox {
    Q_OBJECT
public:
    explicit myMsgBox(QWidget* parent = nullptr);
    ~myMsgBox() override;

    // Shows the box and waits for a button (closing the box answers
    // answerCancel). A non-empty caption k replaces button k's caption. A
    // call made while another one waits answers answerCancel at once.
    int ShowMyMsgBox(const QString& message, const QString& title,
                     const std::array<QString, 5>& captions = {}) override;

    // Ends a waiting question as "Annuler" (the main window closes).
    void Abort() override;
    bool Waiting() const { return gMsgBoxAnswer == answerPending; }

    // A button clicked: its index is the answer.
    void cmdResp_Click(int index);

    QLabel* labMess = nullptr;
    std::array<QPushButton*, 5> cmdResp{};
    int gMsgBoxAnswer = answerNo;  // answerPending only while a question waits

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QEventLoop* m_loop = nullptr;
};

}  // namespace tandemo
