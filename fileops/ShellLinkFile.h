#pragma once

#include <QString>
#include <optional>

#include "fileops/ShellLink.h"

namespace tandemo {

// The hot key of a shortcut from its text, as the desktop writes it:
// modifiers "Ctrl", "Alt", "Shift" joined by "+" to a letter, a digit or F1 to
// F24 ("Ctrl+Alt+T"); letter case does not matter. An empty text is no hot key
// (0). Nothing when the text is not such a key.
std::optional<quint16> ParseHotKey(const QString& text);

// Saves a new shortcut file `linkFile` with the target path, the window style
// (1 normal, 3 maximized, 7 minimized; any other value is taken as 1), the hot
// key (see ParseHotKey), the icon location, the description and the working
// directory; the header also records the target's attributes, length and times.
// Never replaces an existing file: the file is created exclusively, and a
// failed write removes what it created. Returns 0, or the errno of the failure
// (EINVAL for a hot key or a string the format cannot hold).
int CreateLink(const QString& linkFile, const QString& targetPath, qint32 windowStyle,
               const QString& hotKey, const QString& iconLocation, const QString& description,
               const QString& workingDirectory);

// Reads the shortcut file at `path`. Nothing when it is not a regular file,
// cannot be read, is larger than a shortcut can reasonably be (1 MiB) or does
// not parse.
std::optional<ShellLink> ReadLinkFile(const QString& path);

// Whether `path` names a shortcut file by its extension (".lnk", any case).
bool IsShellLinkName(const QString& path);

// What opening `path` should open: `path` itself unless it is a shortcut file;
// for a shortcut, its target (followed through shortcuts to shortcuts, up to a
// few levels). `ok` is false when the shortcut does not parse or its target
// does not exist: nothing is to be opened then.
struct OpenTarget {
    bool ok = true;
    QString path;
};
OpenTarget ResolveOpenTarget(const QString& path);

// The message shown when a shortcut cannot be opened.
QString LinkOpenFailureText(const QString& linkPath);

}  // namespace tandemo
