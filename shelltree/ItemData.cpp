/*
 * Builds and reads single item identifiers laid out as size, kind byte and name bytes, and checks
 * names meant as single directory entries.
 */
#include "shelltree/ItemData.h"

#include <cstring>

namespace tandemo {

Pidl MakeItemID(ItemKind kind, const QByteArray& name) {
    if (name.size() > kMaxItemName)
        return nullptr;
    // cb counts its two size bytes, the kind byte and the name, so a 5-byte name gives 8. Two more
    // bytes hold the zero terminator.
    const int cb = 3 + static_cast<int>(name.size());
    Pidl p = AllocShellMemory(cb + 2);
    if (!p)
        return nullptr;
    // Stored low byte first, which matches how ReadWord reads it.
    p[0] = static_cast<std::uint8_t>(cb & 0xFF);
    p[1] = static_cast<std::uint8_t>(cb >> 8);
    p[2] = static_cast<std::uint8_t>(kind);
    if (!name.isEmpty())
        std::memcpy(p + 3, name.constData(), static_cast<size_t>(name.size()));
    return p;  // the terminator is already zero
}

std::optional<ItemKind> ItemKindOf(ConstPidl item) {
    // Fewer than 3 bytes means there is no kind byte; this covers null and the terminator, whose
    // size reads as 0.
    if (GetItemIDSize(item) < 3)
        return std::nullopt;
    switch (item[2]) {
        case static_cast<quint8>(ItemKind::FileSystem):
        case static_cast<quint8>(ItemKind::Home):
        case static_cast<quint8>(ItemKind::Computer):
        case static_cast<quint8>(ItemKind::Volume):
            return static_cast<ItemKind>(item[2]);
        // An unknown kind byte gives nothing, so callers can tell the item is not one of these
        // kinds.
        default:
            return std::nullopt;
    }
}

QByteArray ItemNameOf(ConstPidl item) {
    const int cb = GetItemIDSize(item);
    if (cb < 3)
        return {};
    return QByteArray(reinterpret_cast<const char*>(item + 3), cb - 3);
}

bool IsEntryName(const QByteArray& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

}  // namespace tandemo
