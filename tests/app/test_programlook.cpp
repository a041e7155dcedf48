// The program's look, as main() sets it: every caption of both panes fits its
// control at the design places, disabled captions stay readable on their
// colours, and Qt's own texts and the key names are French.
#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include "WindowFixture.h"
#include "app/MDITandemo.h"
#include "app/ProgramLook.h"
#include "common/GridModel.h"
#include "common/Twips.h"
#include "fileops/FileOpsState.h"
#include "panes/ColumnSort.h"
#include "panes/FilePane.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PanePair.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"
#include "panes/ToolsFrame.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::WindowFixture;

namespace {

// Where the caption of `w` is drawn, in its parent's coordinates, and the
// room the control gives it (also in the parent's coordinates).
struct Caption {
    QString text;
    QRect drawn;
    QRect room;
};

QRect AlignedIn(const QRect& room, int width, int height, Qt::Alignment align) {
    int x = room.left();
    if (align & Qt::AlignRight)
        x = room.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = room.left() + (room.width() - width) / 2;
    const int y = room.top() + (room.height() - height) / 2;
    return QRect(x, y, width, height);
}

Caption CaptionOf(QWidget* w) {
    const QFontMetrics fm(w->font());
    Caption c;
    QRect room;
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        c.text = label->text();
        const int m = label->margin();
        room = label->contentsRect().adjusted(m, m, -m, -m);
        align = label->alignment();
        // A framed label indents its text by half an "x" on its aligned side.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (align & Qt::AlignRight)
            room.adjust(0, 0, -indent, 0);
        else if (!(align & Qt::AlignHCenter))
            room.adjust(indent, 0, 0, 0);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        c.text = check->text();
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
        align = Qt::AlignLeft;
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        c.text = button->text();
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        align = Qt::AlignHCenter;
    }
    c.drawn =
        AlignedIn(room, fm.horizontalAdvance(c.text), fm.height(), align).translated(w->pos());
    c.room = room.translated(w->pos());
    return c;
}

// Checks that the caption of `w` fits the room of its control, and that no
// other visible control of the same parent covers it (a label's own room is
// see-through, so for labels only their text counts).
void CheckCaption(QWidget* w, const char* name) {
    QVERIFY2(w->isVisible(), name);
    const Caption c = CaptionOf(w);
    QVERIFY2(!c.text.isEmpty(), name);
    const QString where = QStringLiteral("%1 \"%2\": text %3 px wide, room %4 px")
                              .arg(QLatin1String(name), c.text)
                              .arg(c.drawn.width())
                              .arg(c.room.width());
    QVERIFY2(c.drawn.left() >= c.room.left() && c.drawn.right() <= c.room.right(),
             qPrintable(where));
    for (QObject* o : w->parentWidget()->children()) {
        auto* other = qobject_cast<QWidget*>(o);
        if (!other || other == w || !other->isVisible() || other->isWindow())
            continue;
        QRect cover = other->geometry();
        if (qobject_cast<QLabel*>(other))
            cover = CaptionOf(other).drawn;
        // Only a control stacked above this one hides it; a label's
        // transparent room never does, so its text is compared either way.
        const bool above =
            w->parentWidget()->children().indexOf(other) > w->parentWidget()->children().indexOf(w);
        if (!qobject_cast<QLabel*>(other) && !above && !qobject_cast<QLabel*>(w))
            continue;
        QVERIFY2(!cover.intersects(c.drawn),
                 qPrintable(where + QStringLiteral(", covered by ") + other->objectName() +
                            QLatin1Char(' ') + other->metaObject()->className()));
    }
}

// Checks that the title of the tools frame shows on its line with no control
// of the frame over it: whole, or cut with an ellipsis when the line is too
// short, the frame's tip then holding it whole.
void CheckFrameTitle(QGroupBox* frame, bool whole) {
    const QString caption =
        QStringLiteral("Chercher et remplacer du texte dans les fichiers cochés ci-dessus");
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.textAlignment = frame->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect label =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
    const QString where = QStringLiteral("title \"%1\" at %2..%3")
                              .arg(frame->title())
                              .arg(label.left())
                              .arg(label.right());
    QVERIFY2(label.left() >= 0 && label.right() < frame->width(), qPrintable(where));
    for (QWidget* other : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!other->isVisible())
            continue;
        QVERIFY2(
            !other->geometry().intersects(label),
            qPrintable(where + QStringLiteral(", covered by ") + other->metaObject()->className() +
                       QStringLiteral(" \"") + other->property("text").toString() +
                       QStringLiteral("\" at ") + QString::number(other->x())));
    }
    if (whole || frame->title() == caption) {
        QCOMPARE(frame->title(), caption);
        QCOMPARE(frame->toolTip(), QString());
    } else {
        QVERIFY2(frame->title().endsWith(QChar(0x2026)), qPrintable(where));
        QVERIFY2(caption.startsWith(frame->title().chopped(1)), qPrintable(where));
        QVERIFY2(frame->title().size() > 20, qPrintable(where));
        QCOMPARE(frame->toolTip(), caption);
    }
}

