#include "panes/PaneStatusBar.h"

#include <algorithm>

#include "panes/Twips.h"

namespace tandemo {

PaneStatusBar::PaneStatusBar(QWidget* parent) : QWidget(parent) {
    for (auto& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setContentsMargins(2, 0, 2, 0);
    }
    LayoutPanels();
}

QString PaneStatusBar::Panel(int number) const {
    if (number < 1 || number > kPanels) {
        return {};
    }
    return m_panels[number - 1]->text();
}

void PaneStatusBar::SetPanel(int number, const QString& text) {
    if (number < 1 || number > kPanels) {
        return;
    }
    m_panels[number - 1]->setText(text);
}

void PaneStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanels();
}

void PaneStatusBar::LayoutPanels() {
    const int first = TwipsToPx(1000);
    const int minimum = TwipsToPx(1440);
    const int others = kPanels - 1;
    const int share = std::max(minimum, (width() - first) / others);
    m_panels[0]->setGeometry(0, 0, first, height());
    for (int i = 1; i < kPanels; ++i) {
        m_panels[i]->setGeometry(first + (i - 1) * share, 0, share, height());
    }
}

}  // namespace tandemo
