#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

namespace tandemo {

// A pane's status bar: seven panels addressed 1 to 7. Panel 1 is 1000 twips
// wide; panels 2 to 7 share the rest of the width, at least 1440 twips each.
class PaneStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanels = 7;
    explicit PaneStatusBar(QWidget* parent = nullptr);

    QString Panel(int number) const;
    void SetPanel(int number, const QString& text);  // numbers outside 1..7 do nothing

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutPanels();
    std::array<QLabel*, kPanels> m_panels{};
};

}  // namespace tandemo
