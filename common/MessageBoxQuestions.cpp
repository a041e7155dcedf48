/*
 * Puts the engines' yes/no/cancel questions to the user in a modal QMessageBox and turns the
 * button clicked back into an MsgAnswer. MsgBox asks over the owner window held by the object,
 * while MsgBoxOver asks over a caller's window when that is a widget; both end in Ask. Ask builds
 * the box with its own captions, runs it, and maps the click to an answer. When no captioned
 * button was clicked, it falls back to Cancel, then No, then Ok, which gives the answers that
 * IQuestions promises for a closed box.
 */
#include "common/MessageBoxQuestions.h"

#include <QMessageBox>
#include <QPushButton>

namespace tandemo {

namespace {

// MsgIcon::None, and any value outside the listed cases, leaves the switch and gives NoIcon.
// Exclamation maps to Qt's Warning icon.
QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

// m_owner may be null, and then the box has no parent window.
MsgAnswer MessageBoxQuestions::MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                      const QString& title) {
    return Ask(m_owner, text, buttons, icon, title);
}

// qobject_cast yields null both for a null owner and for a QObject that is not a widget, so both
// cases fall back to m_owner.
MsgAnswer MessageBoxQuestions::MsgBoxOver(QObject* owner, const QString& text, MsgButtons buttons,
                                          MsgIcon icon, const QString& title) {
    auto* window = qobject_cast<QWidget*>(owner);
    return Ask(window ? window : m_owner, text, buttons, icon, title);
}

MsgAnswer MessageBoxQuestions::Ask(QWidget* owner, const QString& text, MsgButtons buttons,
                                   MsgIcon icon, const QString& title) {
    // NoButton keeps Qt's standard buttons out, so only the captioned buttons added below appear.
    QMessageBox box(ToQtIcon(icon), title, text, QMessageBox::NoButton, owner);
    // French captions whatever Qt's own translation says.
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    switch (buttons) {
        case MsgButtons::Ok:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case MsgButtons::OkCancel:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
        case MsgButtons::YesNo:
            yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
            break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The `clicked &&` test matters: with no click, `clicked` is null, and so are the unused
    // button pointers, so a bare comparison would match a missing button and answer wrongly.
    if (clicked && clicked == yes)
        return MsgAnswer::Yes;
    if (clicked && clicked == no)
        return MsgAnswer::No;
    if (clicked && clicked == ok)
        return MsgAnswer::Ok;
    // The box was left without a captioned click, so this answers by the buttons offered. For
    // example, YesNo has no cancel but has no, so it answers No, and Ok alone falls through to Ok.
    if (cancel)
        return MsgAnswer::Cancel;
    if (no)
        return MsgAnswer::No;
    return MsgAnswer::Ok;
}

}  // namespace tandemo
