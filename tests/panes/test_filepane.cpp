/*
 * Checks the two file panes that PaneFixture builds. It covers each control's design geometry,
 * visibility, enabled state, text and tool tip; which pane owns the tools frame and which the stop
 * button; the delayed layout after a resize; and the pair's busy and ready switch with its
 * animation. It also covers listing a folder into the grid and status bar (normal, stopped and
 * missing folder), the two status indicators, and a pane destroyed while shown. Control maps
 * design names to widgets so designStates can be table-driven. Most tests build their own fixture,
 * and the panes share PanesState, which some tests read or reset.
 */
#include <QApplication>
#include <QtTest>
#include <optional>

#include "common/GridModel.h"
#include "common/Twips.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "panes/StatePicture.h"
#include "panes/StatusIndicator.h"
#include "panes/ToolsFrame.h"
#include "shelltree/FolderTree.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Looks the name up first among the pane's own controls, then in its tools frame. It returns null
// when the name is in neither or when the pane has no frame, so designStates reports the missing
// name instead of dereferencing null.
QWidget* Control(FilePane& p, const QString& name) {
    const QMap<QString, QWidget*> controls = {
        {"Label2_0", p.Label2_0},       {"TxtPath", p.TxtPath},
        {"cmdParent", p.cmdParent},     {"cmdPrev", p.cmdPrev},
        {"cmdHisto", p.cmdHisto},       {"cmdNext", p.cmdNext},
        {"cmbHisto", p.cmbHisto},       {"cmdSearch", p.cmdSearch},
        {"Label1", p.Label1},           {"txtfiltre", p.txtfiltre},
        {"chkSubDir", p.chkSubDir},     {"TreeView1", p.TreeView1},
        {"MSHFlexGrid", p.MSHFlexGrid}, {"VokProgressBar1", p.VokProgressBar1},
        {"cmdStop", p.cmdStop},         {"FrameReplace", p.FrameReplace}};
    // A name found here can still map to null: FrameReplace does on the bottom pane and cmdStop
    // does on the top one.
    if (controls.contains(name))
        return controls.value(name);
    // Only the top pane has a tools frame, so on the bottom pane every tool name stops here with
    // null.
    ToolsFrame* t = p.FrameReplace;
    if (!t)
        return nullptr;
    const QMap<QString, QWidget*> tools = {{"cmbReplace0", t->cmbReplace[0]},
                                           {"cmbReplace1", t->cmbReplace[1]},
                                           {"Label2_2", t->Label2_2},
                                           {"Label2_1", t->Label2_1},
                                           {"CmdAideSearch", t->CmdAideSearch},
                                           {"cmdClearItem", t->cmdClearItem},
                                           {"cmdClearAll", t->cmdClearAll},
                                           {"cmdSave", t->cmdSave},
                                           {"cmdLoad", t->cmdLoad},
                                           {"PictureParcourir", t->PictureParcourir},
                                           {"cmdViewReplace", t->cmdViewReplace},
                                           {"cmdReplaceInFile", t->cmdReplaceInFile},
                                           {"labMessage", t->labMessage},
                                           {"chkCopyFullPath", t->chkCopyFullPath},
                                           {"cmdCmp", t->cmdCmp},
                                           {"cmdDouble", t->cmdDouble},
                                           {"chkCmpDate", t->chkCmpDate},
                                           {"ChkCmpSize", t->ChkCmpSize}};
    // value() gives null for a name that is not in the map.
    return tools.value(name);
}

// Tries the label, line edit, button and combo box kinds in that order. An editable combo gives
// its current text and a non-editable one its placeholder. Any other widget kind gives an empty
// string.
QString TextOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() ? c->currentText() : c->placeholderText();
    return {};
}

// Turns the design numbers, in twips, into the pixel rectangle a control should occupy, converting
// each of the four values on its own.
QRect Twips(int l, int t, int w, int h) {
    return QRect(TwipsToPx(l), TwipsToPx(t), TwipsToPx(w), TwipsToPx(h));
}

}  // namespace

