/*
 * Reads the Caps Lock state from the X11 keyboard extension through Qt's own display connection.
 * When that gives no answer, it falls back to the keyboard lights under sysfs.
 */
#include "panes/CapsLockState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#if TANDEMO_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
// Xlib comes last: its macros (None, Bool, Status...) clash with Qt's names.
#include <X11/XKBlib.h>
#endif

namespace tandemo {

namespace {

// Empty when built without X11, when there is no Qt GUI application, when the platform is not X11,
// or when the keyboard state cannot be read.
std::optional<bool> CapsLockFromX11() {
#if TANDEMO_HAVE_X11
    auto* app = qGuiApp;
    if (!app) {
        return std::nullopt;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        return std::nullopt;
    }
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return std::nullopt;
    }
    // Uses the locked modifiers, not the held ones, so a toggled Caps Lock counts as on even after
    // the key is released.
    return (state.locked_mods & LockMask) != 0;
#else
    return std::nullopt;
#endif
}

}  // namespace

std::optional<bool> CapsLockFromLeds(const QString& ledsFolder) {
    const QDir leds(ledsFolder);
    std::optional<bool> answer;
    const QStringList entries = leds.entryList({QStringLiteral("*capslock*")},
                                               QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& entry : entries) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly)) {
            continue;
        }
        bool ok = false;
        // An unreadable or non-numeric file is skipped and leaves the answer unchanged. With "0\n"
        // then "1", the first sets false and the second returns true.
        const int value = brightness.readAll().trimmed().toInt(&ok);
        if (!ok) {
            continue;
        }
        if (value > 0) {
            return true;
        }
        answer = false;
    }
    return answer;
}

std::optional<bool> ReadCapsLock() {
    // Reads the lights only when X11 gives no answer.
    if (const std::optional<bool> x11 = CapsLockFromX11()) {
        return x11;
    }
    return CapsLockFromLeds(QStringLiteral("/sys/class/leds"));
}

}  // namespace tandemo
