#pragma once

#include <QString>

namespace tandemo {

class IQuestions;

// Creates every missing folder of `path`, the last component included, one
// level at a time. A component that exists (any folder, hidden ones included,
// a link to one, or a plain file) is left alone. On a failure shows "Erreur
// dans CreateSubDir", a line feed and the system's description (when
// `questions` is given), and creates nothing more. True when no creation
// failed. The transfer engine and the replace's backups both make their
// folders with it.
bool CreateSubDir(const QString& path, IQuestions* questions);

// With `isFolder`, CreateSubDir on `path` itself; otherwise on its folder part
// (the text before its last "/"; a path without "/" creates nothing).
void CreateParentDir(const QString& path, bool isFolder, IQuestions* questions);

}  // namespace tandemo