class TestFilePane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale once, before any test, so the panes are built under French (France)
    // whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // One row per control and pane (0 top, 1 bottom). Positions are design twips, and those tied
    // to the right or bottom edge are written from kDesignWidth W and kDesignHeight H; for
    // example, the top grid is W - 3300 wide and H - 2390 high. A null rectangle skips the
    // geometry check and an empty text skips the text check. The tip is always compared, so empty
    // means no tool tip.
    void designStates_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");  // null: not checked
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        const int W = FilePane::kDesignWidth, H = FilePane::kDesignHeight;
        // Pushes its arguments into one table row in the column order declared above.
        auto row = [](const char* tag, int pane, const char* name, QRect g, bool hidden,
                      bool enabled, const QString& text, const QString& tip) {
            QTest::newRow(tag) << pane << QString(name) << g << hidden << enabled << text << tip;
        };
        row("label", 0, "Label2_0", Twips(120, 90, 1455, 255), false, true, "Chemin ->", "");
        row("path top", 0, "TxtPath", Twips(840, 45, W - 7100, 285), false, true,
            "Collez le chemin et appuyer sur [Entrée]", "Collez le chemin et appuyer sur [Entrée]");
        row("path bottom", 1, "TxtPath", Twips(840, 45, W - 7100, 285), false, true,
            "Coller le chemin ou naviguez ci-dessous", "Coller le chemin ou naviguez ci-dessous");
        row("parent", 1, "cmdParent", Twips(W - 6250, 0, 375, 375), false, true, "",
            "Dossier Parent");
        row("prev", 0, "cmdPrev", Twips(W - 5850, 0, 420, 375), true, true, "",
            "Dossier Précédent");
        row("histo", 0, "cmdHisto", Twips(W - 5410, 0, 300, 375), true, true, "",
            "Historique de navigation");
        row("next", 0, "cmdNext", Twips(W - 5135, 0, 420, 375), true, true, "", "Dossier Suivant");
        row("histo list", 1, "cmbHisto", Twips(W - 8950, 360, 8500, 315), true, true, "historique",
            "Historique");
        row("search", 0, "cmdSearch", Twips(W - 4630, 60, 1095, 255), true, true, "Rechercher", "");
        row("filter label", 0, "Label1", Twips(W - 3750, 90, 735, 255), false, true, "filtre ->",
            "");
        row("filter", 1, "txtfiltre", Twips(W - 3030, 45, 1335, 285), false, true, "*.*",
            "filtre *.* ou *.zip ou *photo*.jp* ...etc (puis tapez Entrée)");
        row("subdir", 0, "chkSubDir", Twips(W - 1590, 60, 1455, 255), false, true, "sous dossiers",
            "inclure les sous dossiers dans la recherche");
        // The top tree and grid stop at 360 + H - 2390 = H - 2030 twips, 100 above the tools frame
        // at H - 1930. The bottom ones reach H - 390 because that pane has no frame.
        row("tree top", 0, "TreeView1", Twips(120, 360, 2955, H - 2390), false, true, "", "");
        row("tree bottom", 1, "TreeView1", Twips(120, 360, 2955, H - 750), false, true, "", "");
        row("grid top", 0, "MSHFlexGrid", Twips(3120, 360, W - 3300, H - 2390), false, true, "",
            "");
        row("grid bottom", 1, "MSHFlexGrid", Twips(3120, 360, W - 3300, H - 750), false, true, "",
            "");
        row("progress", 0, "VokProgressBar1", Twips(1080, H - 300, 1370, 255), true, true, "", "");
        // The stop button's place is not checked here; the layout test ties its top to the status
        // bar's.
        row("stop", 1, "cmdStop", QRect(), true, true, "stop", "");
        row("frame", 0, "FrameReplace", Twips(120, H - 1930, W - 300, 1215), false, true, "", "");
        row("search list", 0, "cmbReplace0", Twips(2040, 360, W - 6400, 330), false, true, "",
            "Si le texte à rechercher est vide, la recherche sera ignorée");
        row("replace list", 0, "cmbReplace1", Twips(2040, 720, W - 6400, 330), false, true, "", "");
        row("search label", 0, "Label2_2", Twips(360, 390, 1695, 255), false, true,
            "Texte à rechercher ->", "");
        row("replace label", 0, "Label2_1", Twips(0, 750, 2055, 255), false, true,
            "Texte de remplacement ->", "");
        // Clear item, clear all, save, view, replace and size start disabled, while load, compare
        // and doubles start enabled.
        row("clear item", 0, "cmdClearItem", Twips(W - 4250, 120, 1215, 255), false, false,
            "Effacer", "Efface l'item courant dans la liste de recherche / remplacement");
        row("clear all", 0, "cmdClearAll", Twips(W - 4250, 380, 1215, 255), false, false,
            "Effacer tout", "Efface toute liste de recherche");
        row("save", 0, "cmdSave", Twips(W - 4250, 680, 1215, 255), false, false, "Sauvegarder",
            "Sauvegarder ces paramètres de remplacement");
        row("load", 0, "cmdLoad", Twips(W - 4250, 960, 1215, 255), false, true, "Charger",
            "Charger des paramètres de remplacement");
        row("busy picture", 0, "PictureParcourir", Twips(W - 4250, 360, 855, 615), true, true, "",
            "Cliquez ici pour arrêter");
        row("view", 0, "cmdViewReplace", Twips(W - 2950, 160, 1215, 255), false, false,
            "Voir les fichiers",
            "Montre les fichiers contenant au moins un des textes à rechercher");
        row("replace", 0, "cmdReplaceInFile", Twips(W - 2950, 400, 1215, 255), false, false,
            "Remplacer !",
            "Lles fichiers originaux seront sauvegardé dans un sous dossier 'sauvegarde'");
        row("message", 0, "labMessage", Twips(W - 2950, 480, 2895, 255), true, true, "", "");
        row("full path", 0, "chkCopyFullPath", Twips(W - 2950, 660, 1215, 255), true, true,
            "Cpy FullPath", "Copier (déplacer) les fichiers avec le chemin complet");
        row("compare", 0, "cmdCmp", Twips(W - 1650, 160, 1215, 255), false, true, "Comparer",
            "Comparer et cocher les fichiers (même nom)");
        row("doubles", 0, "cmdDouble", Twips(W - 1650, 400, 1215, 255), false, true, "Doublons",
            "recherche des doublons grille du haut");
        row("date", 0, "chkCmpDate", Twips(W - 1650, 660, 1215, 255), false, true, "Date-heure",
            "Comparaison avec même heure, même date (en plus du nom)");
        row("size", 0, "ChkCmpSize", Twips(W - 1650, 880, 1215, 255), false, false, "Taille",
            "Prend en compte la taille du fichier");
    }
    void designStates() {
        QFETCH(int, pane);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, hidden);
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        PaneFixture f;
        // A fresh fixture per row keeps each row free of earlier rows' changes.
        FilePane& p = pane == 0 ? *f.top : *f.bottom;
        QWidget* w = Control(p, name);
        QVERIFY2(w, qPrintable(name));
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        // isHidden reports whether the control was explicitly hidden, which does not depend on
        // whether the pane itself is on screen.
        QCOMPARE(w->isHidden(), hidden);
        QCOMPARE(w->isEnabled(), enabled);
        if (!text.isEmpty())
            QCOMPARE(TextOf(w), text);
        QCOMPARE(w->toolTip(), tip);
    }

    void onlyTheTopPaneHasTheToolsAndOnlyTheBottomPaneTheStopButton() {
        PaneFixture f;
        QVERIFY(f.top->FrameReplace);
        QVERIFY(!f.bottom->FrameReplace);
        QVERIFY(f.bottom->cmdStop);
        QVERIFY(!f.top->cmdStop);
        // The full-path option starts checked in the top pane's tools.
        QVERIFY(f.top->FrameReplace->chkCopyFullPath->isChecked());
    }

    // Just after the load, the search list holds an empty entry selected above an "add a search"
    // entry, and the replace list holds one entry. The resize timer is already running with the
    // first layout still pending. Each pane shows no checked files, has an empty panel 2 and a
    // grid of two rows with its header set.
    void loadPreparesTheToolsListsAndTheStatusBar() {
        PaneFixture f;
        auto& lists = f.top->FrameReplace->cmbReplace;
        QCOMPARE(lists[0]->count(), 2);
        QCOMPARE(lists[0]->itemText(0), QString());
        QCOMPARE(lists[0]->itemText(1), QStringLiteral("Ajouter une recherche"));
        QCOMPARE(lists[0]->currentIndex(), 0);
        QCOMPARE(lists[1]->count(), 1);
        QVERIFY(PanesState::Instance().gEventsEnabled);
        QVERIFY(!f.bottom->StopRequested);
        QVERIFY(f.top->FirstLayoutPending);
        QVERIFY(f.top->TimerResize->isActive());
        for (FilePane* p : {f.top.get(), f.bottom.get()}) {
            QCOMPARE(p->StatusBar1->Panel(4), QStringLiteral("0 fichiers cochés"));
            QCOMPARE(p->StatusBar1->Panel(2), QString());
            QCOMPARE(p->Grid().Rows(), 2);
            QCOMPARE(p->Grid().ColWidth(colFolder), 5);
            QCOMPARE(p->Grid().TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
        }
    }

    // The top pane's load builds the shortcut arrow before any grid is
    // painted; the bottom pane's builds none.
    void loadBuildsTheTopPaneShortcutArrow_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("top") << int(kTopPane);
        QTest::newRow("bottom") << int(kBottomPane);
    }
    // Builds the pair and one pane by hand instead of using the fixture, so Form_Load runs exactly
    // once. The overlay colours are counted from that single load: 49 entries for the top pane,
    // none for the bottom.
    void loadBuildsTheTopPaneShortcutArrow() {
        QFETCH(int, pane);
        FakeServices fakes;
        PaneImages images;
        PanePair pair{fakes.services()};
        pair.SetImages(&images);
        PanesState::Instance().Reset();
        // The overlay is reached through Instance() and keeps colours from earlier loads, so it is
        // emptied before this pane loads.
        ShortcutOverlay::Instance().gOverlayColors.clear();
        FilePane p(PaneIndex(pane), pair);
        p.Form_Load();
        QCOMPARE(ShortcutOverlay::Instance().gOverlayColors.size(), pane == kTopPane ? 49 : 0);
    }

    // The load's own timer run must end, clearing FirstLayoutPending and leaving the tools at
    // their design x. A resize restarts TimerResize on both panes but moves nothing until it
    // fires. Afterwards every size follows the pane's inner size w, h in twips with the design
    // offsets, e.g. top grid width w - 3300 and frame top h - 1930.
    void layoutFollowsTheResizeAfterTheDelay() {
        PaneFixture f;
        // QTRY_VERIFY runs the event loop and retries until the condition holds or its timeout
        // ends, which lets the single-shot delay fire.
        QTRY_VERIFY(!f.top->TimerResize->isActive());  // the load's own layout
        QVERIFY(!f.top->FirstLayoutPending);
        // The first layout leaves the tools at their design places.
        const int designW = FilePane::kDesignWidth;
        QCOMPARE(f.top->FrameReplace->cmdCmp->x(), TwipsToPx(designW - 1650));

        const int W = 12000, H = 5100;
        for (FilePane* p : {f.top.get(), f.bottom.get()})
            p->resize(TwipsToPx(W), TwipsToPx(H));
        QVERIFY(f.top->TimerResize->isActive());
        QVERIFY(f.bottom->TimerResize->isActive());
        // Nothing moves before the tick.
        QCOMPARE(f.top->MSHFlexGrid->width(), TwipsToPx(designW - 3300));
        QTRY_VERIFY(!f.top->TimerResize->isActive() && !f.bottom->TimerResize->isActive());

        // Compared with the pane's own inner size, not with the 12000 by 5100 given to resize.
        const int w = f.top->InnerWidthTwips(), h = f.top->InnerHeightTwips();
        QCOMPARE(f.top->MSHFlexGrid->width(), TwipsToPx(w - 3300));
        QCOMPARE(f.top->MSHFlexGrid->height(), TwipsToPx(h - 2390));
        QCOMPARE(f.bottom->MSHFlexGrid->height(), TwipsToPx(h - 750));
        QCOMPARE(f.top->TreeView1->height(), TwipsToPx(h - 2390));
        QCOMPARE(f.top->FrameReplace->y(), TwipsToPx(h - 1930));
        QCOMPARE(f.top->FrameReplace->width(), TwipsToPx(w - 300));
        QCOMPARE(f.top->FrameReplace->cmdCmp->x(), TwipsToPx(w - 1650));
        QCOMPARE(f.top->FrameReplace->cmbReplace[0]->width(), TwipsToPx(w - 6400));
        QCOMPARE(f.top->TxtPath->width(), TwipsToPx(w - 7100));
        QCOMPARE(f.bottom->chkSubDir->x(), TwipsToPx(w - 1590));
        // The stop button's top is aligned with the status bar's, not computed from h.
        QCOMPARE(f.bottom->cmdStop->y(), f.bottom->StatusBar1->y());
        QCOMPARE(f.top->VokProgressBar1->y(), TwipsToPx(h - 300));
        // Positions not in the layout keep their design values.
        QCOMPARE(f.top->TxtPath->x(), TwipsToPx(840));
    }

    // A height of 1500 twips makes the top grid height h - 2390 negative (at most 1500 - 2390 =
    // -890). Once the timer has fired, the grid keeps its former height instead of taking that
    // size.
    void negativeSizesAreRefused() {
        PaneFixture f;
        QTRY_VERIFY(!f.top->TimerResize->isActive());
        const int before = f.top->MSHFlexGrid->height();
        f.top->resize(TwipsToPx(2000), TwipsToPx(1500));  // H - 2390 < 0
        QTRY_VERIFY(!f.top->TimerResize->isActive());
        QCOMPARE(f.top->MSHFlexGrid->height(), before);
    }

    // The three cases: a listing, a sort, which passes progress bar argument 1, and a rename,
    // which sets gRenaming.
    void busySwitch_data() {
        QTest::addColumn<bool>("renaming");
        QTest::addColumn<int>("progressBar");
        QTest::newRow("listing") << false << 0;
        QTest::newRow("sort") << false << 1;
        QTest::newRow("rename") << true << 0;
    }
    // Going busy shows the busy picture and message in the top tools frame, hides compare, search
    // list and full-path box, leaves CmdAideSearch alone and disables the frame. The animation
    // timer runs except while renaming. Only argument 1 shows the top progress bar, and the bottom
    // bar stays hidden. The stop button shows except while renaming. In both panes grid, path,
    // history list and tree are disabled.
    void busySwitch() {
        QFETCH(bool, renaming);
        QFETCH(int, progressBar);
        PaneFixture f;
        ToolsFrame* t = f.top->FrameReplace;
        f.pair.gRenaming = renaming;
        f.pair.SetPanesEnabled(false, progressBar);
        QVERIFY(!t->PictureParcourir->isHidden());
        QCOMPARE(f.top->TimerParcourir->isActive(), !renaming);
        QVERIFY(!t->labMessage->isHidden());
        QVERIFY(t->cmdCmp->isHidden());
        QVERIFY(t->cmbReplace[0]->isHidden());
        QVERIFY(t->chkCopyFullPath->isHidden());
        QVERIFY(!t->CmdAideSearch->isHidden());  // untouched
        QVERIFY(!t->isEnabled());
        QCOMPARE(f.top->VokProgressBar1->isHidden(), progressBar != 1);
        QVERIFY(f.bottom->VokProgressBar1->isHidden());
        QCOMPARE(f.bottom->cmdStop->isHidden(), renaming);
        for (FilePane* p : {f.top.get(), f.bottom.get()}) {
            QVERIFY(!p->MSHFlexGrid->isEnabled());
            QVERIFY(!p->TxtPath->isEnabled());
            QVERIFY(!p->cmbHisto->isEnabled());
            QVERIFY(!p->TreeView1->isEnabled());
            QVERIFY(p->cmdPrev->isHidden());  // visibility of the path bar is not touched
        }

        // The ready switch runs while gRenaming still holds the row's value, so the checks below
        // must hold for renames too.
        f.pair.SetPanesEnabled(true, progressBar);
        f.pair.gRenaming = false;
        QVERIFY(t->PictureParcourir->isHidden());
        QVERIFY(!f.top->TimerParcourir->isActive());
        QVERIFY(t->labMessage->isHidden());
        QVERIFY(!t->cmdCmp->isHidden());
        QVERIFY(t->isEnabled());
        QVERIFY(f.top->VokProgressBar1->isHidden());
        QVERIFY(f.bottom->cmdStop->isHidden());
        // Becoming ready shows the full-path option even in folder mode.
        QVERIFY(!f.top->chkSubDir->isChecked());
        QVERIFY(!t->chkCopyFullPath->isHidden());
        for (FilePane* p : {f.top.get(), f.bottom.get()}) {
            QVERIFY(p->MSHFlexGrid->isEnabled());
            QVERIFY(p->cmbHisto->isEnabled());
        }
    }

    // Each tick advances the top pane's AnimFrame, gives PictureParcourir a picture and swaps the
    // bottom stop button between its light red and another colour, so the colour is red again
    // after every even tick. After 1 + 1 + 14 = 16 ticks AnimFrame is back at 0, and the 17th
    // makes it 1.
    void animationRunsSixteenFramesAndTheStopButtonBlinks() {
        PaneFixture f;
        const QColor red(255, 128, 128);
        QCOMPARE(f.bottom->cmdStop->palette().color(QPalette::Button), red);
        f.pair.TimerParcourir_Timer();
        QCOMPARE(f.top->AnimFrame, quint8(1));
        QVERIFY(!f.top->FrameReplace->PictureParcourir->pixmap().isNull());
        QVERIFY(f.bottom->cmdStop->palette().color(QPalette::Button) != red);
        f.pair.TimerParcourir_Timer();
        QCOMPARE(f.bottom->cmdStop->palette().color(QPalette::Button), red);
        for (int i = 2; i < 16; ++i)
            f.pair.TimerParcourir_Timer();
        QCOMPARE(f.top->AnimFrame, quint8(0));  // frame 16 shown, then back to the start
        f.pair.TimerParcourir_Timer();
        QCOMPARE(f.top->AnimFrame, quint8(1));
        // The switch does not reset the frame.
        f.pair.SetPanesEnabled(false, 0);
        f.pair.SetPanesEnabled(true, 0);
        QCOMPARE(f.top->AnimFrame, quint8(1));
    }

    // The busy switch first shows the stop button; a real mouse click on it then sets the bottom
    // pane's StopRequested.
    void stopButtonSetsTheFlag() {
        PaneFixture f;
        f.pair.SetPanesEnabled(false, 0);
        QTest::mouseClick(f.bottom->cmdStop, Qt::LeftButton);
        QVERIFY(f.bottom->StopRequested);
    }

    void listingFillsTheGridAndThePanels_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("countText");
        QTest::newRow("top") << 0 << QStringLiteral("4 objets(s) trouvé(s) ");
        QTest::newRow("bottom") << 1 << QStringLiteral("4 objet(s) trouvé(s) ");
    }
    // Panels 4 to 6, CheckedCount and the saved rows are given stale values first, so the listing
    // is seen to reset them. One folder and three files give RowData(0) = 4 and Rows() = 4 + 2.
    // The folder is listed first, the cursor lands on row 1 and column 2, only this pane is marked
    // listed and no job is left running.
    void listingFillsTheGridAndThePanels() {
        QFETCH(int, pane);
        QFETCH(QString, countText);
        PaneFixture f;
        FilePane& p = pane == 0 ? *f.top : *f.bottom;
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("sub");
        MakeFile(dir.filePath("a.txt"), "abc");
        MakeFile(dir.filePath("b.doc"));
        // A name holding a pipe, a space and an accented letter is listed like the others.
        MakeFile(dir.filePath("c|d é.txt"));
        p.StatusBar1->SetPanel(4, "x");
        p.StatusBar1->SetPanel(5, "x");
        p.StatusBar1->SetPanel(6, "x");
        p.CheckedCount = 3;
        p.SavedRow = p.SavedRowSel = 2;

        PaneFixture::List(p, dir.path());

        QVERIFY(PanesState::Instance().gPaneListed[pane]);
        QVERIFY(!PanesState::Instance().gPaneListed[1 - pane]);
        QCOMPARE(p.Grid().RowData(0), 4);
        QCOMPARE(p.Grid().Rows(), 6);
        QCOMPARE(p.Grid().TextMatrix(1, colName), QStringLiteral("sub"));  // folders first
        QCOMPARE(p.Grid().TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
        QCOMPARE(p.StatusBar1->Panel(3), countText);
        QVERIFY(p.StatusBar1->Panel(2).startsWith(QStringLiteral("Recherche terminée en ")));
        QCOMPARE(p.StatusBar1->Panel(4), QString());
        QCOMPARE(p.StatusBar1->Panel(5), QString());
        QCOMPARE(p.StatusBar1->Panel(6), QString());
        QCOMPARE(f.top->FrameReplace->labMessage->text(), QString());
        QCOMPARE(p.CheckedCount, 0);
        QCOMPARE(p.SavedRow, 0);
        QCOMPARE(p.SavedRowSel, 0);
        QCOMPARE(p.Grid().Row(), 1);
        QCOMPARE(p.Grid().Col(), 2);
        QVERIFY(p.menuRename->isEnabled());
        QVERIFY(p.menuNew->isEnabled());
        QVERIFY(p.MSHFlexGrid->isEnabled());  // ready again
        QVERIFY(f.bottom->cmdStop->isHidden());
        QCOMPARE(f.pair.JobsRunning(), 0);
    }

    // The fake yield hook runs at each yield of the top pane's listing of 300 files. It records
    // whether both panes look busy, and on the 20th yield it clicks the bottom pane's stop button.
    // The listing then ends early with a stop message, between 1 and 299 rows, Rows() still equal
    // to count + 2 and a count panel matching that number.
    void bothPanesAreBusyDuringAListingAndStopEndsIt() {
        PaneFixture f;
        QTemporaryDir dir;
        for (int i = 0; i < 300; ++i)
            MakeFile(dir.filePath(QString("f%1").arg(i)));
        bool sawBusy = false;
        f.fakes.yield.onYield = [&] {
            if (!f.top->MSHFlexGrid->isEnabled() && !f.bottom->TxtPath->isEnabled() &&
                !f.bottom->cmdStop->isHidden() && !f.top->FrameReplace->labMessage->isHidden()) {
                sawBusy = true;
            }
            if (f.fakes.yield.count == 20)
                f.bottom->cmdStop->click();
        };
        PaneFixture::List(*f.top, dir.path());
        QVERIFY(sawBusy);
        QVERIFY(f.top->StatusBar1->Panel(2).startsWith(QStringLiteral("Recherche STOPPEE à ")));
        const int count = f.top->Grid().RowData(0);
        QVERIFY(count > 0 && count < 300);
        QCOMPARE(f.top->Grid().Rows(), count + 2);
        QCOMPARE(f.top->StatusBar1->Panel(3), QString::number(count) + " objets(s) trouvé(s) ");
        // The stop flag is cleared once the stopped listing has ended, so the next job starts
        // unstopped.
        QVERIFY(!f.bottom->StopRequested);
        QVERIFY(PanesState::Instance().gPaneListed[0]);
    }

    // A first listing fills panels 2 and 3, then a missing path is listed. It must raise exactly
    // one exclamation box with an OK button, disable rename and new, and keep panels 2 and 3 as
    // they were while clearing panel 5. The grid is emptied back to its header plus one blank row,
    // and the pane ends enabled.
    void missingFolderKeepsPanelsTwoAndThreeAndDisablesRenameAndNew() {
        PaneFixture f;
        QTemporaryDir dir;
        MakeFile(dir.filePath("a"));
        PaneFixture::List(*f.bottom, dir.path());
        const QString panel2 = f.bottom->StatusBar1->Panel(2);
        const QString panel3 = f.bottom->StatusBar1->Panel(3);
        f.bottom->StatusBar1->SetPanel(5, "5");

        const QString missing = dir.filePath("gone");
        PaneFixture::List(*f.bottom, missing);

        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        const auto& box = f.fakes.questions.asked[0];
        QCOMPARE(box.text, QStringLiteral("Le dossier : \n") + missing +
                               QStringLiteral("\n\n n'existe pas ou n'est pas disponible"));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.title, QStringLiteral("Tandemo"));
        QVERIFY(!PanesState::Instance().gPaneListed[1]);
        QVERIFY(!f.bottom->menuRename->isEnabled());
        QVERIFY(!f.bottom->menuNew->isEnabled());
        QCOMPARE(f.bottom->StatusBar1->Panel(2), panel2);
        QCOMPARE(f.bottom->StatusBar1->Panel(3), panel3);
        QCOMPARE(f.bottom->StatusBar1->Panel(5), QString());
        QCOMPARE(f.bottom->Grid().RowData(0), 0);
        QCOMPARE(f.bottom->Grid().Rows(), 2);
        QCOMPARE(f.bottom->Grid().TextMatrix(0, colName), QStringLiteral("Nom du Fichier"));
        QCOMPARE(f.bottom->Grid().TextMatrix(1, colName), QString());
        QVERIFY(f.bottom->MSHFlexGrid->isEnabled());
    }

    // cmdHisto's visibility is set when a listing runs: the same listing hides it with an empty
    // history and shows it once an entry has been added.
    void historyButtonShowsOnceTheHistoryHasAnEntry() {
        PaneFixture f;
        QTemporaryDir dir;
        PaneFixture::List(*f.top, dir.path());
        QVERIFY(f.top->cmdHisto->isHidden());
        f.top->cmbHisto->addItem(dir.path());
        PaneFixture::List(*f.top, dir.path());
        QVERIFY(!f.top->cmdHisto->isHidden());
    }

    // Panel 1 of the bottom pane shows the date of the program's clock and
    // turns with it at midnight, without any job writing it.
    void bottomDateTurnsAtMidnight() {
        // The panel shows the fake clock's day as dd/mm/yyyy. The date timer runs at most a minute
        // apart; after the fake day moves on, restarting it with a 1 ms interval makes it fire at
        // once and the panel follows. The top pane runs no date timer.
        PaneFixture f;
        QCOMPARE(f.bottom->StatusBar1->Panel(1), QStringLiteral("17/12/2026"));
        QTimer* timer = f.bottom->Indicator().DateTimer();
        QVERIFY(timer->isActive());
        QVERIFY(timer->interval() <= 60 * 1000);
        f.fakes.clock.today = QDate(2026, 12, 18);
        timer->start(1);
        QTRY_COMPARE(f.bottom->StatusBar1->Panel(1), QStringLiteral("18/12/2026"));
        QVERIFY(!f.top->Indicator().DateTimer()->isActive());
    }

    // Panel 1 of the top pane reads "CAPS" while Caps Lock is on, read again
    // at each key event of the program; empty where the state is off or
    // cannot be read.
    void topPanelShowsCapsLock() {
        // The reader is called on each key event of the program, here one sent to the bottom
        // pane's filter box. The top panel shows CAPS for true and nothing for false or for an
        // empty optional, while the bottom panel keeps its date.
        PaneFixture f;
        std::optional<bool> caps = true;
        int reads = 0;
        f.top->Indicator().SetCapsReader([&] {
            ++reads;
            return caps;
        });
        // The panel already reads CAPS before any key has been sent.
        QCOMPARE(f.top->StatusBar1->Panel(1), QStringLiteral("CAPS"));
        const QString date = f.bottom->StatusBar1->Panel(1);
        for (const std::optional<bool> state :
             {std::optional<bool>(false), std::optional<bool>(true), std::optional<bool>()}) {
            caps = state;
            const int before = reads;
            // A key in the other pane counts too.
            QTest::keyClick(f.bottom->txtfiltre, Qt::Key_CapsLock);
            QVERIFY(reads > before);
            QCOMPARE(f.top->StatusBar1->Panel(1),
                     state.value_or(false) ? QStringLiteral("CAPS") : QString());
        }
        QCOMPARE(f.bottom->StatusBar1->Panel(1), date);
    }

    // A pane destroyed while shown runs none of its handlers on its
    // half-destroyed self (its focused grid loses the focus as it goes), and
    // the pair forgets it.
    void paneDestroyedWhileShown() {
        // A folder is listed and the bottom grid takes the focus in the active window before the
        // pane is destroyed. The focus leaving the grid during destruction must reach no handler
        // of that pane. The pair then reports no bottom pane and keeps the top, and the busy and
        // ready switch afterwards must run without the gone pane.
        PaneFixture f;
        QTemporaryDir dir;
        MakeFile(dir.filePath("a.txt"));
        PaneFixture::List(*f.bottom, dir.path());
        QApplication::setActiveWindow(f.bottom.get());
        f.bottom->MSHFlexGrid->setFocus();
        QTRY_VERIFY(f.bottom->MSHFlexGrid->hasFocus());
        f.bottom.reset();
        QCOMPARE(f.pair.frmBottom2(), nullptr);
        QCOMPARE(f.pair.frmTop(), f.top.get());
        f.pair.SetPanesEnabled(false, 0);  // the pair no longer reaches the gone pane
        f.pair.SetPanesEnabled(true, 0);
    }
};

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(TestFilePane)
#include "test_filepane.moc"
