#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QTimer;

namespace tandemo {

class IClock;
class PaneStatusBar;

// Panel 1 of a pane's status bar, which no job writes: in the top pane the
// Caps Lock state ("CAPS" while it is on), read again at every key event of
// the program; in the bottom pane today's date, read again every minute so
// that it turns at midnight.
class StatusIndicator : public QObject {
    Q_OBJECT
public:
    enum class Shows { CapsLock, Date };
    using CapsReader = std::function<std::optional<bool>()>;

    StatusIndicator(PaneStatusBar& bar, Shows shows, const IClock& clock, QObject* parent);

    // Where the Caps Lock state comes from (the platform's by default).
    void SetCapsReader(CapsReader reader);
    // Writes panel 1 from the state or the date as it is now.
    void Refresh();
    // The timer that reads the date again; stopped in the top pane.
    QTimer* DateTimer() const { return m_dateTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaneStatusBar& m_bar;
    Shows m_shows;
    const IClock& m_clock;
    CapsReader m_capsReader;
    QTimer* m_dateTimer = nullptr;
};

}  // namespace tandemo
