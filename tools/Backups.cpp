#include "tools/Backups.h"

#include <QStringList>
#include <cerrno>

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

bool BackUpFichier(const QString& file, const QString& base, const QString& backupFolder,
                   const QByteArray& content, const FileStamp& stamp, ToolFiles& files,
                   IQuestions* questions, int& err) {
    const QString relative = RelativeToBase(file, base);
    if (relative.isEmpty() || backupFolder.isEmpty()) {
        err = kErrOutsideBase;
        return false;
    }
    const QString destination = AddTrailingBackslash(backupFolder) + relative;
    if (files.WriteNew(destination, content, stamp, err)) {
        return true;
    }
    if (err != ENOENT) {
        return false;
    }
    CreateSubDir(ParentFolder(destination), questions);
    return files.WriteNew(destination, content, stamp, err);
}

}  // namespace tandemo
