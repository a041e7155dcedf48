#pragma once

#include <QByteArray>
#include <QString>

namespace tandemo {

class IQuestions;
class NewFile;
class ToolFiles;
struct FileStamp;

// Makes a new backup folder in `base`: `base`/SauvegardeN with N the first
// number from 0 for which nothing of that name exists, and returns its path.
// An empty or relative base, or a base that cannot be looked into, shows
// "Erreur dans CreateSavePath", a line feed and the reason, and gives the
// empty text. Missing folders of the base are made by CreateSubDir (file
// operations). When the folder itself cannot be made (a message has said
// why), its path is returned all the same: every backup into it then fails
// and goes to the error list, without a message of its own.
QString CreateSavePath(const QString& base, ToolFiles& files, IQuestions* questions);

// The path of `file` relative to `base`, when `file` lies below `base` (an
// exact prefix ending at a separator) and has no "." or ".." component; the
// empty text otherwise.
QString RelativeToBase(const QString& file, const QString& base);

// Where `file` is saved in `backupFolder`: under its path relative to
// `base`. Empty when `file` does not lie below `base`.
QString BackupPath(const QString& file, const QString& base, const QString& backupFolder);

// Writes the copy that will be the backup of `file` (read by the caller as
// `content` with `stamp`), for a file whose backup cannot be a hard link: an
// unnamed file of the backup folder (ToolFiles::WriteUnnamed), which
// BackUpFichier names later. The backup folder is made on the way when it is
// missing. False with the reason in `err`.
bool StageBackupCopy(const QString& file, const QString& base, const QString& backupFolder,
                     const QByteArray& content, const FileStamp& stamp, ToolFiles& files,
                     NewFile& copy, int& err);

// Makes the folders of the backup folder down to the one that will hold the
// backup of `file` (those missing), so that its backup is made at the first
// try. False with the reason in `err`.
bool MakeBackupFolderOf(const QString& file, const QString& base, const QString& backupFolder,
                        ToolFiles& files, int& err);

// Saves `file`, read by the caller and still open as `readFd`, at its
// BackupPath: as `copy` when StageBackupCopy wrote one, else as a hard link
// to the very file that was read (or a copy where no link can be made:
// ToolFiles::BackUp). Makes the missing folders of that path on the way,
// the backup folder too. Never replaces an earlier backup. Shows no
// message: false with the reason in `err` (kErrOutsideBase for a file that
// does not lie below `base`), for the caller's error list.
bool BackUpFichier(const QString& file, const QString& base, const QString& backupFolder,
                   int readFd, NewFile& copy, const FileStamp& stamp, ToolFiles& files, int& err);

// Gives the backup `existing` a further name, the BackupPath of `file`, for
// a row that leads to a file this run has already saved and rewritten (a
// link beside its target, a folder reached twice): a hard link, or a copy
// where the file system has none. False with the reason in `err`.
bool AddBackupName(const QString& file, const QString& base, const QString& backupFolder,
                   const QString& existing, ToolFiles& files, int& err);

}  // namespace tandemo
