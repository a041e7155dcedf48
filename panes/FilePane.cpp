/*
 * Builds one pane of a pane pair and keeps its controls laid out: a path bar, a folder tree beside
 * the grid, a status bar, a progress bar and timers, all placed in twips from the pane's design
 * size. The top pane also gets a tools frame, a browse timer and a 27-pixel picture, while the
 * other pane gets a Stop button. Each resize restarts a 300 ms timer, so LayoutControls runs once
 * after the resizing ends, using the offsets the Create steps used. Rechercher runs one folder
 * listing into the grid, using the pair's busy state, the bottom pane's stop flag and the top
 * pane's message label.
 */
#include "panes/FilePane.h"

#include <QDate>
#include <QLocale>
#include <QResizeEvent>

#include "common/GridModel.h"
#include "common/Services.h"
#include "common/Twips.h"
#include "common/Yield.h"
#include "panes/FolderListing.h"
#include "panes/GridColumns.h"
#include "panes/GridInput.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/HistoryComboBox.h"
#include "panes/PaneGridPictures.h"
#include "panes/PaneImages.h"
#include "panes/PaneNavigation.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/StatePicture.h"
#include "panes/StatusIndicator.h"
#include "panes/ToolsFrame.h"
#include "shelltree/FolderTree.h"
#include "shelltree/SmallIconList.h"

