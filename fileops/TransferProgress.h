#pragma once

#include <QString>
#include <QtGlobal>

namespace tandemo {

// The public progress state of one transfer run. The transfer engine, the
// folder walk and the copy progress routine write it; the progress window
// `frmCopy` reads it on its own 120 ms timer and redraws from it, and its
// buttons write the pause and cancel requests back. One instance lives as long
// as the progress window.
struct TransferProgress {
    // --- Written by the window's buttons (and the engine) ---
    bool CancelRequested = false;  // "Annuler", the window closed, or the engine
    bool Paused = false;           // "Reprendre" shown: the run waits
    // `gCopyCancel`: "Annuler" sets it to 1 (closing the window does not), which
    // stops the file copy in progress at once; the engine sets it to 0 before
    // each copy.
    int CopyCancel = 0;

    // --- Written by the engine ---
    quint8 AnimSet = 1;          // 1 copy or move, 0 delete
    double TotalBytes = 0;       // bytes of the whole run
    double CurrentFileDone = 0;  // bytes copied of the current file (0 between files)
    double CurrentFileSize = 0;  // size of the current file
    double DoneBytes = 0;        // bytes of every file already copied in the run
    double StartSeconds = 0;     // clock seam seconds at the start of the run

    QString Caption;       // the window's caption for this run
    QString RootSource;    // the source folder
    QString RootDest;      // the destination folder (not shown for a delete)
    QString CurrentFile;   // `gCurrentFile`: the entry being handled
    int CurrentIndex = 0;  // `gCurrentIndex`: paste-list index of that entry; for
                           // a delete, of the first entry not yet in the trash
    int ItemCount = 0;     // paste-list items of the run (the overall bar's maximum
                           // + 1); grows when listed folders are expanded

    bool IsDelete() const { return AnimSet == 0; }
};

}  // namespace tandemo
