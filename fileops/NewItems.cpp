/*
 * Creates the items of the "Nouveau" menu (a folder, an empty text file, a shortcut beside its
 * target), words the message for a failed creation, and writes a created item into a grid. Each
 * creator first builds a free name with UniqueName, then creates the item and returns a NewItem
 * holding 0 or an errno together with the path it tried. A folder that is not absolute is refused
 * with ENOENT before any name is built. AppendItemRow comes only after a creation that succeeded.
 */
#include "fileops/NewItems.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/GridModel.h"
#include "common/Paths.h"
#include "fileops/ShellLinkFile.h"

namespace tandemo {

const QString kNewFolderName = QStringLiteral("NouveauDossier");
const QString kNewTextFileName = QStringLiteral("NouveauDocumentTexte");
const QString kTextExtension = QStringLiteral(".txt");
const QString kLinkExtension = QStringLiteral(".lnk");

namespace {

// The folder with its trailing "/"; empty when it is not an absolute path
// (a relative one would reach into this program's current folder).
QString AbsoluteFolder(const QString& folder) {
    // An empty folder fails this test too, so it gets ENOENT like a relative one.
    if (!folder.startsWith(QLatin1Char('/'))) {
        return QString();
    }
    return AddTrailingBackslash(folder);
}

}  // namespace

NewItem CreateNewFolder(const QString& folder) {
    const QString base = AbsoluteFolder(folder);
    if (base.isEmpty()) {
        // No item name exists yet, so the failure names the folder itself.
        return {ENOENT, folder};
    }
    // `base` ends in "/", so the name lands inside the folder; no extension is added to a folder
    // name.
    NewItem item{0, UniqueName(base + kNewFolderName, QString())};
    item.error = MakeFolderDeep(EncodeFileName(item.path), 0777);
    return item;
}

NewItem CreateNewTextFile(const QString& folder) {
    const QString base = AbsoluteFolder(folder);
    if (base.isEmpty()) {
        return {ENOENT, folder};
    }
    NewItem item{0, UniqueName(base + kNewTextFileName, kTextExtension)};
    NewFile file;
    // On failure `item.path` still holds the name that was tried, so the message can name it.
    item.error = file.Create(EncodeFileName(item.path), 0666);
    file.Keep();  // empty, and closed when `file` goes
    return item;
}

NewItem CreateShortcut(const QString& target, bool targetIsFolder) {
    // The extension comes off the name part only: a dotted folder above a
    // name without a dot keeps its whole path.
    const PathParts parts = SplitPath(target);
    const QString base = targetIsFolder ? target : parts.folder + RemoveExtension(parts.name);
    // Examples: "/a/doc.txt" gives base "/a/doc" and then "/a/doc.lnk"; a folder "/a/pics" gives
    // "/a/pics.lnk"; a taken name gets the first free number.
    NewItem item{0, UniqueName(base, kLinkExtension)};
    item.error = CreateLink(item.path, target, 1, QString(), target, QString(), base);
    return item;
}

QString NewItemFailureText(NewItemKind kind, const QString& path) {
    QString what;
    switch (kind) {
        case NewItemKind::Folder:
            what = QStringLiteral("le dossier");
            break;
        case NewItemKind::TextFile:
            what = QStringLiteral("le fichier");
            break;
        case NewItemKind::Shortcut:
            what = QStringLiteral("le raccourci");
            break;
    }
    return QStringLiteral("Oups...\n\nImpossible de créer ") + what + QStringLiteral(" :\n") +
           path +
           QStringLiteral(
               "\n\nIl est possible que le dossier n'existe plus\n"
               "ou qu'il soit protégé en écriture");
}

int AppendItemRow(GridModel& grid, const QString& path, bool isFolder) {
    // The last row is always the trailing empty row, so the item goes there.
    const int row = grid.Rows() - 1;
    if (isFolder) {
        grid.SetRowData(row, rdDirectory);
        grid.SetTextMatrix(row, colAttr, QStringLiteral("D___"));
    } else {
        grid.SetTextMatrix(row, colAttr, QStringLiteral("____"));
    }
    const PathParts parts = SplitPath(path);
    grid.SetTextMatrix(row, colName, parts.name);
    grid.SetTextMatrix(row, colFolder, parts.folder);
    // Any negative length shows as 0.
    grid.SetTextMatrix(row, colSize, QString::number(std::max<qint64>(0, FileLength(path))));
    grid.SetTextMatrix(row, colDate, ModifiedDateText(path));
    // Adding the row after writing keeps an empty row at the end for the next item.
    grid.AddItem();
    // Row 0's data counts the item rows (NewShortcut treats only the rows up to it as items), so
    // each appended item raises it by one.
    grid.SetRowData(0, grid.RowData(0) + 1);
    return row;
}

}  // namespace tandemo