namespace tandemo {

namespace {

// Gives the button only a tooltip; SetButtonPictures gives it an icon later, when the pair has
// images.
QToolButton* MakePictureButton(QWidget* parent, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    return b;
}

}  // namespace

// Order matters: m_grid must exist before CreateTreeAndGrid hands it to the GridView. The helpers
// come last because each takes the whole pane and may reach any control.
FilePane::FilePane(PaneIndex index, PanePair& pair, QWidget* parent)
    : QWidget(parent), m_index(index), m_pair(pair) {
    const int W = kDesignWidth;
    const int H = kDesignHeight;
    resize(TwipsToPx(W), TwipsToPx(H));
    m_grid = new GridModel(this);
    CreatePathBar(W);
    CreateTreeAndGrid(W, H);
    CreateStatusAndTimers(H);
    CreateMenu();
    SetButtonPictures();
    m_navigation = new PaneNavigation(*this);
    m_gridPictures = new PaneGridPictures(*this);
    m_gridInput = new GridInput(*this);
}

// Without images the buttons keep no icon. The search-help icon is set only when the tools frame
// exists, which is only in the top pane.
void FilePane::SetButtonPictures() {
    const PaneImages* images = m_pair.Images();
    if (!images) {
        return;
    }
    cmdParent->setIcon(images->Button(PaneImages::cmdParent));
    cmdPrev->setIcon(images->Button(PaneImages::cmdPrev));
    cmdNext->setIcon(images->Button(PaneImages::cmdNext));
    cmdHisto->setIcon(images->Button(PaneImages::cmdHisto));
    if (FrameReplace) {
        FrameReplace->CmdAideSearch->setIcon(images->Button(PaneImages::CmdAideSearch));
    }
}

FilePane::~FilePane() {
    // The controls go with the pane, after it stopped being a FilePane: no
    // signal they send while they go (a focus change, a scroll) may reach the
    // pane's handlers, and the pair forgets it.
    const QList<QObject*> handlers{this,       m_navigation, m_gridPictures,
                                   m_gridMenu, m_gridInput,  m_indicator};
    // Every child is cut from every handler object except itself, so a helper that is also a child
    // keeps its own connections.
    for (QObject* child : findChildren<QObject*>()) {
        for (QObject* handler : handlers) {
            if (handler && handler != child)
                QObject::disconnect(child, nullptr, handler, nullptr);
        }
    }
    m_pair.ForgetPane(this);
}

// The right-hand controls sit at W minus a fixed offset, the same offsets LayoutControls applies
// again. With W = 12000, for example, cmdParent's left edge is at 5750 twips.
void FilePane::CreatePathBar(int W) {
    Label2_0 = new QLabel(QStringLiteral("Chemin ->"), this);
    PlaceTwips(Label2_0, 120, 90, 1455, 255);

    TxtPath = new QLineEdit(this);
    TxtPath->setText(IsTop() ? QStringLiteral("Collez le chemin et appuyer sur [Entrée]")
                             : QStringLiteral("Coller le chemin ou naviguez ci-dessous"));
    TxtPath->setToolTip(TxtPath->text());
    PlaceTwips(TxtPath, 840, 45, W - 7100, 285);

    cmdParent = MakePictureButton(this, QStringLiteral("Dossier Parent"));
    PlaceTwips(cmdParent, W - 6250, 0, 375, 375);
    cmdPrev = MakePictureButton(this, QStringLiteral("Dossier Précédent"));
    PlaceTwips(cmdPrev, W - 5850, 0, 420, 375);
    cmdPrev->hide();
    cmdHisto = MakePictureButton(this, PaneNavigation::kHistoryClosedTip);
    PlaceTwips(cmdHisto, W - 5410, 0, 300, 375);
    cmdHisto->hide();
    cmdNext = MakePictureButton(this, QStringLiteral("Dossier Suivant"));
    PlaceTwips(cmdNext, W - 5135, 0, 420, 375);
    cmdNext->hide();

    cmbHisto = new HistoryComboBox(this);
    cmbHisto->setPlaceholderText(QStringLiteral("historique"));
    cmbHisto->setToolTip(QStringLiteral("Historique"));
    QPalette hp = cmbHisto->palette();
    hp.setColor(QPalette::Base, QColor(255, 255, 192));
    cmbHisto->setPalette(hp);
    // Its left edge is W - 8950, so its 8500-twip width ends 450 twips short of the right edge,
    // one row below the path bar.
    PlaceTwips(cmbHisto, W - 8950, 360, 8500, 315);
    cmbHisto->hide();

    cmdSearch = new QPushButton(QStringLiteral("Rechercher"), this);
    PlaceTwips(cmdSearch, W - 4630, 60, 1095, 255);
    cmdSearch->hide();

    // The caption ends at the filter box it points at (the label's last 15
    // twips lie under the box); in sub-folder mode the search button stands
    // over the label's left part.
    Label1 = new QLabel(QStringLiteral("filtre ->"), this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setContentsMargins(0, 0, TwipsToPx(15), 0);
    PlaceTwips(Label1, W - 3750, 90, 735, 255);
    txtfiltre = new QLineEdit(QStringLiteral("*.*"), this);
    txtfiltre->setToolTip(
        QStringLiteral("filtre *.* ou *.zip ou *photo*.jp* ...etc (puis tapez Entrée)"));
    PlaceTwips(txtfiltre, W - 3030, 45, 1335, 285);
    chkSubDir = new QCheckBox(QStringLiteral("sous dossiers"), this);
    chkSubDir->setToolTip(QStringLiteral("inclure les sous dossiers dans la recherche"));
    PlaceTwips(chkSubDir, W - 1590, 60, 1455, 255);
}

void FilePane::CreateTreeAndGrid(int W, int H) {
    // The top pane keeps 2390 twips below the lists for the tools frame and status bar, and the
    // other pane keeps 750. With H = 9000 the top lists are 6610 twips tall.
    const int height = IsTop() ? H - 2390 : H - 750;
    TreeView1 = new FolderTree(this);
    PlaceTwips(TreeView1, 120, 360, 2955, height);

    MSHFlexGrid = new GridView(m_grid, this);
    PlaceTwips(MSHFlexGrid, 3120, 360, W - 3300, height);

    txtSaisie = new QLineEdit(this);
    txtSaisie->setToolTip(QStringLiteral("Entrée pour Valider"));
    QPalette sp = txtSaisie->palette();
    sp.setColor(QPalette::Base, QColor(255, 255, 192));
    txtSaisie->setPalette(sp);
    txtSaisie->hide();

    if (IsTop()) {
        // Only the top pane has FrameReplace, so code that uses it in the other pane must check it
        // for null first.
        FrameReplace = new ToolsFrame(W, this);
        PlaceTwips(FrameReplace, 120, H - 1930, W - 300, 1215);
    }
}

void FilePane::CreateStatusAndTimers(int H) {
    StatusBar1 = new PaneStatusBar(this);
    StatusBar1->setGeometry(0, height() - TwipsToPx(300), width(), TwipsToPx(300));
    StatusBar1->SetPanel(4, QStringLiteral("0 fichiers cochés"));
    // The indicator shows the Caps Lock state in the top pane and the date in the other, using the
    // pair's clock.
    m_indicator = new StatusIndicator(
        *StatusBar1, IsTop() ? StatusIndicator::Shows::CapsLock : StatusIndicator::Shows::Date,
        m_pair.services().clock, this);

    VokProgressBar1 = new QProgressBar(this);
    VokProgressBar1->setTextVisible(false);
    PlaceTwips(VokProgressBar1, 1080, H - 300, IsTop() ? 1370 : 1365, 255);
    VokProgressBar1->hide();

    // Only the non-top pane gets cmdStop, and LayoutControls moves it only in its non-top branch.
    if (!IsTop()) {
        cmdStop = new QPushButton(QStringLiteral("stop"), this);
        // Only a click stops: the button never takes the focus, so a key
        // meant for another control (Space) never presses it.
        cmdStop->setFocusPolicy(Qt::NoFocus);
        QPalette p = cmdStop->palette();
        p.setColor(QPalette::Button, QColor(255, 128, 128));
        cmdStop->setPalette(p);
        cmdStop->setGeometry(0, StatusBar1->y(), TwipsToPx(1060), TwipsToPx(255));
        cmdStop->hide();
        connect(cmdStop, &QPushButton::clicked, this, &FilePane::cmdStop_Click);
    }

    // Because every resize restarts this timer, a drag of the window edge leads to a single
    // layout, 300 ms after the last move.
    TimerResize = new QTimer(this);
    TimerResize->setInterval(300);
    connect(TimerResize, &QTimer::timeout, this, &FilePane::TimerResize_Timer);
    // The drag timers are created with their intervals but are not connected here.
    TimerDrag = new QTimer(this);
    TimerDrag->setInterval(220);
    timerDragMove = new QTimer(this);
    timerDragMove->setInterval(200);
    if (IsTop()) {
        TimerParcourir = new QTimer(this);
        TimerParcourir->setInterval(300);
        connect(TimerParcourir, &QTimer::timeout, &m_pair, &PanePair::TimerParcourir_Timer);
        Picture1 = QImage(27, 27, QImage::Format_ARGB32);
        Picture1.fill(Qt::white);
    }
    // The status bar and the Stop button stay glued to the bottom edge.
    StatusBar1->raise();
    if (cmdStop)
        cmdStop->raise();
    VokProgressBar1->raise();
}

void FilePane::CreateMenu() {
    m_gridMenu = new GridMenu(*this);
    MenuGrid = m_gridMenu->MenuGrid;
    menuRename = m_gridMenu->menuRename;
    menuNew = m_gridMenu->menuNew;
}

int FilePane::InnerWidthTwips() const {
    return PxToTwips(width());
}
int FilePane::InnerHeightTwips() const {
    return PxToTwips(height());
}

// The top pane defers its first layout through FirstLayoutPending and the resize timer.
// gEventsEnabled is off only while the replace lists are refilled and their index is set.
void FilePane::Form_Load() {
    TreeView1->SetupTree(GetSystemImageList());
    InitGridColumns(*m_grid, true);
    if (IsTop()) {
        FirstLayoutPending = true;
        TimerResize->start();
        PanesState& state = PanesState::Instance();
        state.gEventsEnabled = false;
        auto& lists = FrameReplace->cmbReplace;
        lists[0]->clear();
        lists[0]->addItem(QString());
        lists[0]->addItem(QStringLiteral("Ajouter une recherche"));
        lists[1]->clear();
        lists[1]->addItem(QString());
        lists[0]->setCurrentIndex(0);
        state.gEventsEnabled = true;
        InitShortcutOverlay();
    } else {
        // The stop flag starts cleared; cmdStop_Click sets it and nothing in this file clears it
        // again.
        StopRequested = false;
    }
}

void FilePane::Form_Unload() {
    TreeView1->TeardownTree();
}

// The status bar is placed at once, while the rest of the layout waits for the timer.
void FilePane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar is docked to the bottom edge, full width.
    StatusBar1->setGeometry(0, height() - TwipsToPx(300), width(), TwipsToPx(300));
    TimerResize->start();
}

void FilePane::TimerResize_Timer() {
    LayoutControls();
    // Stopping the timer after the layout makes one burst of resizes lead to one layout only.
    TimerResize->stop();
    if (IsTop()) {
        // The new layout may show more rows: repaint both grids, top first;
        // the yield lets the new layout show.
        for (FilePane* pane : {m_pair.frmTop(), m_pair.frmBottom2()}) {
            if (pane)
                pane->GridPictures()->PaintVisibleRowIcons(true);
        }
        m_pair.services().yield.Force();
    }
}

// The grid starts at 3120 twips and is W - 3300 wide, which leaves a 180-twip margin on the right.
void FilePane::LayoutControls() {
    const int W = InnerWidthTwips();
    const int H = InnerHeightTwips();
    const int listHeight = IsTop() ? H - 2390 : H - 750;
    SetWidthTwips(MSHFlexGrid, W - 3300);
    SetHeightTwips(MSHFlexGrid, listHeight);
    SetHeightTwips(TreeView1, listHeight);
    if (IsTop()) {
        SetTopTwips(FrameReplace, H - 1930);
        if (FirstLayoutPending) {
            FirstLayoutPending = false;  // the tools keep their design places this once
        } else {
            FrameReplace->LayoutTools(W);
        }
    } else {
        // cmdStop follows the status bar, which resizeEvent has already moved to the bottom edge.
        cmdStop->move(cmdStop->x(), StatusBar1->y());
    }
    SetTopTwips(VokProgressBar1, H - 300);
    SetWidthTwips(TxtPath, W - 7100);
    SetLeftTwips(cmdParent, W - 6250);
    SetLeftTwips(cmdPrev, W - 5850);
    SetLeftTwips(cmbHisto, W - 8950);
    SetLeftTwips(cmdHisto, W - 5410);
    SetLeftTwips(cmdNext, W - 5135);
    SetLeftTwips(cmdSearch, W - 4630);
    SetLeftTwips(Label1, W - 3750);
    SetLeftTwips(txtfiltre, W - 3030);
    SetLeftTwips(chkSubDir, W - 1590);
}

void FilePane::cmdStop_Click() {
    StopRequested = true;
}

}  // namespace tandemo

