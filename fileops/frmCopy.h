#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

#include "fileops/TransferProgress.h"

namespace tandemo {

class IClock;

// The progress window of a transfer: an animation, the source and destination
// folders, the entry being handled on three lines, the overall and per-file
// bars, the bytes copied and remaining and the time remaining, with "Pause"
// and "Annuler". It holds the run's public progress state (`State`), which
// the transfer writes, and redraws itself from it every 120 ms while a run is
// on. Shown modeless without owner at the start of a run, hidden at its end;
// closing it only requests a cancel.
class frmCopy : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 120;

    explicit frmCopy(IClock& clock, QWidget* parent = nullptr);
    ~frmCopy() override;

    // The public progress state of the run.
    TransferProgress State;

    // Start of a run: caption, folders, bars and the destination details from
    // `State`, the run unpaused ("Pause"), then shows the window and starts
    // the refresh. "Pause" and "Annuler" act only between BeginRun and EndRun.
    void BeginRun();
    // End of a run: the refresh stops, the pause button reads "Pause" again
    // and the window hides.
    void EndRun();
    bool RunActive() const { return TimerGif->isActive(); }

    // The entry label, as the transfer writes it (a folder being walked).
    void SetLabFile(const QString& text) { labFile->setText(text); }
    // The per-file bar, as the copy's progress writes it.
    void SetFileBar(int percent, bool shown);

    // The entry as three lines: the folder (split at its last "/" within the
    // first 80 characters when it is longer than that), and the name; a short
    // folder leaves the middle line empty.
    static QString FormatPathForLabel(const QString& path);

    // --- Handlers ---
    void cmdCancel_Click();
    void cmdPause_Click();
    void TimerGif_Timer();

    // --- Controls ---
    QLabel* PictureAnim = nullptr;
    QLabel* Label1 = nullptr;  // "Depuis"
    QLabel* Label2 = nullptr;  // "Vers ->"
    QLabel* labRootSource = nullptr;
    QLabel* labRootDest = nullptr;
    QLabel* labFile = nullptr;
    QProgressBar* VokProgressBar1 = nullptr;     // overall: the entry's index
    QProgressBar* VokProgressBarFile = nullptr;  // per file, 0 to 100
    QLabel* labOctets = nullptr;
    QLabel* labTemps = nullptr;
    QPushButton* cmdPause = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* TimerGif = nullptr;

    quint8 AnimFrame = 0;  // frame shown, 1 to 16; 0 before the first
    double LastSpeed = 0;  // bytes per millisecond over the whole run

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPauseState();

    IClock& m_clock;
    std::array<QList<QPixmap>, 2> m_frames;
};

}  // namespace tandemo
