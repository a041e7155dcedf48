/*
 * Checks names for a rename, builds the French messages the rename box shows, and renames without
 * ever replacing an entry. CommitRename is the entry point: it returns early on an unchanged name,
 * refuses bad names, and asks about an extension change. It then hands the work to
 * RenameToFreeName, which takes candidate names from a FreeNames and tries again when a candidate
 * turns out to be taken.
 */
#include "fileops/ItemRename.h"

#include <algorithm>
#include <cerrno>

#include "common/FileSystem.h"
#include "common/FreeNames.h"
#include "common/Paths.h"
#include "common/Questions.h"

namespace tandemo {

namespace {

// IsRefusedChar tests membership in this string, and RefusedCharsMessage lists it in this same
// order.
const QString kRefusedChars = QStringLiteral("\\/:*?\"<>|");

// How often a rename tries the next free name when the one it chose was
// taken meanwhile; a folder that keeps filling faster than that fails the
// rename.
constexpr int kRenameAttempts = 4;

}  // namespace

const QString kRenameTitle = QStringLiteral("Renommer un fichier");

bool IsRefusedChar(QChar c) {
    return kRefusedChars.contains(c);
}

QString RefusedCharsMessage() {
    QString text = QStringLiteral("Vous ne pouvez pas utiliser les caractères suivants :\n\n");
    // Each character is followed by a space, so the message ends with a trailing space.
    for (const QChar c : kRefusedChars) {
        text += c;
        text += QLatin1Char(' ');
    }
    return text;
}

bool NameInvalid(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return true;
    }
    for (const QChar c : name) {
        // Only "/" and NUL are checked here, since they change where or what the file system
        // renames; the other refused characters are left to NameRefused, so callers of
        // RenameToFreeName alone may still use them.
        if (c.isNull() || c == QLatin1Char('/')) {
            return true;
        }
    }
    return false;
}

bool NameRefused(const QString& name) {
    return NameInvalid(name) || std::any_of(name.begin(), name.end(), IsRefusedChar);
}

QString ExtensionQuestionText(const QString& oldExtension, const QString& newExtension) {
    return QStringLiteral("Vous avez modifié l'extension du fichier :\n\n") + oldExtension +
           QStringLiteral(" en ") + newExtension +
           QStringLiteral(
               "\n\nIl se peut que le fichier devienne inutilisable.\n\n\n"
               "Voulez-vous vraiment modifier l'extension ?");
}

QString RenameFailureText(const QString& oldPath) {
    return QStringLiteral("Oups...\n\nImpossible de renommer le fichier :\n") + oldPath +
           QStringLiteral(
               "\n\nIl est possible que le fichier n'existe plus\n"
               "ou que ce nom existe déjà");
}

int RenameToFreeName(const QString& folder, const QString& oldName, const QString& newName,
                     QString& newPath) {
    // A new FreeNames for each call, so the folder's names are read afresh rather than carried
    // over from an earlier rename.
    FreeNames names;
    return RenameToFreeName(folder, oldName, newName, newPath, names);
}

int RenameToFreeName(const QString& folder, const QString& oldName, const QString& newName,
                     QString& newPath, FreeNames& names) {
    // Only a row's own folder, absolute and ending with "/", is renamed in: a
    // relative one would reach into this program's current folder.
    if (NameInvalid(newName) || NameInvalid(oldName) || !folder.startsWith(QLatin1Char('/')) ||
        !folder.endsWith(QLatin1Char('/'))) {
        return EINVAL;
    }
    const QString oldPath = folder + oldName;
    const QString base = folder + RemoveExtension(newName);
    const QString extension = GetExtension(newName);
    int err = 0;
    // With kRenameAttempts at 4, at most four candidates are tried; from the second one on, the
    // folder's cached names are dropped so UniqueName sees what another program added.
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (attempt > 0) {
            // Another program took the name since the folder was read.
            names.Forget(folder);
        }
        const QString candidate = names.UniqueName(base, extension);
        err = RenameNoReplace(oldPath, candidate);
        if (err == 0) {
            names.Renamed(oldPath, candidate);
            newPath = candidate;
            return 0;
        }
        // Any error other than EEXIST is returned at once; after four EEXIST results in a row,
        // EEXIST itself is returned.
        if (err != EEXIST) {
            break;
        }
    }
    return err;
}

RenameResult CommitRename(const QString& folder, const QString& oldName, const QString& typed,
                          IQuestions* questions) {
    RenameResult result;
    // The comparison is exact, so a change of letter case alone, such as "a.txt" to "A.txt", still
    // goes on to the rename.
    if (typed == oldName) {
        return result;
    }
    const QString oldPath = folder + oldName;
    const auto fail = [&] {
        if (questions) {
            questions->MsgBox(RenameFailureText(oldPath), MsgButtons::Ok, MsgIcon::None, kAppTitle);
        }
        result.outcome = RenameResult::Failed;
        return result;
    };
    if (NameRefused(typed)) {
        return fail();
    }
    const QString oldExtension = GetExtension(oldName);
    const QString newExtension = GetExtension(typed);
    // When questions is null, a change of extension goes ahead without being asked, and the
    // failure message is not shown either.
    if (oldExtension != newExtension && questions &&
        questions->MsgBox(ExtensionQuestionText(oldExtension, newExtension), MsgButtons::YesNo,
                          MsgIcon::None, kRenameTitle) != MsgAnswer::Yes) {
        result.outcome = RenameResult::Declined;
        return result;
    }
    QString newPath;
    if (RenameToFreeName(folder, oldName, typed, newPath) != 0) {
        return fail();
    }
    result.outcome = RenameResult::Renamed;
    // The name is taken from newPath rather than typed: when the typed name was taken, it is the
    // numbered free name that was actually used.
    result.newName = SplitPath(newPath).name;
    return result;
}

}  // namespace tandemo
