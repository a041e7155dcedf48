#pragma once

#include <QString>
#include <QStringList>

namespace tandemo {

// Small text files of the program itself, in UTF-8. Reading refuses anything
// but a regular file, before opening it (a fifo would block, a device may act
// on being opened), and files over `kMaxTextFileBytes`.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

// The whole file as text; false when it cannot be read.
bool ReadTextFile(const QString& path, QString& text);

// The first line, without its line end; false when the file cannot be read.
bool ReadFirstLine(const QString& path, QString& line);

// Writes `lines`, each followed by CR LF, as the whole new content of `path`.
// The text goes to a temporary file in the same folder, which then replaces
// the file in one rename: a failed write leaves the old file as it was. A
// symbolic link is written through (the file it leads to gets the text, the
// link stays); a dangling link, a folder, a fifo, a device or a socket at
// `path` is refused and left as it is.
bool WriteTextFile(const QString& path, const QStringList& lines);

}  // namespace tandemo