namespace tandemo {

// Starts only when the pair is neither busy nor running a side job. JobStarted and JobEnded
// bracket the listing, and SetPanesEnabled disables the panes during it and turns them back on
// afterwards.
void FilePane::Rechercher() {
    FilePane* top = m_pair.frmTop();
    FilePane* bottom = m_pair.frmBottom2();
    PanesState& state = PanesState::Instance();
    // One job at a time: a listing never starts inside another job.
    if (m_pair.Busy() || m_pair.SideJobRunning()) {
        return;
    }
    m_pair.JobStarted();

    // The history button is shown once the history list holds at least one entry.
    cmdHisto->setVisible(cmbHisto->count() >= 1);
    CheckedCount = 0;
    StatusBar1->SetPanel(4, QString());
    StatusBar1->SetPanel(6, QString());
    StatusBar1->SetPanel(5, QString());
    SetGridHeaders(*m_grid);
    m_pair.SetPanesEnabled(false, 0);

    const Services& services = m_pair.services();
    ListingContext ctx(services.clock);
    ctx.questions = &services.questions;
    ctx.yield = &services.yield;
    // The stop flag is always the bottom pane's, and the status text always goes to the top pane's
    // label, whichever pane is listing.
    ctx.stopRequested = &bottom->StopRequested;
    ctx.setStatus = [top](const QString& text) { top->FrameReplace->labMessage->setText(text); };
    ctx.hideStop = [bottom] { bottom->cmdStop->hide(); };
    int count = 0;
    // Folder mode shows no search button: folders are listed then. The
    // button's own state is read, not whether it is on screen.
    const bool withFolders = cmdSearch->isHidden();
    const bool listed = SearchFolderTree(TxtPath->text(), txtfiltre->text(), chkSubDir->isChecked(),
                                         count, m_pair.List2, *m_grid, ctx, withFolders);
    // The listed state is stored per pane index and also enables the rename and new-item menus.
    state.gPaneListed[m_index] = listed;
    menuRename->setEnabled(listed);
    menuNew->setEnabled(listed);

    if (listed) {
        // The label's last message moves into status panel 2 and is then cleared from the label.
        QLabel* label = top->FrameReplace->labMessage;
        StatusBar1->SetPanel(2, label->text());
        label->clear();
        // The count text differs between the two panes ("objets(s)" in the top pane, "objet(s)" in
        // the other).
        StatusBar1->SetPanel(
            3, QString::number(count) + (IsTop() ? QStringLiteral(" objets(s) trouvé(s) ")
                                                 : QStringLiteral(" objet(s) trouvé(s) ")));
        m_gridPictures->PaintVisibleRowIcons(true);
    }
    // Headers are set again after the listing. Then the selection goes back to row 1, column 2,
    // and the saved row and selection to 0.
    SetGridHeaders(*m_grid);
    m_grid->SetRow(1);
    m_grid->SetCol(2);
    m_grid->SetRowSel(1);
    m_grid->SetColSel(2);
    SavedRow = 0;
    SavedRowSel = 0;
    m_pair.SetPanesEnabled(true, 0);
    m_pair.JobEnded();
    // Emitted whether or not the listing succeeded, after JobEnded, so slots connected to it see
    // the pair no longer busy.
    Q_EMIT ListingEnded(listed);
}

}  // namespace tandemo
