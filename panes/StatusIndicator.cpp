/*
 * Keeps panel 1 of a PaneStatusBar showing either today's date in the locale's short format or
 * "CAPS" while caps lock is on. Date mode polls the clock once a minute. Caps mode refreshes on
 * every key press and release in the program through an application-wide event filter. Each
 * Refresh goes through SetPanel, which ignores an unchanged text, so the frequent refreshes cost a
 * relayout only when the text changes.
 */
#include "panes/StatusIndicator.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLocale>
#include <QTimer>

#include "common/Clock.h"
#include "panes/CapsLockState.h"
#include "panes/PaneStatusBar.h"

namespace tandemo {

namespace {

constexpr int kDateCheckMs = 60 * 1000;

}  // namespace

StatusIndicator::StatusIndicator(PaneStatusBar& bar, Shows shows, const IClock& clock,
                                 QObject* parent)
    : QObject(parent), m_bar(bar), m_shows(shows), m_clock(clock), m_capsReader(&ReadCapsLock) {
    m_dateTimer = new QTimer(this);
    m_dateTimer->setInterval(kDateCheckMs);
    // The timer is created in both modes but only runs for the date.
    if (m_shows == Shows::Date) {
        connect(m_dateTimer, &QTimer::timeout, this, &StatusIndicator::Refresh);
        m_dateTimer->start();
    } else if (QCoreApplication* app = QCoreApplication::instance()) {
        // Every key of the program, whichever window has it.
        app->installEventFilter(this);
    }
    Refresh();
}

void StatusIndicator::SetCapsReader(CapsReader reader) {
    m_capsReader = std::move(reader);
    Refresh();
}

void StatusIndicator::Refresh() {
    if (m_shows == Shows::Date) {
        const QDate today = m_clock.Today();
        m_bar.SetPanel(1, QLocale().toString(today, QLocale::ShortFormat));
        return;
    }
    // An empty reader, or one that returns no answer, leaves the panel blank.
    const std::optional<bool> on = m_capsReader ? m_capsReader() : std::nullopt;
    m_bar.SetPanel(1, on.value_or(false) ? QStringLiteral("CAPS") : QString());
}

bool StatusIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        Refresh();
    }
    // The base filter returns false, so every key still goes on to its own target.
    return QObject::eventFilter(watched, event);
}

}  // namespace tandemo
