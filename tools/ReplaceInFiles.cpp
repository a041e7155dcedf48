#include "tools/ReplaceInFiles.h"

#include <cerrno>
#include <map>
#include <new>

#include "common/Clock.h"
#include "common/GridModel.h"
#include "fileops/AttributeQuestion.h"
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
    QByteArray content;
    FileStamp stamp;
    // The files this run has written, each with its backup. A rewrite puts a
    // new file in place of the old one, so a later row that leads to one of
    // these (a link beside its target, a folder reached twice through a link,
    // the same row twice) names a file already replaced. Another name of the
    // old file (a hard link) still holds the old content and is replaced in
    // its turn.
    std::map<FileId, QString> written;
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
        if (!written.empty()) {
            FileId id;
            if (const auto done = files.Identify(path, id) ? written.find(id) : written.end();
                done != written.end()) {
                // Replaced once only; its backup gets this row's name too.
                int err = 0;
                if (!AddBackupName(path, base, result.backupFolder, done->second, files, err)) {
                    errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
                }
                grid.SetRowData(row, (flags | rdReplaced) & ~rdPainted);
                continue;
            }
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
        bool linked = false;
        if (!BackUpFichier(path, base, result.backupFolder, content, stamp, files, linked, err)) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            continue;
        }
        const QString backup = BackupPath(path, base, result.backupFolder);
        FileId made;
        if (!files.Rewrite(path, replaced, stamp, made, err)) {
            errors << ErrorEntry(path, kErrorLeadIn, ErrorDescription(err));
            if (linked) {
                // The file stays: its backup must not be another name of it.
                files.Unshare(backup, content, stamp);
            }
            continue;
        }
        written.emplace(made, backup);
        grid.SetRowData(row, (flags | rdReplaced) & ~rdPainted);
        ++result.rewritten;
    }
    result.seconds = hooks.clock.Seconds() - startTime;
    return result;
}

}  // namespace tandemo
