#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "common/Services.h"

class QTimer;
class QWidget;

namespace tandemo {

class FilePane;
class PaneImages;

// The two panes and what they share: the seams, the pictures and the work
// lists that the top pane holds for both, the busy switch and the busy
// animation. A pane reaches the other one through it.
class PanePair : public QObject {
    Q_OBJECT
public:
    explicit PanePair(Services services, QObject* parent = nullptr);

    void SetPanes(FilePane* top, FilePane* bottom);
    // A pane that goes away: the pair no longer reaches it.
    void ForgetPane(const FilePane* pane);
    FilePane* frmTop() const { return m_top; }
    FilePane* frmBottom2() const { return m_bottom; }
    FilePane* Pane(int paneIndex) const { return paneIndex == 0 ? m_top : m_bottom; }

    const Services& services() const { return m_services; }
    PaneImages* Images() const { return m_images; }
    void SetImages(PaneImages* images) { m_images = images; }

    // The busy switch of both panes: `enable` false makes both busy, true
    // ready; `progressBar` 1 shows the top pane's bar while busy, 2 the
    // bottom pane's, 0 touches none. Disabling the panes takes the focus away
    // from them: becoming ready puts it back where it was.
    void SetPanesEnabled(bool enable, int progressBar);
    // One step of the busy animation (the top pane's timer, every 300 ms).
    void TimerParcourir_Timer();

    // Jobs that run inside a handler: the main window waits for them before it
    // closes (it asks them to stop).
    int JobsRunning() const { return m_jobsRunning + m_sideJobsRunning; }
    // A job runs (listing, sort, find, replace, compare): only Stop acts,
    // and every command refuses to start.
    bool Busy() const { return m_jobsRunning > 0; }
    void JobStarted() { ++m_jobsRunning; }
    void JobEnded();
    // A side job runs (the saved list is written): it leaves the panes as they
    // are (the top pane is disabled while the list is saved, the bottom pane
    // stays usable), and only the commands that would start a second job
    // inside its yields refuse to start.
    bool SideJobRunning() const { return m_sideJobsRunning > 0; }
    void SideJobStarted() { ++m_sideJobsRunning; }
    void SideJobEnded();

    // What a command is, for the guard below.
    enum class Command {
        Any,   // refused only while a job runs (check marks, opening a file row)
        Rows,  // changes rows or rewrites the paste list: also refused while a
               // transfer runs
        Job,   // starts a job (a listing, a sort, a transfer, a tool): also
               // refused while a transfer or a side job runs
    };
    // The one guard every command of the panes asks before it starts: while a
    // job runs only Stop acts, while a transfer runs nothing starts a job or
    // changes rows, and while a side job runs nothing starts a job.
    bool MayStart(Command command) const;
    void RequestStop();

    // Hidden work list held by the top pane for both panes: the folder queue
    // of the listing, the error list of the find and the replace.
    QStringList List2;

    // Set by the file operations through the panes:
    // A transfer runs: the commands that start a job or change rows do nothing.
    bool gTransferRunning = false;
    // A rename box is open: the busy switch then runs no busy animation and
    // shows no Stop button, and no other edit starts.
    bool gRenaming = false;

Q_SIGNALS:
    void AllJobsEnded();

private:
    void RestoreFocus();

    Services m_services;
    FilePane* m_top = nullptr;
    FilePane* m_bottom = nullptr;
    PaneImages* m_images = nullptr;
    int m_jobsRunning = 0;
    int m_sideJobsRunning = 0;
    QPointer<QWidget> m_focusBeforeBusy;  // the focused control of a pane when it became busy
    bool m_panesBusy = false;
};

}  // namespace tandemo
