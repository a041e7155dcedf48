#include "panes/KeyChords.h"

namespace tandemo {

qint64 KeyChords::Id(quint32 scanCode, int key) {
    // Hardware codes and key codes never meet: they live in separate halves.
    return scanCode != 0 ? (qint64(1) << 32) | qint64(scanCode) : qint64(quint32(key));
}

void KeyChords::Pressed(quint32 scanCode, int key, Qt::KeyboardModifiers modifiers) {
    // A press of a key already held means its release went elsewhere: the
    // new press stands.
    m_held.insert(Id(scanCode, key), KeyChord{key, modifiers});
}

std::optional<KeyChord> KeyChords::Released(quint32 scanCode, int key) {
    const auto it = m_held.find(Id(scanCode, key));
    if (it == m_held.end()) {
        return std::nullopt;
    }
    const KeyChord chord = it.value();
    m_held.erase(it);
    return chord;
}

}  // namespace tandemo
