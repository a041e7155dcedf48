/*
 * Builds the "Grille" pop-up menu of one pane as a tree of sub-menus and entries, each with its
 * member's name as object name, and wires the entries it runs itself. The constructor adds the
 * top-level entries, then the "Sélection", "Tout", "Items Cochés" and "Options" sub-menus; the
 * call order is the order they appear in. Only then does it connect the refresh entry to the
 * pane's navigation and the check, select-all and column-width entries to the grid pictures. A
 * caption carries its key text after a tab, which Caption and ShortcutText split apart again.
 */
#include "panes/GridMenu.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>

#include "panes/FilePane.h"
#include "panes/PaneGridPictures.h"
#include "panes/PaneNavigation.h"

namespace tandemo {

namespace {

// The key shown beside a caption, as a French desktop writes it ("Ctrl+V",
// "F2", "Suppr"), whatever translations of Qt are installed.
QString KeyText(const QKeySequence& keys) {
    // Qt's portable key names mapped to the French ones; a name missing from the table is shown as
    // Qt writes it, since value() falls back to the name itself.
    static const QHash<QString, QString> kFrenchNames = {
        {QStringLiteral("Del"), QStringLiteral("Suppr")},
        {QStringLiteral("Return"), QStringLiteral("Entrée")},
        {QStringLiteral("Enter"), QStringLiteral("Entrée")},
        {QStringLiteral("Ins"), QStringLiteral("Inser")},
        {QStringLiteral("Esc"), QStringLiteral("Échap")},
        {QStringLiteral("Backspace"), QStringLiteral("Retour arrière")},
        {QStringLiteral("Space"), QStringLiteral("Espace")},
        {QStringLiteral("Home"), QStringLiteral("Début")},
        {QStringLiteral("End"), QStringLiteral("Fin")},
        {QStringLiteral("PgUp"), QStringLiteral("Pg préc")},
        {QStringLiteral("PgDown"), QStringLiteral("Pg suiv")},
        {QStringLiteral("Shift"), QStringLiteral("Maj")},
    };
    // Each key combination of the sequence becomes one text, and the texts are joined by ", ".
    QStringList texts;
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        QString text;
        const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
        // Modifiers are always written in the order Ctrl, Alt, Maj, whatever order they were
        // pressed in; for example Ctrl+Shift+Del gives "Ctrl+Maj+Suppr". Other modifiers are not
        // written.
        if (mods & Qt::ControlModifier)
            text += QStringLiteral("Ctrl+");
        if (mods & Qt::AltModifier)
            text += QStringLiteral("Alt+");
        if (mods & Qt::ShiftModifier)
            text += QStringLiteral("Maj+");
        // Only the bare key is converted, so the table is looked up with "Del" rather than
        // "Ctrl+Del".
        const QString name = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        text += kFrenchNames.value(name, name);
        texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

// An entry with its name and caption. The key goes after a tab: the menu shows
// it in its shortcut column without making it a shortcut, since the keys act
// through the grid's key table alone.
QAction* AddEntry(QMenu* parent, const char* name, const QString& caption,
                  const QKeySequence& keys = QKeySequence(), bool enabled = true) {
    // For example, "Coller" with Ctrl+V gives "Coller\tCtrl+V". Without keys no tab is added, so
    // ShortcutText later returns an empty string for that entry.
    const QString text = keys.isEmpty() ? caption : caption + QLatin1Char('\t') + KeyText(keys);
    QAction* entry = parent->addAction(text);
    entry->setObjectName(QLatin1String(name));
    entry->setEnabled(enabled);
    return entry;
}

// The name goes on both the sub-menu and its entry in the parent menu, so a lookup by name finds
// either object.
QMenu* AddSubMenu(QMenu* parent, const char* name, const QString& caption, bool enabled = true) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    menu->setEnabled(enabled);
    return menu;
}

// Separators are named too, so that every item in the menu carries a name.
QAction* AddSeparator(QMenu* parent, const char* name) {
    QAction* line = parent->addSeparator();
    line->setObjectName(QLatin1String(name));
    return line;
}

}  // namespace

// The menu object and the QMenu both have the pane as parent, so both are deleted with it.
GridMenu::GridMenu(FilePane& pane) : QObject(&pane), m_pane(pane) {
    MenuGrid = new QMenu(QStringLiteral("Grille"), &pane);
    MenuGrid->setObjectName(QStringLiteral("MenuGrid"));

    // Paste, Rename and "Nouveau" start disabled, and nothing in this file enables them.
    menuPaste = AddEntry(MenuGrid, "menuPaste", QStringLiteral("Coller"),
                         QKeySequence(Qt::CTRL | Qt::Key_V), false);
    menuRename = AddEntry(MenuGrid, "menuRename", QStringLiteral("Renommer"),
                          QKeySequence(Qt::Key_F2), false);
    menuNew = AddSubMenu(MenuGrid, "menuNew", QStringLiteral("Nouveau"), false);
    menuNewDir = AddEntry(menuNew, "menuNewDir", QStringLiteral("Dossier"));
    menuNewLink = AddEntry(menuNew, "menuNewLink", QStringLiteral("Raccourci"));
    menuNewFile = AddEntry(menuNew, "menuNewFile", QStringLiteral("Fichier"));
    menuRefresh =
        AddEntry(MenuGrid, "menuRefresh", QStringLiteral("Rafraîchir"), QKeySequence(Qt::Key_F5));
    menu0 = AddSeparator(MenuGrid, "menu0");
    // These must run after menu0, so that the sub-menus follow the separator, and before
    // ConnectPictureCommands, which connects the entries they create.
    CreateSelectionMenus();
    CreateCheckedItemsMenu();
    CreateOptionsMenu();

    // The path bar's refresh: the folder is listed again, the history untouched.
    connect(menuRefresh, &QAction::triggered, this,
            [this] { m_pane.Navigation().menuRefresh_Click(); });
    ConnectPictureCommands();
}

// "Sélection" and "Tout" start enabled; SetContentMenusEnabled later makes them follow the grid's
// content.
void GridMenu::CreateSelectionMenus() {
    menuSel = AddSubMenu(MenuGrid, "menuSel", QStringLiteral("Sélection"));
    // The bracketed letters are part of the caption, not key text: no tab is added, so
    // ShortcutText is empty for these entries.
    menuChk = AddEntry(menuSel, "menuChk", QStringLiteral("Cocher [C]"));
    menuUnChk = AddEntry(menuSel, "menuUnChk", QStringLiteral("Décocher [D]"));
    menuInverseChk = AddEntry(menuSel, "menuInverseChk", QStringLiteral("Inverser [I]"));
    menu1 = AddSeparator(menuSel, "menu1");
    menuSelCopy = AddEntry(menuSel, "menuSelCopy", QStringLiteral("Copier"),
                           QKeySequence(Qt::CTRL | Qt::Key_C));
    menuSelCut = AddEntry(menuSel, "menuSelCut", QStringLiteral("Couper"),
                          QKeySequence(Qt::CTRL | Qt::Key_X));
    menuSelDel =
        AddEntry(menuSel, "menuSelDel", QStringLiteral("Supprimer"), QKeySequence(Qt::Key_Delete));

    menuAll = AddSubMenu(MenuGrid, "menuAll", QStringLiteral("Tout"));
    // Only "Tout Sélectionner" shows a key in this sub-menu. The copy, cut and delete keys are
    // shown on the "Sélection" entries.
    menuSelectAll = AddEntry(menuAll, "menuSelectAll", QStringLiteral("Tout Sélectionner"),
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    menuChkAll = AddEntry(menuAll, "menuChkAll", QStringLiteral("Cocher"));
    menuUnChkAll = AddEntry(menuAll, "menuUnChkAll", QStringLiteral("Décocher"));
    menuInverseChkAll = AddEntry(menuAll, "menuInverseChkAll", QStringLiteral("Inverser"));
    menu2 = AddSeparator(menuAll, "menu2");
    menuAllCopy = AddEntry(menuAll, "menuAllCopy", QStringLiteral("Copier"));
    menuAllCut = AddEntry(menuAll, "menuAllCut", QStringLiteral("Couper"));
    menuAllDel = AddEntry(menuAll, "menuAllDel", QStringLiteral("Supprimer"));
}

void GridMenu::CreateCheckedItemsMenu() {
    // The read-only caption differs between the two panes.
    const bool top = m_pane.IsTop();
    menuItChk = AddSubMenu(MenuGrid, "menuItChk", QStringLiteral("Items Cochés"));
    menuAttr = AddSubMenu(menuItChk, "menuAttr", QStringLiteral("Attribut"));
    menuAttrReadOnly = AddEntry(
        menuAttr, "menuAttrReadOnly",
        top ? QStringLiteral("Lecture Seule") : QStringLiteral("Protéger ( Lecture Seule)"));
    menuAttrNormal = AddEntry(menuAttr, "menuAttrNormal", QStringLiteral("Normal"));
    // The top pane's entries go between "Attribut" and separator menu3. In the bottom pane these
    // members stay null.
    if (top) {
        CreateTopEntries();
    }
    menu3 = AddSeparator(menuItChk, "menu3");
    menuChkCopy = AddEntry(menuItChk, "menuChkCopy", QStringLiteral("Copier"));
    menuChkCut = AddEntry(menuItChk, "menuChkCut", QStringLiteral("Couper"));
    menuChkDel = AddEntry(menuItChk, "menuChkDel", QStringLiteral("Supprimer"));
}

void GridMenu::CreateTopEntries() {
    // The search and replace entries wait for the tools to enable them.
    menuReplace = AddSubMenu(menuItChk, "menuReplace",
                             QStringLiteral("Chercher/ remplacer dans les fichiers"), false);
    menuViewReplace = AddEntry(menuReplace, "menuViewReplace",
                               QStringLiteral("Voir Fichiers (recherche)"), QKeySequence(), false);
    menuReplaceInFile =
        AddEntry(menuReplace, "menuReplaceInFile", QStringLiteral("Remplacer dans les fichiers"),
                 QKeySequence(), false);
    menuSupprAccentsFileName = AddEntry(menuItChk, "menuSupprAccentsFileName",
                                        QStringLiteral("Supprimer accents (noms de fichiers)"));
}

void GridMenu::CreateOptionsMenu() {
    const bool top = m_pane.IsTop();
    menuOpt = AddSubMenu(MenuGrid, "menuOpt", QStringLiteral("Options"));
    // Each pane gives this entry its own object name and member, and the other member stays null;
    // ConnectPictureCommands relies on that.
    QAction* widths = AddEntry(menuOpt, top ? "menuInitLargCol" : "menuInitLargGrille",
                               QStringLiteral("Largeur des colonnes par défaut"));
    (top ? menuInitLargCol : menuInitLargGrille) = widths;
    if (top) {
        // The list saving of the tools connects itself to this entry.
        menuSaveList =
            AddEntry(menuOpt, "menuSaveList", QStringLiteral("Enregistrer la liste (.txt)"));
    }
    // The two captions differ only in the capital "F".
    menuViewPaste = AddEntry(menuOpt, "menuViewPaste",
                             top ? QStringLiteral("Voir la liste des fichiers à copier")
                                 : QStringLiteral("Voir la liste des Fichiers à copier"));
}

// run turns a member-function pointer into a slot that looks up the grid pictures only when the
// entry is triggered. While the pane has none, triggering does nothing.
void GridMenu::ConnectPictureCommands() {
    // The check marks, "select all" and the column widths are the grid
    // pictures' commands; the pane makes those after its menu.
    const auto run = [this](void (PaneGridPictures::*command)()) {
        // The member pointer is captured by value, so each slot keeps its own command.
        return [this, command] {
            if (PaneGridPictures* pictures = m_pane.GridPictures()) {
                (pictures->*command)();
            }
        };
    };
    connect(menuChk, &QAction::triggered, this, run(&PaneGridPictures::menuChk_Click));
    connect(menuUnChk, &QAction::triggered, this, run(&PaneGridPictures::menuUnChk_Click));
    connect(menuInverseChk, &QAction::triggered, this,
            run(&PaneGridPictures::menuInverseChk_Click));
    connect(menuSelectAll, &QAction::triggered, this, run(&PaneGridPictures::menuSelectAll_Click));
    connect(menuChkAll, &QAction::triggered, this, run(&PaneGridPictures::menuChkAll_Click));
    connect(menuUnChkAll, &QAction::triggered, this, run(&PaneGridPictures::menuUnChkAll_Click));
    connect(menuInverseChkAll, &QAction::triggered, this,
            run(&PaneGridPictures::menuInverseChkAll_Click));
    // After CreateOptionsMenu exactly one of the two members is set, so this is the pane's own
    // widths entry. Both panes run the same command.
    QAction* widths = menuInitLargCol ? menuInitLargCol : menuInitLargGrille;
    connect(widths, &QAction::triggered, this, run(&PaneGridPictures::menuInitLargGrille_Click));
}

QString GridMenu::Caption(const QAction* entry) {
    // Takes the text before the first tab, or the whole text when there is none. A null entry
    // gives an empty string.
    return entry ? entry->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

QString GridMenu::ShortcutText(const QAction* entry) {
    // Takes everything after the first tab. A text without a tab, or a null entry, gives an empty
    // string.
    return entry ? entry->text().section(QLatin1Char('\t'), 1) : QString();
}

// "Nouveau" and "Options" are left as they are. Each sub-menu is switched through its QMenu.
void GridMenu::SetContentMenusEnabled(bool filled) {
    menuSel->setEnabled(filled);
    menuAll->setEnabled(filled);
    menuItChk->setEnabled(filled);
}

}  // namespace tandemo
