#pragma once

#include <QString>
#include <QStringList>

namespace tandemo {

class GridModel;
class IMyMsgBox;
class IQuestions;
class ToolFiles;
struct ToolsRunHooks;

struct ReplaceResult {
    QString backupFolder;  // empty: no backup folder, the run did not start
    int rewritten = 0;     // files rewritten
    bool stopped = false;  // Stop ended the row loop early
    double seconds = 0;    // duration of the run
};

// "Remplacer !": in every entry row both checked and found, replaces the
// search texts by their paired replacement texts (pairs in list order, each
// on the result of the previous ones). Each file is read once; its new
// content goes into place in batches (ReplaceBatch): written unnamed,
// flushed with the rest of its batch, then the file is saved into a new
// backup folder `base`/SauvegardeN under its path relative to `base` (a hard
// link to the very file that was read, or a copy) and the new content takes
// its place in one step. A file that does not lie below `base`, cannot be
// read, backed up or rewritten, or that another program changed after it
// was read, is left as it was (with no backup) and gets an entry in
// `errors`. Read-only, hidden and system files are asked about first
// (`box`, one answer memory for the run); "Annuler" ends the row loop. Stop
// and "Annuler" still finish the rows before them. A file is replaced once
// per run: a later row that leads to a file the run has already rewritten
// (a link beside its target, a folder reached twice) is only marked
// replaced, and its backup gets that row's name as well. Each name of a file
// with several (hard links) is rewritten as a file of its own, which splits
// them.
ReplaceResult ReplaceInFiles(GridModel& grid, const QStringList& searchTexts,
                             const QStringList& replacementTexts, const QString& base,
                             const ToolsRunHooks& hooks, IMyMsgBox& box, IQuestions* questions,
                             QStringList& errors, ToolFiles& files);

}  // namespace tandemo
