/*
 * Drives the paired search and replacement combo boxes of the tools frame in a PaneFixture:
 * typing, picks, the last "Ajouter une recherche" item that adds a pair, the guard flag that
 * blocks edits, and the enabling of buttons and menu entries. initTestCase makes one file, so
 * listing the temporary folder gives a list that is not empty. Pick stands in for a user's choice,
 * and Search and Replacement return the two lists of the top pane's frame.
 */
#include <QtTest>

#include "panes/GridMenu.h"
#include "panes/ToolsFrame.h"
#include "support/PaneFixture.h"
#include "tools/FindReplaceTools.h"
#include "tools/ToolsFramePairs.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// A pick in a list, as the combo box delivers it.
void Pick(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // handling of user picks.
    Q_EMIT list->activated(index);
}

// Both panes with the text tools attached, as the main window makes them.
struct ToolsPanes : PaneFixture {
    // The tools are built on the fixture's pair of panes.
    FindReplaceTools& tools = *new FindReplaceTools(pair, QString());
    ToolsFramePairs& Pairs() const { return tools.Pairs(); }
};

}  // namespace

class TestToolsFramePairs : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    QComboBox* Search(ToolsPanes& f) { return f.top->FrameReplace->cmbReplace[0]; }
    QComboBox* Replacement(ToolsPanes& f) { return f.top->FrameReplace->cmbReplace[1]; }

