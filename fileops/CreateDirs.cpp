#include "fileops/CreateDirs.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileNames.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/SystemErrors.h"

namespace tandemo {

bool CreateSubDir(const QString& path, IQuestions* questions) {
    const QString full = AddTrailingBackslash(path);
    for (qsizetype slash = full.indexOf(QLatin1Char('/')); slash >= 0;
         slash = full.indexOf(QLatin1Char('/'), slash + 1)) {
        if (slash == 0) {
            continue;
        }
        const QByteArray prefix = EncodeFileName(full.left(slash));
        struct stat st;
        // Anything that stands there is left alone: a folder (hidden ones
        // too), a link to one, or a plain file (whose folders then cannot be
        // made: the copy into them fails and says so).
        if (StatDeep(prefix, st, false)) {
            continue;
        }
        if (const int err = MakeFolderDeep(prefix, 0777); err != 0 && err != EEXIST) {
            const QString description = SystemErrorText(err);
            if (questions) {
                questions->MsgBox(QStringLiteral("Erreur dans CreateSubDir\n") + description,
                                  MsgButtons::Ok, MsgIcon::None, kAppTitle);
            }
            return false;
        }
    }
    return true;
}

void CreateParentDir(const QString& path, bool isFolder, IQuestions* questions) {
    if (isFolder) {
        CreateSubDir(path, questions);
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return;
    }
    CreateSubDir(path.left(slash), questions);
}

}  // namespace tandemo
