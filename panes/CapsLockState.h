#pragma once

#include <QString>
#include <optional>

namespace tandemo {

// Whether Caps Lock is on, where the desktop lets a program read it: under
// X11 the keyboard extension's locked modifiers, read through Qt's own
// connection; elsewhere the keyboard lights under /sys/class/leds. Empty when
// neither answers.
std::optional<bool> ReadCapsLock();

// The Caps Lock lights under `ledsFolder` (entries whose name holds
// "capslock", each with a "brightness" file): on when one of them is lit, off
// when all that answer are dark, empty when none answers.
std::optional<bool> CapsLockFromLeds(const QString& ledsFolder);

}  // namespace tandemo