private Q_SLOTS:
    void initTestCase() { MakeFile(m_root.filePath("a.txt"), "abc"); }

    void atStart() {
        ToolsPanes f;
        // One empty pair plus the sentinel; the replacement list has no sentinel.
        QCOMPARE(Items(Search(f)), QStringList({"", "Ajouter une recherche"}));
        QCOMPARE(Items(Replacement(f)), QStringList({""}));
        QCOMPARE(Search(f)->currentIndex(), 0);
        QCOMPARE(f.Pairs().ReplacePairIndex, 0);
        QVERIFY(!f.top->FrameReplace->cmdViewReplace->isEnabled());
        QVERIFY(!f.top->FrameReplace->cmdReplaceInFile->isEnabled());
    }

    void sentinelAddsAPair() {
        ToolsPanes f;
        QTest::keyClicks(Search(f)->lineEdit(), "un");
        // Picking the sentinel at index 1 keeps "un" as pair 0, inserts an empty pair before the
        // sentinel and selects it; the replacement list gains a matching empty item.
        Pick(Search(f), 1);
        QCOMPARE(Items(Search(f)), QStringList({"un", "", "Ajouter une recherche"}));
        QCOMPARE(Items(Replacement(f)), QStringList({"", ""}));
        QCOMPARE(Search(f)->currentIndex(), 1);
        QCOMPARE(Replacement(f)->currentIndex(), 1);
        QCOMPARE(Search(f)->currentText(), QString());
        QCOMPARE(f.Pairs().ReplacePairIndex, 1);
        // The guard is up again once the pair has been added.
        QVERIFY(PanesState::Instance().gEventsEnabled);
        Pick(Search(f), 2);
        QCOMPARE(Items(Search(f)), QStringList({"un", "", "", "Ajouter une recherche"}));
    }

    // A pick in either list makes the pair current in both, and the next
    // keystroke in either field edits that pair.
    void alignmentAndRoundTrip() {
        ToolsPanes f;
        Pick(Search(f), 1);
        Pick(Search(f), 2);
        // A pick in the replacement list moves the search list to the same pair.
        Pick(Replacement(f), 1);
        QCOMPARE(Search(f)->currentIndex(), 1);
        QCOMPARE(f.Pairs().ReplacePairIndex, 1);
        QTest::keyClicks(Search(f)->lineEdit(), "abc");
        QTest::keyClicks(Replacement(f)->lineEdit(), "xyz");
        Pick(Search(f), 0);
        QCOMPARE(Search(f)->currentText(), QString());
        QCOMPARE(Replacement(f)->currentText(), QString());
        Pick(Replacement(f), 1);
        QCOMPARE(Search(f)->currentText(), QStringLiteral("abc"));
        QCOMPARE(Replacement(f)->currentText(), QStringLiteral("xyz"));
        // The third pair comes from the second sentinel pick.
        QCOMPARE(f.Pairs().SearchTexts(), QStringList({"", "abc", ""}));
        QCOMPARE(f.Pairs().ReplacementTexts(), QStringList({"", "xyz", ""}));
    }

    // Typing in the middle keeps the caret where it was; accents are stored.
    void caretStays() {
        ToolsPanes f;
        QLineEdit* field = Search(f)->lineEdit();
        QTest::keyClicks(field, "ac");
        field->setCursorPosition(1);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("é"),
                            Qt::NoModifier);
        QCOMPARE(Search(f)->itemText(0), QStringLiteral("aéc"));
        // The caret stays just after the inserted character, at 2.
        QCOMPARE(field->cursorPosition(), 2);
    }

    // Only the last item acts as the sentinel.
    void typedSentinelTextIsAnOrdinaryPair() {
        ToolsPanes f;
        QTest::keyClicks(Search(f)->lineEdit(), "Ajouter une recherche");
        // Index 1 is the real sentinel and adds a pair; the typed text stays in item 0, so picking
        // 0 adds nothing.
        Pick(Search(f), 1);
        Pick(Search(f), 0);
        QCOMPARE(Search(f)->count(), 3);
        QCOMPARE(f.Pairs().ReplacePairIndex, 0);
        QCOMPARE(Search(f)->currentText(), QStringLiteral("Ajouter une recherche"));
    }

    void editsAreIgnoredWhileTheGuardIsDown() {
        ToolsPanes f;
        PanesState::Instance().gEventsEnabled = false;
        QTest::keyClicks(Search(f)->lineEdit(), "x");
        QCOMPARE(Search(f)->itemText(0), QString());
        // The flag belongs to a shared singleton, so it is set back for the tests that follow.
        PanesState::Instance().gEventsEnabled = true;
    }

    // "Voir les fichiers" needs a listing and a search text (a space counts);
    // every edit and every listing disables "Remplacer !".
    void buttonsFollowTheListAndTheTexts() {
        ToolsPanes f;
        ToolsFrame* tools = f.top->FrameReplace;
        GridMenu& menu = f.top->Menu();
        // A single space counts as search text.
        QTest::keyClicks(Search(f)->lineEdit(), " ");
        QVERIFY(!tools->cmdViewReplace->isEnabled());  // nothing listed
        PaneFixture::List(*f.top, m_root.path());
        QVERIFY(tools->cmdViewReplace->isEnabled());
        QVERIFY(menu.menuViewReplace->isEnabled());
        QVERIFY(menu.menuReplace->menuAction()->isEnabled());
        QVERIFY(menu.menuReplace->isEnabled());  // the sub-menu takes clicks, not only its entry
        f.Pairs().SetReplaceEnabled(true);
        // Once enabled, one keystroke in the replacement field turns "Remplacer !" off again.
        QTest::keyClicks(Replacement(f)->lineEdit(), "r");
        QVERIFY(!tools->cmdReplaceInFile->isEnabled());
        QVERIFY(!menu.menuReplaceInFile->isEnabled());
        f.Pairs().SetReplaceEnabled(true);
        // A new listing turns it off too.
        PaneFixture::List(*f.top, m_root.path());
        QVERIFY(!tools->cmdReplaceInFile->isEnabled());
        // Backspace empties the only search text, so viewing is disabled.
        QTest::keyClick(Search(f)->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!tools->cmdViewReplace->isEnabled());
        QVERIFY(!menu.menuViewReplace->isEnabled());
        QVERIFY(!menu.menuReplace->menuAction()->isEnabled());
        // Listing a missing folder leaves "Voir les fichiers" disabled.
        PaneFixture::List(*f.top, m_root.filePath("absent"));
        QVERIFY(!tools->cmdViewReplace->isEnabled());
    }
};

QTEST_MAIN(TestToolsFramePairs)
#include "test_toolsframepairs.moc"
