#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace tandemo {

class FilePane;

// The grid menu "Grille" of one pane: a pop-up menu opened by the right
// button on the grid. Both panes carry the same entries; the top pane adds the
// search and replace entries, the accent removal and the list saving.
//
// The key beside a caption is only shown: the keys act through the grid's key
// table (on release), which triggers the entry, never as a menu shortcut. The
// menu runs the navigation's refresh and the grid pictures' commands; the file
// operations and the tools attach their commands to the other entries.
class GridMenu : public QObject {
    Q_OBJECT
public:
    explicit GridMenu(FilePane& pane);

    // The caption of an entry, and the key shown beside it (empty when none).
    static QString Caption(const QAction* entry);
    static QString ShortcutText(const QAction* entry);

    // "Sélection", "Tout" and "Items Cochés" follow the grid's content: they
    // are enabled when the grid lists at least one item.
    void SetContentMenusEnabled(bool filled);

    // --- Entries, as named in the menu (nullptr where a pane has none) ---
    // A sub-menu (QMenu) is enabled and disabled through the menu itself,
    // which carries its entry in the parent menu along; enabling only that
    // entry would open a grey menu whose items take no click.
    QMenu* MenuGrid = nullptr;
    QAction* menuPaste = nullptr;
    QAction* menuRename = nullptr;
    QMenu* menuNew = nullptr;
    QAction* menuNewDir = nullptr;
    QAction* menuNewLink = nullptr;
    QAction* menuNewFile = nullptr;
    QAction* menuRefresh = nullptr;
    QAction* menu0 = nullptr;
    QMenu* menuSel = nullptr;
    QAction* menuChk = nullptr;
    QAction* menuUnChk = nullptr;
    QAction* menuInverseChk = nullptr;
    QAction* menu1 = nullptr;
    QAction* menuSelCopy = nullptr;
    QAction* menuSelCut = nullptr;
    QAction* menuSelDel = nullptr;
    QMenu* menuAll = nullptr;
    QAction* menuSelectAll = nullptr;
    QAction* menuChkAll = nullptr;
    QAction* menuUnChkAll = nullptr;
    QAction* menuInverseChkAll = nullptr;
    QAction* menu2 = nullptr;
    QAction* menuAllCopy = nullptr;
    QAction* menuAllCut = nullptr;
    QAction* menuAllDel = nullptr;
    QMenu* menuItChk = nullptr;
    QMenu* menuAttr = nullptr;
    QAction* menuAttrReadOnly = nullptr;
    QAction* menuAttrNormal = nullptr;
    QMenu* menuReplace = nullptr;                 // top pane only
    QAction* menuViewReplace = nullptr;           // top pane only
    QAction* menuReplaceInFile = nullptr;         // top pane only
    QAction* menuSupprAccentsFileName = nullptr;  // top pane only
    QAction* menu3 = nullptr;
    QAction* menuChkCopy = nullptr;
    QAction* menuChkCut = nullptr;
    QAction* menuChkDel = nullptr;
    QMenu* menuOpt = nullptr;
    QAction* menuInitLargGrille = nullptr;  // bottom pane's default column widths
    QAction* menuInitLargCol = nullptr;     // top pane's default column widths
    QAction* menuSaveList = nullptr;        // top pane only
    QAction* menuViewPaste = nullptr;

private:
    void CreateTopEntries();
    void CreateSelectionMenus();
    void CreateCheckedItemsMenu();
    void CreateOptionsMenu();
    void ConnectPictureCommands();

    FilePane& m_pane;
};

}  // namespace tandemo
