#include "fileops/myMsgBox.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tandemo {

myMsgBox::myMsgBox(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("msgBox"));
    labMess = new QLabel(QStringLiteral("labmess"), this);
    labMess->setTextFormat(Qt::PlainText);
    labMess->setWordWrap(false);
    labMess->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labMess->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const std::array<QString, 5> captions = {
        QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Oui pour Tout"),
        QStringLiteral("Non pour Tout"), QStringLiteral("Annuler")};
    auto* buttons = new QHBoxLayout;
    for (int k = 0; k < 5; ++k) {
        cmdResp[k] = new QPushButton(captions[k], this);
        cmdResp[k]->setObjectName(QStringLiteral("cmdResp%1").arg(k));
        // Enter on the focused button clicks it, as Space does.
        cmdResp[k]->setAutoDefault(true);
        buttons->addWidget(cmdResp[k]);
        connect(cmdResp[k], &QPushButton::clicked, this, [this, k] { cmdResp_Click(k); });
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(labMess, 1);
    column->addLayout(buttons);
    // The box takes the size its message and captions need, at each question.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

myMsgBox::~myMsgBox() {
    Abort();
}

int myMsgBox::ShowMyMsgBox(const QString& message, const QString& title,
                           const std::array<QString, 5>& captions) {
    if (m_loop) {
        // One question at a time: the callers never nest them.
        return answerCancel;
    }
    for (int k = 0; k < 5; ++k) {
        if (!captions[k].isEmpty()) {
            cmdResp[k]->setText(captions[k]);
        }
    }
    labMess->setText(message);
    setWindowTitle(title);
    gMsgBoxAnswer = answerPending;
    // Every question starts on its first button, whatever had the focus at
    // the last one, so the same key gives the same answer.
    cmdResp[answerYes]->setFocus(Qt::OtherFocusReason);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    if (gMsgBoxAnswer == answerPending) {
        loop.exec();
    }
    m_loop = nullptr;
    const int answer = gMsgBoxAnswer;
    hide();
    return answer;
}

void myMsgBox::cmdResp_Click(int index) {
    if (gMsgBoxAnswer != answerPending || index < answerYes || index > answerCancel) {
        return;
    }
    gMsgBoxAnswer = index;
    if (m_loop) {
        m_loop->quit();
    }
}

void myMsgBox::Abort() {
    cmdResp_Click(answerCancel);
}

void myMsgBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QPushButton* cancel = cmdResp[answerCancel];
        (cancel->isVisibleTo(this) && cancel->isEnabled() ? cancel : cmdResp[answerNo])->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void myMsgBox::closeEvent(QCloseEvent* event) {
    // Never destroyed: closing hides the box and answers "Annuler".
    event->ignore();
    hide();
    Abort();
}

}  // namespace tandemo
