#pragma once

#include <QtGlobal>
#include <cstdint>

namespace tandemo {

// Item identifier lists: a run of item identifiers laid end to end, each a
// little-endian 16-bit size `cb` (its own two bytes included) followed by
// cb - 2 bytes of data, closed by a `cb` of 0. The empty list (the terminator
// alone) names the Desktop. A null pointer stands for "no list" everywhere.
//
// Every list made here comes from the shell allocator (GetMalloc) zero-filled and
// must be given back with FreePidl. Unless a function says it frees an argument,
// the caller keeps its lists. Sizes are not limited to 16 bits: a list may be
// as long as memory allows (only each item's `cb` is 16 bits, by the format).
// An item whose `cb` is 1 cannot hold its own size and ends the list.
using Pidl = std::uint8_t*;
using ConstPidl = const std::uint8_t*;

// The 16-bit little-endian value stored at `address`.
quint16 ReadWord(const void* address);

// `cb` of the item identifier at p; 0 for null.
int GetItemIDSize(ConstPidl p);
// The item after p (p + cb); null when p is null or its `cb` is 0 (or 1).
ConstPidl GetNextItemID(ConstPidl p);
// Number of item identifiers before the terminator; 0 for the empty list and null.
int GetItemIDCount(ConstPidl p);
// Total size in bytes, every `cb` plus 2 for the terminator; 0 for null.
qsizetype GetPidlSize(ConstPidl p);

// A new zero-filled block, null when size <= 0 or on failure.
Pidl AllocShellMemory(qint64 size);
// A new one-item list holding the n-th item of p counted from 1; n of -1 or
// above the count gives the last item, n below 2 the first. The empty list
// gives a new empty list; null gives null; null also when allocation fails.
Pidl GetItemIDAt(ConstPidl p, int n);
// A new copy of the whole list; null for null and when allocation fails.
Pidl CopyPidl(ConstPidl p);
// Frees p with the shell allocator and nulls the variable. Null stays null.
void FreePidl(Pidl& p);
// A new list of all items of p but the last. When p holds no item: null,
// unless allowDesktop, which gives a new empty list. Null p gives null. When
// freeSource, p is freed (and its variable nulled) once the copy succeeded.
// Allocation failure: null, nothing freed.
Pidl GetParentPidl(Pidl& p, bool allowDesktop, bool freeSource);
Pidl GetParentPidl(ConstPidl p, bool allowDesktop);
// A new list: the items of p1, then those of p2, then one terminator (a null
// or empty input adds nothing). Then p1 is freed when free1, p2 when free2; the
// caller's variables keep their (now dangling) values. Allocation failure:
// null, nothing freed.
Pidl CombinePidls(Pidl p1, Pidl p2, bool free1, bool free2);
Pidl CombinePidls(ConstPidl p1, ConstPidl p2);
// The last item of p (a pointer into p); null when p is null or empty.
ConstPidl GetLastItemID(ConstPidl p);

// The absolute list of a special folder: a new empty list for the Desktop
// (CSIDL_DESKTOP); null for any other folder number.
Pidl GetSpecialFolderPidl(int csidl);

}  // namespace tandemo
