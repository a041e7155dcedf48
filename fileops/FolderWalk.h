#pragma once

#include <QString>
#include <QStringList>

namespace tandemo {

class IQuestions;
class IYield;
class ITransferHost;
struct TransferProgress;

// What the folder walk reads and writes outside itself.
struct WalkContext {
    IQuestions& questions;       // the missing-folder message
    IYield& yield;               // runs pending window events
    TransferProgress& progress;  // TotalBytes grows; Paused is waited on
    ITransferHost& host;         // StopRequested, read and cleared
};

// Expands one listed folder: every plain file below `root`, breadth first
// (the root's files, then those of each sub-folder level by level), as paths
// relative to the source folder: the folder from the character after
// `baseLength`, then the name ("2019/Mars/Note.txt"). Files whose name begins
// with "." are left out; hidden sub-folders are walked; a symbolic link is
// never descended (a link that leads somewhere is listed like a file, to be
// copied, moved or trashed as a link); fifos, sockets, devices and dangling
// links are left out. Each found file's size is added to progress.TotalBytes.
// Waits while progress.Paused (a cancel does not end that wait); stops early
// on the host's StopRequested and clears it before returning. A folder that
// cannot be read is passed over. When the root does not exist, shows "Le
// dossier : " ... " n'existe pas ou n'est pas disponible" and returns false.
//
// `list` is emptied, then receives the files found; `count` their number.
// True when at least one file was found.
bool Quick_recursive_search(const QString& root, int& count, QStringList& list, int baseLength,
                            const WalkContext& context);

// Removes, at the end of a move or a delete, each folder `base` + item of
// `list` (items relative to `base`, without a trailing "/"), with its
// sub-folders, only when no file of any kind (dot-files, links, special files
// included) is left anywhere below it; a folder that still holds one stays
// whole. Links are never followed. The list is emptied item by item; a
// permission error passes over that folder, any other error ends the removal
// silently with the remaining items left in the list.
void supprimerDir(QStringList& list, const QString& base);

}  // namespace tandemo
