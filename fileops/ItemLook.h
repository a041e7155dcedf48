#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

struct stat;

namespace tandemo {

// Attribute bits (FileAttribute) of the item itself, never what a link points
// to for the folder bit: a link is never a folder here (it is copied, moved
// and trashed as a link). Empty when the path does not exist. `size`, when
// given, receives the bytes a copy of the item writes (0 but for a file);
// `lstatOut` the lstat itself.
std::optional<quint32> ItemAttributes(const QString& path, qint64* size = nullptr,
                                      struct stat* lstatOut = nullptr);

// ItemAttributes of the entry `name` of the open folder `folder`.
std::optional<quint32> ItemAttributesAt(int folder, const char* name, qint64* size = nullptr,
                                        struct stat* lstatOut = nullptr);

// Opens the entry `name` of the open folder `folder` for a copy when it is a
// plain file, with its fstat in `st`; -1 when it is anything else (a link, a
// folder, a special file, none of which is opened) or cannot be opened, to be
// looked at by its lstat. `lookFirst` looks at it before the open; without
// it, only an entry that a look has just shown to be a plain file or a link
// (the folder walk's) may be given: a fifo that took its place since is
// opened without waiting, and refused.
int OpenPlainFileAt(int folder, const char* name, struct stat& st, bool lookFirst);

// A file stands at `path`: anything but a folder (a link to one, dangling
// or not, counts as a file).
bool FileExistsAt(const QString& path);
// Anything stands at `path` (a dangling link too).
bool ExistsAt(const QString& path);

}  // namespace tandemo
