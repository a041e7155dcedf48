#pragma once

#include <cstddef>
#include <optional>

#include "fileops/ShellLink.h"

namespace tandemo {

// Reads the shortcut file held in `size` bytes at `data`. Nothing when the
// bytes are not a shell link or any part of it lies outside the bytes (a
// truncated header, a size or an offset past the end, a string without its
// terminator). Reads only within the bytes, whatever they hold, and takes
// time in proportion to their size.
//
// The target is the LinkInfo's local base path followed by its common path
// suffix, the Unicode forms where present; empty when the link has no local
// path (an item list only, or a network path).
std::optional<ShellLink> ReadShellLink(const unsigned char* data, size_t size);

}  // namespace tandemo
