#pragma once

#include <QString>

namespace tandemo {

class FreeNames;
class IQuestions;

// The nine characters that a name may not hold, in the order the message
// lists them: \ / : * ? " < > |
bool IsRefusedChar(QChar c);
// The message shown when one of them is typed into the rename box.
QString RefusedCharsMessage();

// Whether `name` cannot name an item of a folder: empty, ".", "..", or holding
// "/" or NUL. Such a name is never handed to the file system: "/" or "../x"
// would move the item to another folder, and a NUL would cut the name short.
bool NameInvalid(const QString& name);
// Whether the rename box refuses `name`: an invalid name, or one holding any of
// the nine characters (typed or pasted).
bool NameRefused(const QString& name);

// Title and text of the question asked before an extension changes.
extern const QString kRenameTitle;
QString ExtensionQuestionText(const QString& oldExtension, const QString& newExtension);
// The message of a rename that failed (the rename box and the accent removal).
QString RenameFailureText(const QString& oldPath);

// Renames `folder` + `oldName` (the folder absolute, ending with "/") to the first free
// name made from `newName`: the name itself, or its part before the extension
// followed by "(2)", "(3)" ... and the extension, where a name is free when no
// entry equals it, not even ignoring letter case. The free name is sought in
// the name part only, so a dotted folder never takes the number. Never
// replaces an item, even one that appears meanwhile: when the free name is
// taken by the time of the rename, the folder is read again and the next free
// name is tried. Returns 0 and the new full path in `newPath`, or the errno of
// the failure (EINVAL for an invalid name).
int RenameToFreeName(const QString& folder, const QString& oldName, const QString& newName,
                     QString& newPath);
// The same within a run of renames: the free names are sought in `names`,
// which keeps each folder's names from one rename to the next and learns of
// this rename.
int RenameToFreeName(const QString& folder, const QString& oldName, const QString& newName,
                     QString& newPath, FreeNames& names);

// The commit of the rename box: renames `folder` + `oldName` to the typed
// name. Nothing happens when the name is unchanged (exact comparison); a
// change of extension (of the name part) is asked first, and the answer No
// ends it; a refused name or a failed rename shows the failure message.
struct RenameResult {
    enum Outcome { Unchanged, Declined, Renamed, Failed };
    Outcome outcome = Unchanged;
    QString newName;  // the name on disk after a rename
};
RenameResult CommitRename(const QString& folder, const QString& oldName, const QString& typed,
                          IQuestions* questions);

}  // namespace tandemo
