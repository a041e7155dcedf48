#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "panes/PanesState.h"

namespace tandemo {

class FolderTree;
class GridInput;
class GridMenu;
class GridModel;
class GridView;
class PaneGridPictures;
class PaneNavigation;
class PanePair;
class PaneStatusBar;
class StatusIndicator;
class ToolsFrame;

// One file pane, used twice: the top pane `frmTop` (index 0, with the tools
// frame) and the bottom pane `frmBottom2` (index 1, with the Stop button).
// Its controls are public, as the panes and the tools reach into each other.
class FilePane : public QWidget {
    Q_OBJECT
public:
    // Design size of a pane's inner area, in twips: where the controls stand
    // until the first layout.
    static constexpr int kDesignWidth = 13344;
    static constexpr int kDesignHeight = 4400;

    FilePane(PaneIndex index, PanePair& pair, QWidget* parent = nullptr);
    ~FilePane() override;

    PaneIndex Index() const { return m_index; }
    bool IsTop() const { return m_index == kTopPane; }
    GridModel& Grid() { return *m_grid; }
    PanePair& Pair() { return m_pair; }
    PaneNavigation& Navigation() { return *m_navigation; }
    // Check marks, selection status, grid pictures, focus colour and wheel.
    PaneGridPictures* GridPictures() const { return m_gridPictures; }
    GridMenu& Menu() { return *m_gridMenu; }     // the grid menu "Grille"
    GridInput& Input() { return *m_gridInput; }  // mouse and keys of the grid
    // Panel 1 of the status bar: Caps Lock (top pane) or the date (bottom pane).
    StatusIndicator& Indicator() { return *m_indicator; }

    void Form_Load();
    void Form_Unload();

    // Lists the folder of the path box into the grid, with the filter, in
    // folder or sub-folder mode.
    void Rechercher();

    // Inner width and height in twips (W and H of the layout).
    int InnerWidthTwips() const;
    int InnerHeightTwips() const;

    // --- Controls of both panes ---
    QLabel* Label2_0 = nullptr;
    QLineEdit* TxtPath = nullptr;
    QToolButton* cmdParent = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdHisto = nullptr;
    QToolButton* cmdNext = nullptr;
    QComboBox* cmbHisto = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtfiltre = nullptr;
    QCheckBox* chkSubDir = nullptr;
    FolderTree* TreeView1 = nullptr;
    GridView* MSHFlexGrid = nullptr;
    PaneStatusBar* StatusBar1 = nullptr;
    QProgressBar* VokProgressBar1 = nullptr;
    QLineEdit* txtSaisie = nullptr;
    QTimer* TimerResize = nullptr;
    QTimer* TimerDrag = nullptr;
    QTimer* timerDragMove = nullptr;
    QMenu* MenuGrid = nullptr;
    QAction* menuRename = nullptr;
    QMenu* menuNew = nullptr;

    // --- Bottom pane only ---
    QPushButton* cmdStop = nullptr;
    bool StopRequested = false;

    // --- Top pane only ---
    ToolsFrame* FrameReplace = nullptr;
    QTimer* TimerParcourir = nullptr;
    QImage Picture1;  // drawing surface of the grid pictures
    bool FirstLayoutPending = false;
    quint8 AnimFrame = 0;

    // --- Pane state ---
    int CheckedCount = 0;
    int SavedRow = 0;
    int SavedRowSel = 0;

Q_SIGNALS:
    // A listing (or another job run inside a handler) ended.
    void ListingEnded(bool listed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePathBar(int W);
    void CreateTreeAndGrid(int W, int H);
    void CreateStatusAndTimers(int H);
    void CreateMenu();
    void SetButtonPictures();
    void TimerResize_Timer();
    void LayoutControls();
    void cmdStop_Click();

    PaneIndex m_index;
    PanePair& m_pair;
    GridModel* m_grid = nullptr;
    PaneNavigation* m_navigation = nullptr;
    PaneGridPictures* m_gridPictures = nullptr;
    GridMenu* m_gridMenu = nullptr;
    GridInput* m_gridInput = nullptr;
    StatusIndicator* m_indicator = nullptr;
};

}  // namespace tandemo
