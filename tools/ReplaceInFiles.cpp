#include "tools/ReplaceInFiles.h"

#include <cerrno>
#include <new>

#include "common/Clock.h"
#include "fileops/AttributeQuestion.h"
#include "common/GridModel.h"
#include "tools/Backups.h"
#include "tools/ErrorList.h"
#include "tools/ReplaceForms.h"
#include "tools/SearchPattern.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

namespace tandemo {

ReplaceResult ReplaceInFiles(GridModel& grid, const QStringList& searchTexts,
                             const QStringList& replacementTexts, const QString& base,
                             const ToolsRunHooks& hooks, IMyMsgBox& box, IQuestions* questions,
                             QStringList& errors, ToolFiles& files) {
    ReplaceResult result;
    const double startTime = hooks.clock ? hooks.clock->Seconds() : 0.0;
    errors.clear();
    AttributeMemory memory;
    result.backupFolder = CreateSavePath(base, files, questions);
    if (result.backupFolder.isEmpty()) {
        return result;
    }
    const std::vector<CompiledPair> pairs = CompilePairs(searchTexts, replacementTexts);
    const int rowCount = EntryRowCount(grid);
    RowPacer pacer(hooks);
    QByteArray content;
    FileStamp stamp;
    for (int row = 1; row <= rowCount; ++row) {
        if (pacer.StopBefore(row)) {
            result.stopped = true;
            break;
        }
        const qint32 flags = grid.RowData(row);
        if ((flags & (rdChecked | rdFound)) != (rdChecked | rdFound)) {
            continue;
        }
        const QString path = RowPath(grid, row);
        // A file that cannot be backed up below the base is never rewritten:
        // it is neither asked about nor read.
        if (RelativeToBase(path, base).isEmpty()) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(kErrOutsideBase));
            continue;
        }
        const QString name = grid.TextMatrix(row, colName);
        const AttributeDecision decision = TesterAttribut(
            box, memory, name, QStringLiteral("Fichier"), QStringLiteral("Remplacer"),
            static_cast<quint32>(flags) & (rdReadOnly | rdHidden | rdSystem | rdDirectory));
        if (decision == attrCancelAll) {
            break;
        }
        if (decision == attrSkip) {
            continue;
        }
        int err = 0;
        bool read = false;
        try {
            read = files.Read(path, content, stamp, err);
        } catch (const std::bad_alloc&) {
            err = ENOMEM;  // too large for the memory left: this row only fails
        }
        if (!read) {
            content.clear();
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            continue;
        }
        QByteArray replaced;
        try {
            replaced = content;
            for (const CompiledPair& pair : pairs) {
                replaced = ApplyPair(replaced, pair, hooks.yield);
            }
        } catch (const std::bad_alloc&) {
            // Nothing half replaced is ever written: the file stays as it is.
            errors << ErrorEntry(path, kReplaceJokerLeadIn, ErrorDescription(ENOMEM));
            continue;
        }
        // The backup is the content just read, so it is exactly what the
        // replacements were applied to.
        if (!BackUpFichier(path, base, result.backupFolder, content, stamp, files, questions,
                           err)) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            continue;
        }
        if (!files.Rewrite(path, replaced, stamp, err)) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            continue;
        }
        grid.SetRowData(row, (flags | rdReplaced) & ~rdPainted);
        ++result.rewritten;
    }
    result.seconds = hooks.clock ? hooks.clock->Seconds() - startTime : 0.0;
    return result;
}

}  // namespace tandemo
