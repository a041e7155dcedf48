#pragma once

#include <QHash>
#include <Qt>
#include <optional>

namespace tandemo {

// A key with the modifiers that were held when it went down.
struct KeyChord {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

// The keys held down on a widget, each with the modifiers of its press, so
// that a key acts on its release as the chord the user pressed: a Ctrl let go
// a moment before the C still makes Ctrl+C. A key is known by its hardware
// code when the platform gives one (a layout may give its release another key
// code once Shift is up), otherwise by its key code.
class KeyChords {
public:
    // A key went down (not an auto-repeat).
    void Pressed(quint32 scanCode, int key, Qt::KeyboardModifiers modifiers);
    // A key came up (not an auto-repeat): the chord of its press, which is
    // forgotten. A key whose press was not seen here gives nothing.
    std::optional<KeyChord> Released(quint32 scanCode, int key);
    // Forgets every held key (the widget lost the keyboard).
    void Clear() { m_held.clear(); }

private:
    static qint64 Id(quint32 scanCode, int key);

    QHash<qint64, KeyChord> m_held;
};

}  // namespace tandemo