double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class TestProgramLook : public QObject {
    Q_OBJECT

    struct Window : WindowFixture {
        Window() { Start(); }
    };

    // Every caption of one pane, by name, in the pane's current state.
    static QList<std::pair<QWidget*, const char*>> Captions(FilePane& p) {
        QList<std::pair<QWidget*, const char*>> out{
            {p.Label2_0, "Label2(0)"},
            {p.cmdSearch, "cmdSearch"},
            {p.Label1, "Label1"},
            {p.chkSubDir, "chkSubDir"},
        };
        if (ToolsFrame* t = p.FrameReplace) {
            out += {{t->Label2_1, "Label2(1)"},
                    {t->Label2_2, "Label2(2)"},
                    {t->cmdClearItem, "cmdClearItem"},
                    {t->cmdClearAll, "cmdClearAll"},
                    {t->cmdSave, "cmdSave"},
                    {t->cmdLoad, "cmdLoad"},
                    {t->cmdViewReplace, "cmdViewReplace"},
                    {t->cmdReplaceInFile, "cmdReplaceInFile"},
                    {t->chkCopyFullPath, "chkCopyFullPath"},
                    {t->cmdCmp, "cmdCmp"},
                    {t->cmdDouble, "cmdDouble"},
                    {t->chkCmpDate, "chkCmpDate"},
                    {t->ChkCmpSize, "ChkCmpSize"}};
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        ApplyProgramLook(*qApp);
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString::fromLatin1(kProgramFontFamily));
    }

    // Captions at the design places (the first layout keeps the tools where
    // they were made) and after the panes were laid out again, in sub-folder
    // mode, which shows "Rechercher" beside "filtre ->" and "Cpy FullPath".
    // The tools frame's title too, whole where its line has room for it.
    void captionsFitTheirControls_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<bool>("wholeTitle");
        QTest::newRow("design places") << 0 << 0 << true;
        QTest::newRow("minimum width") << MDITandemo::kMinWidthTwips << 0 << false;
        QTest::newRow("minimum size")
            << MDITandemo::kMinWidthTwips << MDITandemo::kMinHeightTwips << false;
        QTest::newRow("wide") << 20000 << 0 << true;
    }
    void captionsFitTheirControls() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(bool, wholeTitle);
        Window w;
        if (widthTwips > 0) {
            w.window.resize(TwipsToPx(widthTwips),
                            heightTwips > 0 ? TwipsToPx(heightTwips) : w.window.height());
            for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()})
                QTRY_VERIFY(!p->TimerResize->isActive());
            // The top pane's second layout places the tools too.
            w.window.resize(w.window.width() + 1, w.window.height());
            for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()})
                QTRY_VERIFY(!p->TimerResize->isActive());
        }
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()}) {
            p->chkSubDir->setChecked(true);
            for (const auto& [widget, name] : Captions(*p))
                CheckCaption(widget, name);
        }
        CheckFrameTitle(w.window.frmTop()->FrameReplace, wholeTitle);
        // The Stop button as a job shows it.
        w.window.Pair().SetPanesEnabled(false, 1);
        CheckCaption(w.window.frmBottom2()->cmdStop, "cmdStop");
        w.window.Pair().SetPanesEnabled(true, 1);
    }

    // At the minimum width the cut caption of the tools frame shows the whole
    // caption as its tip; the controls of the frame without a tip of their
    // own show none.
    void cutCaptionShowsItsTip() {
        Window w;
        w.window.resize(TwipsToPx(MDITandemo::kMinWidthTwips), w.window.height());
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()})
            QTRY_VERIFY(!p->TimerResize->isActive());
        w.window.resize(w.window.width() + 1, w.window.height());
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()})
            QTRY_VERIFY(!p->TimerResize->isActive());
        ToolsFrame* frame = w.window.frmTop()->FrameReplace;
        QVERIFY(frame->title().endsWith(QChar(0x2026)));
        const auto tipAt = [&](QWidget* target, QPoint at) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("<the last tip stays>");
            QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const QFontMetrics fm(frame->font());
        QCOMPARE(tipAt(frame, QPoint(fm.horizontalAdvance(QStringLiteral("Cherch")), 4)),
                 ToolsFrame::kCaption);
        QCOMPARE(tipAt(frame->Label2_1, frame->Label2_1->rect().center()), QString());
        QCOMPARE(tipAt(frame->cmbReplace[1], frame->cmbReplace[1]->rect().center()), QString());
        QCOMPARE(tipAt(frame->cmdLoad, frame->cmdLoad->rect().center()), frame->cmdLoad->toolTip());
        QToolTip::hideText();
    }

    // Panel 1 (the date, "CAPS") and panel 4's first text fit their panels.
    void statusPanelsFit() {
        Window w;
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()}) {
            PaneStatusBar* bar = p->StatusBar1;
            const QList<std::pair<int, QString>> texts{
                {1, QStringLiteral("CAPS")},
                {1, QLocale().toString(QDate(2026, 12, 27), QLocale::ShortFormat)},
                {4, QStringLiteral("0 fichiers cochés")},
            };
            for (const auto& [panel, text] : texts) {
                const QString kept = bar->Panel(panel);
                bar->SetPanel(panel, text);
                auto* label = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)
                                  .value(panel - 1);
                QVERIFY(label);
                CheckCaption(label, "panel");
                bar->SetPanel(panel, kept);
            }
        }
    }

    // Live texts of panels 2 to 7 after a listing, a copy and a text search,
    // at the main window's default and minimum sizes: a panel is never under
    // 1440 twips; every text shows whole while the bar has room for them all
    // (at the default size after a listing and after a copy); otherwise it is
    // cut with an ellipsis, still fits its panel, and the panel's tooltip
    // holds it whole.
    void statusPanelsShowLiveTexts_data() {
        QTest::addColumn<bool>("minimumSize");
        QTest::addColumn<bool>("allWhole");
        QTest::addColumn<QStringList>("texts");  // panels 2 to 7
        const QString space = QStringLiteral("/ Espace libre : 1 234,56 Go ");
        const QStringList listing{QStringLiteral("Recherche terminée en 7,63 sec "),
                                  QStringLiteral("1250000 objets(s) trouvé(s) "),
                                  QString(),
                                  QString(),
                                  QString(),
                                  space};
        const QStringList copy{QStringLiteral("Recherche terminée en 7,63 sec "),
                               QStringLiteral("1250000 objets(s) trouvé(s) "),
                               QStringLiteral("Fichiers Copiés en 12,6 sec "),
                               QString(),
                               QStringLiteral("Sélection : 1,2 Go "),
                               space};
        const QStringList search{QStringLiteral("Recherche terminée en 1h 02min 03sec"),
                                 QStringLiteral("1250000 objets(s) trouvé(s) "),
                                 QStringLiteral("1250 fichier(s) coché(s) "),
                                 QStringLiteral("1250 contenant la recherche "),
                                 QStringLiteral("Fichier sélectionné : 512,25 Ko "),
                                 space};
        QTest::newRow("default, listing") << false << true << listing;
        QTest::newRow("default, copy") << false << true << copy;
        QTest::newRow("default, search") << false << false << search;
        QTest::newRow("minimum, listing") << true << false << listing;
        QTest::newRow("minimum, copy") << true << false << copy;
        QTest::newRow("minimum, search") << true << false << search;
    }
    void statusPanelsShowLiveTexts() {
        QFETCH(bool, minimumSize);
        QFETCH(bool, allWhole);
        QFETCH(QStringList, texts);
        Window w;
        if (minimumSize) {
            w.window.resize(TwipsToPx(MDITandemo::kMinWidthTwips),
                            TwipsToPx(MDITandemo::kMinHeightTwips));
        }
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()})
            QTRY_VERIFY(!p->TimerResize->isActive());
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()}) {
            PaneStatusBar* bar = p->StatusBar1;
            QCOMPARE(bar->width(), p->width());
            for (int n = 2; n <= 7; ++n)
                bar->SetPanel(n, texts[n - 2]);
            const QList<QLabel*> labels =
                bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            QCOMPARE(labels.size(), 7);
            const QLabel* first = labels[0];
            int needed = first->width();
            for (int n = 2; n <= 7; ++n) {
                QLabel* label = labels[n - 1];
                const QString whole = texts[n - 2];
                QCOMPARE(bar->Panel(n), whole);  // the contents stay as written
                QVERIFY(label->width() >= TwipsToPx(1440));
                needed +=
                    std::max(TwipsToPx(1440), label->width() - CaptionOf(label).room.width() +
                                                  label->fontMetrics().horizontalAdvance(whole));
            }
            const bool room = needed <= bar->width();
            if (allWhole)
                QVERIFY2(
                    room,
                    qPrintable(
                        QStringLiteral("%1 px needed, %2 px wide").arg(needed).arg(bar->width())));
            int right = first->geometry().right();
            for (int n = 2; n <= 7; ++n) {
                QLabel* label = labels[n - 1];
                const QString whole = texts[n - 2];
                QCOMPARE(label->x(), right + 1);  // side by side, left to right
                right = label->geometry().right();
                const Caption c = CaptionOf(label);
                const QString where = QStringLiteral("panel %1 \"%2\" shows \"%3\", %4 px in %5 px")
                                          .arg(n)
                                          .arg(whole, c.text)
                                          .arg(c.drawn.width())
                                          .arg(c.room.width());
                QVERIFY2(c.drawn.left() >= c.room.left() && c.drawn.right() <= c.room.right(),
                         qPrintable(where));
                if (c.text == whole) {
                    QVERIFY2(label->toolTip().isEmpty(), qPrintable(where));
                } else {
                    QVERIFY2(!room, qPrintable(where));
                    QVERIFY2(c.text.endsWith(QChar(0x2026)), qPrintable(where));
                    QCOMPARE(label->toolTip(), whole);
                }
            }
            // With room for them all the panels fill the bar exactly.
            if (room)
                QCOMPARE(right, bar->width() - 1);
        }
    }

    // Each header caption fits its column with the sort arrow drawn.
    void headerCaptionsFitWithTheArrow() {
        Window w;
        for (FilePane* p : {w.window.frmTop(), w.window.frmBottom2()}) {
            p->chkSubDir->setChecked(true);  // shows "Dans le dossier"
            GridModel& g = p->Grid();
            QHeaderView* header = p->MSHFlexGrid->horizontalHeader();
            const QFontMetrics fm(header->font());
            for (const int col : {int(colName), int(colFolder), int(colSize), int(colDate)}) {
                applicImageTri(g, kSortAscending, col, SortContext{});
                const QString text = g.TextMatrix(0, col);
                QVERIFY(text.startsWith(QStringLiteral("    ")));
                // Drawn after a margin of 2 pixels, clipped 1 pixel before the line.
                const int needed = 2 + fm.horizontalAdvance(text) + 1;
                QVERIFY2(needed <= header->sectionSize(col),
                         qPrintable(QStringLiteral("%1: %2 > %3")
                                        .arg(text)
                                        .arg(needed)
                                        .arg(header->sectionSize(col))));
                applicImageTri(g, kSortNoArrow, col, SortContext{});
            }
        }
    }

    // A disabled button keeps a readable caption on its own colour.
    void disabledCaptionsAreReadable() {
        Window w;
        ToolsFrame* t = w.window.frmTop()->FrameReplace;
        for (QPushButton* b : {t->cmdViewReplace, t->cmdReplaceInFile, t->cmdCmp, t->cmdDouble}) {
            const QPalette& pal = b->palette();
            const double contrast = Contrast(pal.color(QPalette::Disabled, QPalette::ButtonText),
                                             pal.color(QPalette::Disabled, QPalette::Button));
            QVERIFY2(contrast >= 3.0, qPrintable(b->text() + QStringLiteral(": contrast ") +
                                                 QString::number(contrast)));
        }
    }

    // Qt's own texts are French: the path box's context menu.
    void pathBoxContextMenuIsFrench() {
        Window w;
        std::unique_ptr<QMenu> menu(w.window.frmTop()->TxtPath->createStandardContextMenu());
        QStringList captions;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                captions << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
        QCOMPARE(captions, (QStringList{"Annuler", "Rétablir", "Couper", "Copier", "Coller",
                                        "Supprimer", "Tout sélectionner"}));
    }

    // The grid menu writes the keys as a French desktop does.
    void gridMenuKeyNamesAreFrench() {
        Window w;
        GridMenu& menu = w.window.frmBottom2()->Menu();
        QCOMPARE(GridMenu::ShortcutText(menu.menuSelDel), QStringLiteral("Suppr"));
        QCOMPARE(GridMenu::ShortcutText(menu.menuPaste), QStringLiteral("Ctrl+V"));
        QCOMPARE(GridMenu::ShortcutText(menu.menuRefresh), QStringLiteral("F5"));
    }
};

QTEST_MAIN(TestProgramLook)
#include "test_programlook.moc"
