#pragma once

#include <QString>

namespace tandemo {

// What the transfer engine asks of the windows and the panes. The program
// implements it over `frmCopy`, the two panes and the check box
// `chkCopyFullPath`; the tests and the benchmarks with a recorder.
class ITransferHost {
public:
    virtual ~ITransferHost() = default;

    // --- The progress window `frmCopy` ---
    // Shows the window modeless and starts its 120 ms refresh, once the engine
    // has filled the progress state of the run (caption, folders, AnimSet:
    // the destination details are hidden for a delete, ItemCount, counters).
    virtual void ShowProgress() = 0;
    // Stops the refresh and hides the window (the engine has set Paused back
    // to false, so the pause button reads "Pause" again).
    virtual void HideProgress() = 0;
    // Writes the entry label `labFile` at once: empty at the start, the walk's
    // "Recherche des fichiers dans le dossier :" text, or the entry. The
    // window's timer then replaces it with the formatted current file, except
    // while it begins with "Recherche des fichiers dans le dossier :".
    virtual void SetFileLabel(const QString& text) = 0;
    // The per-file bar: its value (0 to 100) and whether it shows.
    virtual void SetFileBar(int percent, bool visible) = 0;

    // --- The panes ---
    // The state of `chkCopyFullPath` of the top pane (checked: each entry
    // keeps its relative path at the destination; unchecked: its name only).
    virtual bool CopyFullPath() const = 0;
    // The engine emptied the paste list: "Coller" is disabled in both panes.
    virtual void PasteDisabled() = 0;
    // The text of the path box `TxtPath` of pane 0 (top) or 1 (bottom).
    virtual QString PaneFolder(int pane) const = 0;
    // Lists pane 0 or 1 again (`Rechercher`).
    virtual void RelistPane(int pane) = 0;
    // `StopRequested` of the bottom pane, read and cleared by the folder walk.
    virtual bool StopRequested() const = 0;
    virtual void ClearStopRequest() = 0;
};

}  // namespace tandemo
