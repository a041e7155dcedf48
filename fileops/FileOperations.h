#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "panes/PanesState.h"

namespace tandemo {

class FilePane;
class PaneDragDrop;
class PaneEdits;
class PaneFileCommands;
class PanePair;
class TransferRunner;

// The file operations attached to both panes: in each pane the copy, cut,
// delete and paste commands, the edits (rename, new items, attributes,
// accents) and the drag and drop, connected to the pane's grid menu and
// timers; and the one transfer runner over the program's paste list. The
// panes know nothing of them: each command hangs on an entry of the grid
// menu, which the grid's keys trigger too.
class FileOperations : public QObject {
    Q_OBJECT
public:
    // Attaches to the panes the pair holds now (both set by SetPanes); the
    // pair owns the result.
    explicit FileOperations(PanePair& pair);
    ~FileOperations() override;

    TransferRunner& Transfers() { return *m_transfers; }
    // A pane's parts; nullptr once that pane is gone.
    PaneFileCommands* Commands(PaneIndex pane) const;
    PaneEdits* Edits(PaneIndex pane) const;
    PaneDragDrop* DragDrop(PaneIndex pane) const;

private:
    void Attach(FilePane& pane);

    struct PaneParts {
        QPointer<PaneFileCommands> commands;
        QPointer<PaneEdits> edits;
        QPointer<PaneDragDrop> dragDrop;
    };
    PanePair& m_pair;
    TransferRunner* m_transfers;
    std::array<PaneParts, 2> m_panes;
};

// Attaches the file operations to the panes of `pair` (see FileOperations).
FileOperations& AttachFileOperations(PanePair& pair);

}  // namespace tandemo
