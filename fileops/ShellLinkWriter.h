#pragma once

#include <QByteArray>
#include <optional>

#include "fileops/ShellLink.h"

namespace tandemo {

// The bytes of a shortcut file holding `link`: the header, a LinkInfo with the
// target as local base path (ASCII and Unicode forms) and the non-empty
// strings, all Unicode. Nothing when a string is too long for the format
// (more than 65535 UTF-16 units).
std::optional<QByteArray> WriteShellLink(const ShellLink& link);

}  // namespace tandemo
