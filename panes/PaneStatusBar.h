#pragma once

#include <QLabel>
#include <QList>
#include <QWidget>
#include <array>

namespace tandemo {

// Widths of the stretching panels of a status bar, left to right, that fill
// `available` pixels. `needs` are the widths that show each panel's text
// whole, none under `minimum`. When they fit, the room left over goes to the
// narrowest panels first, so that panels with short texts stay alike; when
// they do not, the widest panels give way first, never under `minimum` (then
// the bar holds more than it shows).
QList<int> StatusPanelWidths(const QList<int>& needs, int available, int minimum);

// A pane's status bar: seven panels addressed 1 to 7. Panel 1 is 1000 twips
// wide; panels 2 to 7 share the rest of the width, each at least 1440 twips
// and, while the bar has room, as wide as its text. A text that cannot show
// whole is cut with an ellipsis and shown whole in the panel's tooltip.
class PaneStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanels = 7;
    explicit PaneStatusBar(QWidget* parent = nullptr);

    // The whole text of a panel, as written (numbers outside 1..7: empty).
    QString Panel(int number) const;
    void SetPanel(int number, const QString& text);  // numbers outside 1..7 do nothing

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LayoutPanels();
    int TextNeed(int index) const;  // pixels that show panel index's text whole
    void ShowText(int index);       // whole, or cut to the label's width

    std::array<QLabel*, kPanels> m_panels{};
    std::array<QString, kPanels> m_texts;
};

}  // namespace tandemo
