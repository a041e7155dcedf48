#pragma once

#include <QString>

namespace tandemo {

class IClock;
class IMyMsgBox;
class IQuestions;
class IYield;
class ITransferHost;
class PasteList;
struct TransferProgress;

// Everything one run of the transfer engine works with.
struct TransferContext {
    PasteList& pasteList;        // read, appended to, kept or emptied
    TransferProgress& progress;  // the progress window's state
    ITransferHost& host;         // the windows and panes
    IQuestions& questions;       // message boxes (the 2-second question, errors)
    IMyMsgBox& myMsgBox;         // the overwrite and attribute questions
    IClock& clock;               // durations, the 2-second question, the bar's 120 ms
    IYield& yield;               // runs pending window events
};

// Carries out the paste list into `destination` (a folder path): copies or
// moves the listed files and folders there (a listed folder is created and
// expanded into its files by the folder walk), or sends them to the trash
// for a "Delete" list. Asks before overwriting a file and before touching a
// read-only, hidden or system item; shows the progress window; waits while
// paused; stops on a cancel. A move within one file system renames; across
// file systems (or when a rename fails) it copies then deletes. A copy or move
// onto the same file never harms it; a failed or cancelled overwrite leaves
// the old destination whole. At the end: removes the emptied source folders of
// a move or a delete, keeps the list of a Copy that was not cancelled and
// empties the others, lists again the panes that show the destination (and the
// source, for a move or a delete), exact comparison.
//
// Returns "" when the list has no entry; "Fichiers Copiés en ...",
// "Fichiers Déplacés en ...", "Fichiers Supprimés en ..." with the duration;
// or "Action Annulée". The callers set gTransferRunning around the call and
// apply the move destination rule (MoveDestinationAllowed) before it; an
// empty or relative destination of a copy or a move is refused here too (the
// result is then "").
QString CollerLesFichiers(const QString& destination, const TransferContext& context);

}  // namespace tandemo
