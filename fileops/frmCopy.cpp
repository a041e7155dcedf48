#include "fileops/frmCopy.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/Clock.h"
#include "common/TextFormat.h"
#include "fileops/CopyAnimation.h"

namespace tandemo {

namespace {

const QString kPause = QStringLiteral("Pause");
const QString kResume = QStringLiteral("Reprendre");
// The transfer's entry label while it walks a listed folder; the refresh
// leaves it alone then.
const QString kWalkLabel = QStringLiteral("Recherche des fichiers dans le dossier :");
constexpr int kSplitAt = 80;

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    // Long paths must not resize the window at every refresh.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A folder too wide for its label goes on to a second line after the last
// "/" that still fits on the first.
QString WrapFolder(const QString& folder, const QLabel& label) {
    const QFontMetrics fm(label.font());
    const int width = label.width();
    if (fm.horizontalAdvance(folder) <= width) {
        return folder;
    }
    int cut = -1;
    for (int i = folder.indexOf(QLatin1Char('/')); i >= 0;
         i = folder.indexOf(QLatin1Char('/'), i + 1)) {
        if (fm.horizontalAdvance(folder.left(i + 1)) > width) {
            break;
        }
        cut = i;
    }
    return cut < 0 ? folder : folder.left(cut + 1) + QLatin1Char('\n') + folder.mid(cut + 1);
}

}  // namespace

frmCopy::frmCopy(IClock& clock, QWidget* parent) : QWidget(parent, Qt::Window), m_clock(clock) {
    setWindowTitle(QStringLiteral("Copy/Cut"));
    for (int set = 0; set < 2; ++set) {
        for (int f = 1; f <= kCopyFrameCount; ++f) {
            m_frames[set].append(QPixmap::fromImage(DrawCopyFrame(set, f)));
        }
    }
    PictureAnim = new QLabel(this);
    PictureAnim->setFixedSize(kCopyFrameSize);
    Label1 = new QLabel(QStringLiteral("Depuis"), this);
    Label2 = new QLabel(QStringLiteral("Vers ->"), this);
    labRootSource = MakeLabel(QStringLiteral("labRootSource"), this);
    labRootDest = MakeLabel(QStringLiteral("labRootDest"), this);
    labFile = MakeLabel(QStringLiteral("labFile"), this);
    VokProgressBar1 = new QProgressBar(this);
    VokProgressBar1->setTextVisible(false);
    VokProgressBarFile = new QProgressBar(this);
    VokProgressBarFile->setRange(0, 100);
    VokProgressBarFile->setTextVisible(false);
    labOctets = MakeLabel(QStringLiteral("Octets restants"), this);
    labTemps = MakeLabel(QStringLiteral("Temps restant"), this);
    cmdPause = new QPushButton(kPause, this);
    cmdCancel = new QPushButton(QStringLiteral("Annuler"), this);
    TimerGif = new QTimer(this);
    TimerGif->setInterval(kRefreshMs);

    // The entry label holds three lines of about 80 characters.
    const QFontMetrics fm(labFile->font());
    const int textWidth = std::max(520, fm.horizontalAdvance(QLatin1Char('N')) * (kSplitAt + 2));
    labFile->setMinimumWidth(textWidth);
    labFile->setFixedHeight(fm.lineSpacing() * 3 + 4);
    labFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The pause button also holds "Reprendre".
    cmdPause->setMinimumWidth(QFontMetrics(cmdPause->font()).horizontalAdvance(kResume) + 32);

    auto* folders = new QGridLayout;
    folders->addWidget(Label1, 0, 0, Qt::AlignTop);
    folders->addWidget(labRootSource, 0, 1);
    folders->addWidget(Label2, 1, 0, Qt::AlignTop);
    folders->addWidget(labRootDest, 1, 1);
    folders->setColumnStretch(1, 1);
    auto* head = new QHBoxLayout;
    head->addWidget(PictureAnim, 0, Qt::AlignTop);
    head->addLayout(folders, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPause);
    buttons->addWidget(cmdCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(labFile);
    column->addWidget(VokProgressBar1);
    column->addWidget(VokProgressBarFile);
    column->addWidget(labOctets);
    column->addWidget(labTemps);
    column->addLayout(buttons);
    // The window keeps its size whatever the labels say; the progress
    // bars keep their place when the per-file bar hides.
    QSizePolicy keep = VokProgressBarFile->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    VokProgressBarFile->setSizePolicy(keep);
    // The two folders take two lines each when they are long.
    for (QLabel* root : {labRootSource, labRootDest}) {
        root->setFixedHeight(fm.lineSpacing() * 2 + 2);
        root->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    adjustSize();
    setFixedSize(size());
    layout()->activate();

    connect(cmdCancel, &QPushButton::clicked, this, &frmCopy::cmdCancel_Click);
    connect(cmdPause, &QPushButton::clicked, this, &frmCopy::cmdPause_Click);
    connect(TimerGif, &QTimer::timeout, this, &frmCopy::TimerGif_Timer);
}

frmCopy::~frmCopy() = default;

QString frmCopy::FormatPathForLabel(const QString& path) {
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    QString folderText;
    if (folder.size() > kSplitAt) {
        // The last "/" at or before character 80; none gives an empty first line.
        const int at = folder.left(kSplitAt).lastIndexOf(QLatin1Char('/'));
        folderText = folder.left(at + 1) + QLatin1Char('\n') + folder.mid(at + 1);
    } else {
        folderText = folder + QLatin1Char('\n');
    }
    return folderText + QLatin1Char('\n') + name;
}

void frmCopy::BeginRun() {
    setWindowTitle(State.Caption);
    const bool details = !State.IsDelete();
    labRootDest->setVisible(details);
    VokProgressBarFile->setVisible(details);
    labOctets->setVisible(details);
    labTemps->setVisible(details);
    labFile->clear();
    labRootDest->setText(WrapFolder(State.RootDest, *labRootDest));
    labRootSource->setText(WrapFolder(State.RootSource, *labRootSource));
    // Texts of the previous run do not show in this one.
    labOctets->setText(QStringLiteral("Octets restants"));
    labTemps->setText(QStringLiteral("Temps restant"));
    labRootSource->setToolTip(State.RootSource);
    labRootDest->setToolTip(State.RootDest);
    VokProgressBar1->setRange(0, std::max(0, State.ItemCount - 1));
    VokProgressBar1->setValue(0);
    VokProgressBarFile->setValue(0);
    // Every run starts unpaused, whatever reached the button since the last.
    State.Paused = false;
    ShowPauseState();
    show();
    raise();
    TimerGif->start();
}

void frmCopy::EndRun() {
    State.Paused = false;
    ShowPauseState();
    TimerGif->stop();
    hide();
}

void frmCopy::SetFileBar(int percent, bool shown) {
    VokProgressBarFile->setValue(std::clamp(percent, 0, 100));
    VokProgressBarFile->setVisible(shown && !State.IsDelete());
}

void frmCopy::ShowPauseState() {
    cmdPause->setText(State.Paused ? kResume : kPause);
}

void frmCopy::cmdCancel_Click() {
    // A click handled after its run ended belongs to no run: the next one
    // must not start cancelled.
    if (!RunActive()) {
        return;
    }
    // Also stops the file copy in progress at once.
    State.CancelRequested = true;
    State.CopyCancel = 1;
}

void frmCopy::cmdPause_Click() {
    // Likewise, the next run must not start paused.
    if (!RunActive()) {
        return;
    }
    State.Paused = cmdPause->text() != kResume;
    ShowPauseState();
}

void frmCopy::closeEvent(QCloseEvent* event) {
    // The window is never destroyed. During a run a close is a cancel request
    // that lets the current copy finish; the run hides the window when it stops.
    if (RunActive()) {
        State.CancelRequested = true;
        event->ignore();
        return;
    }
    event->ignore();
    hide();
}

void frmCopy::TimerGif_Timer() {
    ++AnimFrame;
    if (AnimFrame > kCopyFrameCount) {
        AnimFrame = 1;
    }
    const int set = State.AnimSet == 0 ? 0 : 1;
    PictureAnim->setPixmap(m_frames[set].value(AnimFrame - 1));
    if (!labFile->text().startsWith(kWalkLabel)) {
        labFile->setText(FormatPathForLabel(State.CurrentFile));
    }
    // Listed folders add entries as they are walked.
    VokProgressBar1->setMaximum(std::max(0, State.ItemCount - 1));
    VokProgressBar1->setValue(State.CurrentIndex);
    ShowPauseState();

    const double copied = State.DoneBytes + State.CurrentFileDone;
    const double remaining = std::max(0.0, State.TotalBytes - copied);
    labOctets->setText(FormatSize(copied) + QStringLiteral(" copiés / ") + FormatSize(remaining) +
                       QStringLiteral(" restants"));
    if (copied <= 0) {
        return;
    }
    // The average speed over the whole run; no time elapsed yet gives no estimate.
    const double elapsedMs = (m_clock.Seconds() - State.StartSeconds) * 1000.0;
    if (!(elapsedMs > 0)) {
        return;
    }
    LastSpeed = copied / elapsedMs;
    const double seconds = remaining / LastSpeed / 1000.0;
    if (!std::isfinite(seconds)) {
        return;
    }
    labTemps->setText(SecondesToTime(seconds, true) + QStringLiteral(" restantes"));
}

}  // namespace tandemo
