/*
 * Two commands over the checked rows of a grid, where RowData(0) holds the row count and rows 1 to
 * that count hold flag bits. ChangerAttribut changes the read-only attribute through SetReadOnly
 * and mirrors each change in the row's flags. RemoveAccentsFromFileNames asks for confirmation,
 * makes the panes busy, renames each checked item to a free accent-free name and rewrites its name
 * cell, then makes the panes ready again.
 */
#include "fileops/CheckedItems.h"

#include "common/FreeNames.h"
#include "common/GridModel.h"
#include "common/Questions.h"
#include "fileops/Accents.h"
#include "fileops/ItemRename.h"
#include "fileops/ReadOnlyAttribute.h"

namespace tandemo {

bool ChangerAttribut(GridModel& grid, bool readOnly) {
    const int rowCount = grid.RowData(0);
    if (rowCount <= 0) {
        return false;
    }
    for (int r = 1; r <= rowCount; ++r) {
        const qint32 flags = grid.RowData(r);
        if (!(flags & rdChecked)) {
            continue;
        }
        const QString path = RowPath(grid, r);
        // Only a real change touches the row; any other result leaves its flags as they were.
        if (SetReadOnly(path, readOnly) != AttributeChange::Changed) {
            continue;
        }
        // For example, flags rdChecked|rdReplaced with readOnly true become rdChecked|rdReadOnly.
        const qint32 updated =
            (readOnly ? (flags | rdReadOnly) : (flags & ~rdReadOnly)) & ~qint32(rdReplaced);
        grid.SetRowData(r, updated);
    }
    return true;
}

bool RemoveAccentsFromFileNames(GridModel& grid, const AccentRemovalContext& ctx) {
    const int rowCount = grid.RowData(0);
    if (rowCount <= 0) {
        return false;
    }
    // With no question interface the renaming goes ahead without confirmation.
    if (ctx.questions &&
        ctx.questions->MsgBox(QStringLiteral("Les fichiers cochés vont être renommés sans accent:\n"
                                             "Vous confirmez ?"),
                              MsgButtons::YesNo, MsgIcon::Information,
                              QStringLiteral("Supprimer les accents des noms de fichiers")) !=
            MsgAnswer::Yes) {
        return false;
    }
    if (ctx.setPanesEnabled) {
        ctx.setPanesEnabled(false);
    }
    // Each folder's names are read once for the whole run, not once a row.
    FreeNames freeNames;
    for (int r = 1; r <= rowCount; ++r) {
        if (!(grid.RowData(r) & rdChecked)) {
            continue;
        }
        const QString folder = grid.TextMatrix(r, colFolder);
        const QString name = grid.TextMatrix(r, colName);
        const QString plain = RemoveAccents(name);
        // A name with no character in the accent table is left alone, and no rename is attempted.
        if (plain == name) {
            continue;
        }
        QString newPath;
        // The name cell takes the part of newPath after the folder, so it shows the name actually
        // taken, which may differ from `plain` when that name was already in use.
        if (RenameToFreeName(folder, name, plain, newPath, freeNames) == 0) {
            grid.SetTextMatrix(r, colName, newPath.mid(folder.size()));
            if (ctx.paintVisibleRowIcons) {
                ctx.paintVisibleRowIcons();
            }
        } else if (ctx.questions) {
            ctx.questions->MsgBox(RenameFailureText(folder + name), MsgButtons::Ok, MsgIcon::None,
                                  kAppTitle);
        }
    }
    // No return happens between the two switches, so panes made busy are always made ready again.
    if (ctx.setPanesEnabled) {
        ctx.setPanesEnabled(true);
    }
    return true;
}

}  // namespace tandemo
