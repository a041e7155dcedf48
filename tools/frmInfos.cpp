/*
 * Builds the self-deleting, fixed-layout window that shows an error list in a read-only, unwrapped
 * box.
 */
#include "tools/frmInfos.h"

#include "common/Twips.h"

namespace tandemo {

frmInfos::frmInfos(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tandemo - Infos"));
    resize(TwipsToPx(10800), TwipsToPx(4692));
    RtbInfos = new QPlainTextEdit(this);
    RtbInfos->setReadOnly(true);
    RtbInfos->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box keeps its size when the window is resized.
    PlaceTwips(RtbInfos, 120, 120, 10575, 4455);
}

void frmInfos::SetText(const QString& text) {
    // Text() returns the text as given, CR LF kept; only the shown copy has single LF, so "a\r\nb"
    // shows as two lines.
    m_text = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    RtbInfos->setPlainText(shown);
}

}  // namespace tandemo
