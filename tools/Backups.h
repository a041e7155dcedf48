#pragma once

#include <QByteArray>
#include <QString>

namespace tandemo {

class IQuestions;
class ToolFiles;
struct FileStamp;

// Makes a new backup folder in `base`: `base`/SauvegardeN with N the first
// number from 0 for which nothing of that name exists, and returns its path.
// An empty or relative base, or a base that cannot be looked into, shows
// "Erreur dans CreateSavePath", a line feed and the reason, and gives the
// empty text. Missing folders of the base are made by CreateSubDir (file
// operations). When the folder itself cannot be made (a message has said
// why), its path is returned all the same: every backup into it then fails.
QString CreateSavePath(const QString& base, ToolFiles& files, IQuestions* questions);

// The path of `file` relative to `base`, when `file` lies below `base` (an
// exact prefix ending at a separator) and has no "." or ".." component; the
// empty text otherwise.
QString RelativeToBase(const QString& file, const QString& base);

// Copies the content `content` of `file` (read once by the caller, with its
// `stamp`) into `backupFolder` under its path relative to `base`, making the
// sub-folders on the way. Never replaces an earlier backup. False with the
// reason in `err` (kErrOutsideBase for a file that does not lie below `base`).
bool BackUpFichier(const QString& file, const QString& base, const QString& backupFolder,
                   const QByteArray& content, const FileStamp& stamp, ToolFiles& files,
                   IQuestions* questions, int& err);

}  // namespace tandemo
