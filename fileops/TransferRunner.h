#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "fileops/TransferHost.h"

namespace tandemo {

class PanePair;
class PasteList;
class frmCopy;
class frmViewPaste;

// Runs the transfer engine for both panes: the one progress window, the
// paste-list window, and what the engine asks of the panes (the host). Every
// transfer of the program goes through Run, which sets the panes' gTransferRunning
// around the engine, so that no command rewrites the paste list or starts a
// second transfer while one runs.
class TransferRunner : public QObject, public ITransferHost {
    Q_OBJECT
public:
    TransferRunner(PanePair& pair, PasteList& pasteList);
    ~TransferRunner() override;

    PasteList& List() const { return m_list; }

    // Carries out the paste list into `destination` and returns the result
    // text; "" without running when a transfer already runs.
    QString Run(const QString& destination);
    bool Running() const;

    // The main window closes: a running transfer is cancelled at once (the
    // copy in progress stops, a waiting question answers "Annuler"). The run
    // then ends as cancelled and Ended is emitted.
    void CancelForClose();

    // "Coller" in both panes.
    void SetPasteEnabled(bool enabled);

    // The windows, made on first use and never destroyed.
    frmCopy& ProgressWindow();
    frmViewPaste& PasteListWindow();

    // --- ITransferHost ---
    void ShowProgress() override;
    void HideProgress() override;
    void SetFileLabel(const QString& text) override;
    void SetFileBar(int percent, bool visible) override;
    bool CopyFullPath() const override;
    void PasteDisabled() override;
    QString PaneFolder(int pane) const override;
    void RelistPane(int pane) override;
    bool StopRequested() const override;
    void ClearStopRequest() override;

Q_SIGNALS:
    // A transfer ended (the main window closes once it has).
    void Ended();

private:
    PanePair& m_pair;
    PasteList& m_list;
    std::unique_ptr<frmCopy> m_progress;
    std::unique_ptr<frmViewPaste> m_viewPaste;
};

}  // namespace tandemo
