#include "tools/ReplaceInFiles.h"

#include <cerrno>
#include <map>
#include <new>

#include "common/Clock.h"
#include "common/FileHandles.h"
#include "common/GridModel.h"
#include "fileops/AttributeQuestion.h"
#include "tools/Backups.h"
#include "tools/ErrorList.h"
#include "tools/ReplaceBatch.h"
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
    const double startTime = hooks.clock.Seconds();
    errors.clear();
    AttributeMemory memory;
    result.backupFolder = CreateSavePath(base, files, questions);
    if (result.backupFolder.isEmpty()) {
        return result;
    }
    const std::vector<CompiledPair> pairs = CompilePairs(searchTexts, replacementTexts);
    const int rowCount = EntryRowCount(grid);
    RowPacer pacer(hooks);
    // The files this run has replaced, each with its backup. A rewrite puts a
    // new file in place of the old one, so a later row that leads to one of
    // these (a link beside its target, a folder reached twice through a link,
    // the same row twice) names a file already replaced. Another name of the
    // old file (a hard link) still holds the old content and is replaced in
    // its turn.
    std::map<FileId, QString> written;
    ReplaceBatch batch(files, base, result.backupFolder);
    const auto commit = [&] {
        batch.Commit([&](const ReplaceBatch::Outcome& outcome) {
            if (outcome.err != 0) {
                errors << ErrorEntry(outcome.path, kErrorLeadIn, ErrorDescription(outcome.err));
                return;
            }
            written.emplace(outcome.made, outcome.backup);
            grid.SetRowData(outcome.row, (grid.RowData(outcome.row) | rdReplaced) & ~rdPainted);
            ++result.rewritten;
        });
    };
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
        FileId id;
        bool regular = false;
        bool link = true;
        bool known = files.Look(path, id, regular, link);
        if (known && batch.Holds(id)) {
            // Another row of the batch leads to this file: the batch goes into
            // place first, so that this row sees what that row made of it.
            commit();
            known = files.Look(path, id, regular, link);
        }
        if (const auto done = known ? written.find(id) : written.end(); done != written.end()) {
            // Replaced once only; its backup gets this row's name too.
            int err = 0;
            if (!AddBackupName(path, base, result.backupFolder, done->second, files, err)) {
                errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            }
            grid.SetRowData(row, (flags | rdReplaced) & ~rdPainted);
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
        // Where no question can have waited since, that look is the one the
        // read needs (a regular file, and whether the path is a link).
        const bool looked =
            known && regular && (flags & (rdReadOnly | rdHidden | rdSystem | rdDirectory)) == 0;
        QByteArray content;
        FileStamp stamp;
        int fd = -1;
        int err = 0;
        try {
            files.ReadOpen(path, content, stamp, fd, err, looked);
        } catch (const std::bad_alloc&) {
            err = ENOMEM;  // too large for the memory left: this row only fails
        }
        FdCloser opened(fd);
        if (opened.Get() < 0) {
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
        // The backup will be the content just read, so it is exactly what
        // the replacements were applied to.
        if (const int added =
                batch.Add(row, path, opened.Release(), stamp, content, replaced, looked && !link);
            added != 0) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(added));
        }
        if (batch.Full()) {
            commit();
        }
    }
    // Also after Stop or "Annuler": the rows before it are done whole.
    commit();
    result.seconds = hooks.clock.Seconds() - startTime;
    return result;
}

}  // namespace tandemo
