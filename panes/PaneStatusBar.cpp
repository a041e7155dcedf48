/*
 * Lays out the seven labels of a pane's status bar and keeps their texts readable. Panel 1 keeps a
 * fixed width at the left. LayoutPanels measures the texts of the other six and hands the
 * remaining width to StatusPanelWidths, which uses a binary search to find one common level that
 * panels are raised to or cut down to. LayoutPanels runs at construction, on a changed text, on
 * resize and on a font or style change, since each alters either the room or the measured needs.
 * ShowText then elides any text wider than its label and puts the whole text in the tooltip.
 */
#include "panes/PaneStatusBar.h"

#include <QEvent>
#include <algorithm>
#include <numeric>

#include "common/Twips.h"

namespace tandemo {

namespace {

// Sum of the needs, each raised to `level`.
int RaisedTotal(const QList<int>& needs, int level) {
    int total = 0;
    for (const int need : needs) {
        total += std::max(need, level);
    }
    return total;
}

// Sum of the needs, each cut to `cap`.
int CappedTotal(const QList<int>& needs, int cap) {
    int total = 0;
    for (const int need : needs) {
        total += std::min(need, cap);
    }
    return total;
}

}  // namespace

QList<int> StatusPanelWidths(const QList<int>& needs, int available, int minimum) {
    QList<int> widths;
    widths.reserve(needs.size());
    QList<int> wanted;
    wanted.reserve(needs.size());
    for (const int need : needs) {
        wanted << std::max(need, minimum);
    }
    // With no panel there is no level to search, and returning here also keeps max_element below
    // from reading an empty list.
    if (wanted.isEmpty()) {
        return widths;
    }
    const int total = std::accumulate(wanted.begin(), wanted.end(), 0);
    if (total <= available) {
        // The highest level that every panel under it can be raised to.
        int low = 0, high = available;
        while (low < high) {
            // Rounding mid up lets low = mid always shrink the range; rounding down would loop
            // forever once high is low + 1.
            const int mid = low + (high - low + 1) / 2;
            if (RaisedTotal(wanted, mid) <= available) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        // Example: wanted {60, 80} and available 201. Level 100 uses 200 pixels and level 101
        // would use 202, so low is 100 and spare is 1, giving widths {101, 100}.
        int spare = available - RaisedTotal(wanted, low);
        for (const int need : wanted) {
            int width = std::max(need, low);
            // The few pixels left go one each to the panels at the level.
            if (need <= low && spare > 0) {
                ++width;
                --spare;
            }
            widths << width;
        }
        return widths;
    }
    // Too narrow: cut the widest panels to a common width, never under the
    // minimum.
    const int widest = *std::max_element(wanted.begin(), wanted.end());
    // The search never goes under minimum, so when even the minimum widths overflow, low stays at
    // minimum.
    int low = minimum, high = widest;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (CappedTotal(wanted, mid) <= available) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    // Example: wanted {60, 200, 300} and available 401. Cap 170 uses 400 and cap 171 would use
    // 402, so the widths are {60, 171, 170}. The clamp covers the overflowing case: three panels
    // of minimum 60 in 100 pixels stay at 60 each, 180 pixels in all.
    int spare = std::max(0, available - CappedTotal(wanted, low));
    for (const int need : wanted) {
        int width = std::min(need, low);
        if (need > low && spare > 0) {
            ++width;
            --spare;
        }
        widths << width;
    }
    return widths;
}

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
    return m_texts[number - 1];
}

void PaneStatusBar::SetPanel(int number, const QString& text) {
    // An unchanged text skips the relayout, which measures every stretching panel.
    if (number < 1 || number > kPanels || m_texts[number - 1] == text) {
        return;
    }
    m_texts[number - 1] = text;
    LayoutPanels();
}

void PaneStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanels();
}

void PaneStatusBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Font and style set the font metrics and frame widths that TextNeed and TextFrame measure, so
    // the widths must be worked out again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        LayoutPanels();
    }
}

namespace {

// The room a framed label leaves before its left-aligned text.
int TextIndent(const QLabel* panel) {
    if (panel->indent() >= 0) {
        return panel->indent();
    }
    return panel->frameWidth() > 0 ? panel->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                   : 0;
}

// Pixels of a label's width that its text cannot use.
int TextFrame(const QLabel* panel) {
    // Both frame sides, both contents margins, the indent and the margin on each side. TextNeed
    // adds this to the text's advance, and ShowText subtracts it from the label width, so the two
    // agree on when a text fits.
    const QMargins margins = panel->contentsMargins();
    return 2 * panel->frameWidth() + margins.left() + margins.right() + TextIndent(panel) +
           2 * panel->margin();
}

}  // namespace

int PaneStatusBar::TextNeed(int index) const {
    const QLabel* panel = m_panels[index];
    return panel->fontMetrics().horizontalAdvance(m_texts[index]) + TextFrame(panel);
}

void PaneStatusBar::ShowText(int index) {
    QLabel* panel = m_panels[index];
    const QString& text = m_texts[index];
    if (TextNeed(index) <= panel->width()) {
        panel->setText(text);
        panel->setToolTip(QString());
        return;
    }
    // Clamped so that a label narrower than its own frame elides to nothing rather than to a
    // negative width.
    const int room = std::max(0, panel->width() - TextFrame(panel));
    panel->setText(panel->fontMetrics().elidedText(text, Qt::ElideRight, room));
    panel->setToolTip(text);
}

void PaneStatusBar::LayoutPanels() {
    const int first = TwipsToPx(1000);
    const int minimum = TwipsToPx(1440);
    // Only panels 2 to 7 (indices 1 to 6) are measured and share what is left after the fixed
    // first panel.
    QList<int> needs;
    for (int i = 1; i < kPanels; ++i) {
        needs << TextNeed(i);
    }
    const QList<int> widths = StatusPanelWidths(needs, width() - first, minimum);
    m_panels[0]->setGeometry(0, 0, first, height());
    ShowText(0);
    // Panels are placed edge to edge; when the widths exceed the room, the last ones run past the
    // bar's right edge.
    int left = first;
    for (int i = 1; i < kPanels; ++i) {
        m_panels[i]->setGeometry(left, 0, widths[i - 1], height());
        ShowText(i);
        left += widths[i - 1];
    }
}

}  // namespace tandemo
