#include "tools/Backups.h"

#include <QStringList>
#include <cerrno>

#include "common/FileNames.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "fileops/CreateDirs.h"
#include "tools/ToolFiles.h"

namespace tandemo {

namespace {

void ShowError(IQuestions* questions, const QString& where, int err) {
    if (questions) {
        questions->MsgBox(where + QLatin1Char('\n') + ErrorDescription(err), MsgButtons::Ok,
                          MsgIcon::None, kAppTitle);
    }
}

// Makes the backup folder and its sub-folders down to the folder of
// `relative`, those that are missing. No message: a folder that cannot be
// made gives its reason in `err` to the one file being saved.
bool MakeBackupFolders(const QString& backupFolder, const QString& relative, ToolFiles& files,
                       int& err) {
    QString folder = backupFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    QStringList parts = relative.split(QLatin1Char('/'));
    parts.removeLast();
    for (qsizetype i = -1; i < parts.size(); ++i) {
        if (i >= 0) {
            folder += QLatin1Char('/') + parts[i];
        }
        if (!files.MakeFolder(folder, err) && err != EEXIST) {
            return false;
        }
    }
    err = 0;
    return true;
}

// Runs `attempt` (a step that makes an item in the backup folder and sets
// `err` when it fails); when a folder on the way is missing, makes the
// folders and runs it once more.
template <typename Attempt>
bool WithFolders(const QString& backupFolder, const QString& relative, ToolFiles& files, int& err,
                 Attempt&& attempt) {
    if (attempt()) {
        return true;
    }
    if (err != ENOENT || !MakeBackupFolders(backupFolder, relative, files, err)) {
        return false;
    }
    return attempt();
}

}  // namespace

QString CreateSavePath(const QString& base, ToolFiles& files, IQuestions* questions) {
    if (!base.startsWith(QLatin1Char('/'))) {
        ShowError(questions, QStringLiteral("Erreur dans CreateSavePath"), kErrInvalidBase);
        return QString();
    }
    const QString folder = AddTrailingBackslash(base);
    bool baseMade = false;
    for (qint64 n = 0;; ++n) {
        const QString candidate = folder + QStringLiteral("Sauvegarde") + QString::number(n);
        int err = 0;
        if (files.Exists(candidate, err)) {
            continue;
        }
        if (err != 0 && err != ENOTDIR) {
            ShowError(questions, QStringLiteral("Erreur dans CreateSavePath"), err);
            return QString();
        }
        if (!baseMade) {
            // The base folder's missing parts, as the folder creation makes them.
            if (!CreateSubDir(folder, questions)) {
                return candidate;
            }
            baseMade = true;
        }
        // Made here and now, never taken over: when another run took the name
        // meanwhile, the next number is tried.
        if (files.MakeFolder(candidate, err)) {
            return candidate;
        }
        if (err != EEXIST) {
            ShowError(questions, QStringLiteral("Erreur dans CreateSubDir"), err);
            return candidate;
        }
    }
}

QString RelativeToBase(const QString& file, const QString& base) {
    if (!base.startsWith(QLatin1Char('/'))) {
        return QString();
    }
    const QString prefix = AddTrailingBackslash(base);
    if (!file.startsWith(prefix) || file.size() == prefix.size()) {
        return QString();
    }
    const QString relative = file.mid(prefix.size());
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return QString();
        }
    }
    return relative;
}

QString BackupPath(const QString& file, const QString& base, const QString& backupFolder) {
    const QString relative = RelativeToBase(file, base);
    if (relative.isEmpty() || backupFolder.isEmpty()) {
        return QString();
    }
    return AddTrailingBackslash(backupFolder) + relative;
}

bool StageBackupCopy(const QString& file, const QString& base, const QString& backupFolder,
                     const QByteArray& content, const FileStamp& stamp, ToolFiles& files,
                     NewFile& copy, int& err) {
    if (BackupPath(file, base, backupFolder).isEmpty()) {
        err = kErrOutsideBase;
        return false;
    }
    const QByteArray folder = EncodeFileName(backupFolder);
    return WithFolders(backupFolder, RelativeToBase(file, base), files, err, [&] {
        err = files.WriteUnnamed(folder, content, stamp, NewContent::BackupCopy, copy);
        return err == 0;
    });
}

bool MakeBackupFolderOf(const QString& file, const QString& base, const QString& backupFolder,
                        ToolFiles& files, int& err) {
    const QString relative = RelativeToBase(file, base);
    if (relative.isEmpty()) {
        err = kErrOutsideBase;
        return false;
    }
    return MakeBackupFolders(backupFolder, relative, files, err);
}

bool BackUpFichier(const QString& file, const QString& base, const QString& backupFolder,
                   int readFd, NewFile& copy, const FileStamp& stamp, ToolFiles& files, int& err) {
    const QString destination = BackupPath(file, base, backupFolder);
    if (destination.isEmpty()) {
        err = kErrOutsideBase;
        return false;
    }
    return WithFolders(backupFolder, RelativeToBase(file, base), files, err, [&] {
        err = files.BackUp(readFd, copy, destination, stamp);
        return err == 0;
    });
}

bool AddBackupName(const QString& file, const QString& base, const QString& backupFolder,
                   const QString& existing, ToolFiles& files, int& err) {
    err = 0;
    const QString destination = BackupPath(file, base, backupFolder);
    if (destination.isEmpty()) {
        err = kErrOutsideBase;
        return false;
    }
    if (destination == existing) {
        return true;  // the same row listed twice
    }
    return WithFolders(backupFolder, RelativeToBase(file, base), files, err, [&] {
        if (files.Link(existing, destination, err) || err == ENOENT || err == EEXIST) {
            return err == 0;
        }
        // No hard links here: a copy of the backup.
        QByteArray content;
        FileStamp stamp;
        int readErr = 0;
        return files.Read(existing, content, stamp, readErr) &&
               files.WriteNew(destination, content, stamp, err);
    });
}

}  // namespace tandemo
