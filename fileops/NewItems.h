#pragma once

#include <QString>

namespace tandemo {

class GridModel;

// Names of the items that the grid menu's "Nouveau" creates.
extern const QString kNewFolderName;    // "NouveauDossier"
extern const QString kNewTextFileName;  // "NouveauDocumentTexte"
extern const QString kTextExtension;    // ".txt"
extern const QString kLinkExtension;    // ".lnk"

// An item created, or the errno of the failure (`path` then names the item
// that could not be created, or the folder when there was none to name).
struct NewItem {
    int error = 0;
    QString path;
};

// Creates a folder "NouveauDossier" (or "NouveauDossier(2)", "(3)" ...: the
// first free name) in `folder`, which must be an absolute path.
NewItem CreateNewFolder(const QString& folder);
// Creates an empty "NouveauDocumentTexte.txt" (or "(2)" ...) in `folder`. The
// file is created exclusively: an item that appears meanwhile under that name
// is never truncated.
NewItem CreateNewTextFile(const QString& folder);
// Creates a shortcut to `target` beside it: named after the target without its
// extension (the whole name for a folder), with ".lnk" and the first free
// number; window style 1, no hot key, the target as icon, no description, and
// the path without extension as working directory.
NewItem CreateShortcut(const QString& target, bool targetIsFolder);

// The message of a failed creation.
enum class NewItemKind { Folder, TextFile, Shortcut };
QString NewItemFailureText(NewItemKind kind, const QString& path);

// Writes the item at `path` into the grid's trailing empty row (its name,
// folder, length, date and attribute text "D___" or "____"; a folder row's
// value becomes the directory flag alone) and appends a new empty row, so
// that RowCount grows by one. Returns the row written.
int AppendItemRow(GridModel& grid, const QString& path, bool isFolder);

}  // namespace tandemo
