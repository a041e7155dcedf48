#include "fileops/MovedSource.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QRandomGenerator>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FreeNames.h"
#include "common/Paths.h"
#include "fileops/FaultHooks.h"
#include "fileops/FileCopy.h"

namespace tandemo {

namespace {

// Attempts at a free name for a file that another program's save pushed out
// of its name, each after the one before was taken meanwhile.
constexpr int kFreeNameAttempts = 100;

// Renames `from` to `to` in the open folder `dir`, never replacing anything
// there; where the file system cannot rename so (EINVAL, ENOSYS), a look
// then a plain rename, as RenameDeep does. 0 or an errno.
int RenameInFolder(int dir, const char* from, const char* to) {
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    struct stat st;
    if (::fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        return EEXIST;
    }
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
}

// Gives the file `aside` of the open folder `dir` (the folder `folder`,
// ending with "/") the first free visible name formed on `name`; that name
// in `out`. 0 or an errno.
int RenameAsideToFreeName(int dir, const QString& folder, const QByteArray& aside,
                          const QByteArray& name, QString& out) {
    const QString decoded = DecodeFileName(name);
    const QString base = folder + RemoveExtension(decoded);
    const QString extension = GetExtension(decoded);
    FreeNames names;
    int err = EEXIST;
    for (int attempt = 0; attempt < kFreeNameAttempts && err == EEXIST; ++attempt) {
        if (attempt > 0) {
            names.Forget(folder);  // another program took the name meanwhile
        }
        const QString candidate = names.UniqueName(base, extension);
        err = RenameInFolder(dir, aside.constData(),
                             EncodeFileName(SplitPath(candidate).name).constData());
        if (err == 0) {
            out = candidate;
        }
    }
    return err;
}

}  // namespace

MovedSourceResult RemoveMovedSource(const QString& path, const SourceStamp& stamp) {
    MovedSourceResult result;
    const PathParts parts = SplitPath(path);
    const QByteArray name = EncodeFileName(parts.name);
    FdCloser dir(OpenDeep(FolderOf(EncodeFileName(path)), O_RDONLY | O_DIRECTORY));
    if (dir.Get() < 0) {
        result.error = errno;
        return result;
    }
    struct stat st;
    if (::fstatat(dir.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        result.error = errno == ENOENT ? 0 : errno;
        return result;
    }
    if (!stamp.Matches(st)) {
        result.error = kSourceChanged;
        return result;
    }
    if (const int injected = InjectedFault(FaultPoint::SourceLooked, path)) {
        result.error = injected;
        return result;
    }
    // The file leaves its name before it goes: what another program puts at
    // the name from now on (a save by rename) is never the file removed. The
    // name it waits under is never swept: should it stay (a kill), nothing
    // is lost.
    QByteArray aside;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        aside =
            ".tandemo-moved-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        err = RenameInFolder(dir.Get(), name.constData(), aside.constData());
    }
    if (err != 0) {
        result.error = err == ENOENT ? 0 : err;
        return result;
    }
    InjectedFault(FaultPoint::SourceAside, path);
    // The rename set its change time, the rest must still be as stamped (the
    // file held open since its copy keeps its inode from going to another).
    struct stat moved;
    if (::fstatat(dir.Get(), aside.constData(), &moved, AT_SYMLINK_NOFOLLOW) == 0) {
        moved.st_ctim = stamp.ctime;
        if (stamp.Matches(moved)) {
            result.error = ::unlinkat(dir.Get(), aside.constData(), 0) == 0 ? 0 : errno;
            return result;
        }
    }
    // Another program's file came between the look and the rename: it gets
    // its name back. When a newer save has taken that name meanwhile, the
    // newer one stays and this one takes a free name beside it, where the
    // user sees it; only when none can be had does it keep its hidden name,
    // which the caller then tells.
    result.error = kSourceChanged;
    err = RenameInFolder(dir.Get(), aside.constData(), name.constData());
    if (err == EEXIST) {
        err = RenameAsideToFreeName(dir.Get(), parts.folder, aside, name, result.otherVersion);
        if (err != 0 && err != ENOENT) {
            result.otherVersion = parts.folder + DecodeFileName(aside);
            result.otherVersionHidden = true;
        }
    }
    return result;
}

// The message about a moved file that another program changed meanwhile:
// where each of its versions is.
QString MovedSourceMessage(const QString& sourcePath, const QString& destinationPath,
                           const MovedSourceResult& result) {
    const QString intro = QStringLiteral("Le fichier\n") + sourcePath +
                          QStringLiteral("\na changé pendant son déplacement : ");
    if (result.otherVersion.isEmpty()) {
        return intro + QStringLiteral("il reste à sa place, et sa copie est gardée :\n") +
               destinationPath;
    }
    // Two saves of another program: the newer holds the name, the one
    // before it was renamed aside by the move.
    return intro + QStringLiteral("sa dernière version reste à sa place, la version d'avant est ") +
           (result.otherVersionHidden ? QStringLiteral("restée sous le nom caché :\n")
                                      : QStringLiteral("gardée sous le nom :\n")) +
           result.otherVersion +
           QStringLiteral("\net la copie de sa version d'origine est gardée :\n") + destinationPath;
}

}  // namespace tandemo
