/*
 * Walks and builds item identifier lists. The walkers step from item to item by each cb. Each
 * builder counts the item bytes it needs, allocates two bytes more from the shell allocator, and
 * writes one zero terminator after the copied items, so joined or cut lists stay well formed.
 */
#include "shelltree/ItemIdList.h"

#include <cstring>

#include "shelltree/ShellAllocator.h"
#include "shelltree/ShellConstants.h"

namespace tandemo {

namespace {

// Bytes of the items of p, terminator left out.
qsizetype ItemBytes(ConstPidl p) {
    qsizetype total = 0;
    // A cb below 2 ends the walk, since such an item cannot hold its own size.
    for (ConstPidl q = p; q && GetItemIDSize(q) >= 2; q = GetNextItemID(q))
        total += GetItemIDSize(q);
    return total;
}

void WriteTerminator(Pidl at) {
    at[0] = 0;
    at[1] = 0;
}

// A new list made of the first `bytes` bytes of `from` and a terminator;
// null when the allocation fails.
Pidl CopyBytesAsList(ConstPidl from, qsizetype bytes) {
    Pidl out = AllocShellMemory(bytes + 2);
    if (!out)
        return nullptr;
    std::memcpy(out, from, static_cast<size_t>(bytes));
    WriteTerminator(out + bytes);
    return out;
}

}  // namespace

quint16 ReadWord(const void* address) {
    const auto* b = static_cast<const std::uint8_t*>(address);
    // Read byte by byte, so the result does not depend on alignment or host byte order: bytes
    // 0x34, 0x12 give 0x1234.
    return static_cast<quint16>(b[0] | (b[1] << 8));
}

int GetItemIDSize(ConstPidl p) {
    return p ? ReadWord(p) : 0;
}

ConstPidl GetNextItemID(ConstPidl p) {
    const int cb = GetItemIDSize(p);
    // A cb of 0 (the terminator) or 1 would not move forward, so both end the walk.
    if (cb < 2)
        return nullptr;
    return p + cb;
}

int GetItemIDCount(ConstPidl p) {
    int count = 0;
    for (ConstPidl q = p; q && GetItemIDSize(q) >= 2; q = GetNextItemID(q))
        ++count;
    return count;
}

qsizetype GetPidlSize(ConstPidl p) {
    if (!p)
        return 0;
    return ItemBytes(p) + 2;
}

Pidl AllocShellMemory(qint64 size) {
    return static_cast<Pidl>(GetMalloc().Alloc(size));
}

Pidl GetItemIDAt(ConstPidl p, int n) {
    if (!p)
        return nullptr;
    const int count = GetItemIDCount(p);
    if (count == 0) {
        Pidl empty = AllocShellMemory(2);
        return empty;  // zero-filled: already a terminator
    }
    // With 3 items, n of -1 or 7 gives item 3, n of 0 gives item 1, and n of 2 gives item 2.
    if (n == -1 || n > count)
        n = count;
    if (n < 1)
        n = 1;
    ConstPidl item = p;
    for (int i = 1; i < n; ++i)
        item = GetNextItemID(item);
    return CopyBytesAsList(item, GetItemIDSize(item));
}

Pidl CopyPidl(ConstPidl p) {
    if (!p)
        return nullptr;
    return CopyBytesAsList(p, ItemBytes(p));
}

void FreePidl(Pidl& p) {
    if (!p)
        return;
    GetMalloc().Free(p);
    p = nullptr;
}

Pidl GetParentPidl(ConstPidl p, bool allowDesktop) {
    if (!p)
        return nullptr;
    const int count = GetItemIDCount(p);
    // The Desktop has no parent; allowDesktop gives it an empty list instead.
    if (count == 0)
        return allowDesktop ? AllocShellMemory(2) : nullptr;
    qsizetype bytes = 0;
    ConstPidl q = p;
    // Adds up the sizes of the first count-1 items. For items of 10, 6 and 8 bytes the copy takes
    // 16 bytes plus a terminator.
    for (int i = 1; i < count; ++i) {
        bytes += GetItemIDSize(q);
        q = GetNextItemID(q);
    }
    return CopyBytesAsList(p, bytes);
}

Pidl GetParentPidl(Pidl& p, bool allowDesktop, bool freeSource) {
    Pidl out = GetParentPidl(static_cast<ConstPidl>(p), allowDesktop);
    // The source is freed only after the copy succeeded, so a failure leaves the caller's list as
    // it was.
    if (out && freeSource)
        FreePidl(p);
    return out;
}

Pidl CombinePidls(ConstPidl p1, ConstPidl p2) {
    // Each side is measured without its terminator so the two runs can be laid end to end; a null
    // or empty side adds 0 bytes.
    const qsizetype bytes1 = p1 ? ItemBytes(p1) : 0;
    const qsizetype bytes2 = p2 ? ItemBytes(p2) : 0;
    Pidl out = AllocShellMemory(bytes1 + bytes2 + 2);
    if (!out)
        return nullptr;
    if (bytes1 > 0)
        std::memcpy(out, p1, static_cast<size_t>(bytes1));
    if (bytes2 > 0)
        std::memcpy(out + bytes1, p2, static_cast<size_t>(bytes2));
    WriteTerminator(out + bytes1 + bytes2);
    return out;
}

Pidl CombinePidls(Pidl p1, Pidl p2, bool free1, bool free2) {
    Pidl out = CombinePidls(static_cast<ConstPidl>(p1), static_cast<ConstPidl>(p2));
    if (!out)
        return nullptr;
    // The caller's variables keep their values: free copies of the pointers.
    if (free1 && p1)
        GetMalloc().Free(p1);
    if (free2 && p2)
        GetMalloc().Free(p2);
    return out;
}

ConstPidl GetLastItemID(ConstPidl p) {
    ConstPidl last = nullptr;
    for (ConstPidl q = p; q && GetItemIDSize(q) >= 2; q = GetNextItemID(q))
        last = q;
    return last;
}

Pidl GetSpecialFolderPidl(int csidl) {
    // Only the Desktop is known here, and it is named by the empty list.
    if (csidl != CSIDL_DESKTOP)
        return nullptr;
    return AllocShellMemory(2);
}

}  // namespace tandemo
