// Offscreen tests of the mouse and keys of the panes' file grids: the saved
// selection, the key table, opening a folder or a file row, the header sort
// with its stop flag, and what a running transfer keeps from acting.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QtTest>

#include "common/GridModel.h"
#include "panes/ColumnSort.h"
#include "panes/GridInput.h"
#include "panes/GridMenu.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "support/GridPoints.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

// Registers GridKeyCommand as a metatype so the "command" column of keyTable_data can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(GridKeyCommand)

namespace {

// Clicks the centre of the name cell of `row` in the grid's viewport; `mods` lets a Shift click
// stretch the live selection from the row clicked before, as the selection tests do.
void ClickCell(FilePane& p, int row, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(p.MSHFlexGrid->viewport(), Qt::LeftButton, mods,
                      CellCenter(p.MSHFlexGrid, row, colName));
}

// The click goes to the header's own viewport, not the grid's, because the header sections receive
// their own mouse events.
void ClickHeader(FilePane& p, int col) {
    QTest::mouseClick(p.MSHFlexGrid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      HeaderCenter(p.MSHFlexGrid, col));
}

// Sends a plain click, then the double click, then a release, so the grid gets a whole
// double-click sequence that ends with the button up, as it would from a real mouse.
void DoubleClickCell(FilePane& p, int row) {
    QWidget* vp = p.MSHFlexGrid->viewport();
    const QPoint at = CellCenter(p.MSHFlexGrid, row, colName);
    QTest::mouseClick(vp, Qt::LeftButton, {}, at);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
}

// Row 0 is the header and RowData(0) holds the entry count (4 for the four files), so rows
// 1..count are the entries and the empty trailing row after them is left out.
QStringList Names(const GridModel& g) {
    QStringList out;
    for (int r = 1; r <= g.RowData(0); ++r)
        out << g.TextMatrix(r, colName);
    return out;
}

// One bool per entry row, read from the rdChecked bit of that row's RowData; the header and the
// trailing row are skipped, as in Names.
QList<bool> Checks(const GridModel& g) {
    QList<bool> out;
    for (int r = 1; r <= g.RowData(0); ++r)
        out << bool(g.RowData(r) & rdChecked);
    return out;
}

// The texts of the history box in its own order, so a test can check both which paths were
// recorded and how often.
QStringList History(FilePane& p) {
    QStringList out;
    for (int i = 0; i < p.cmbHisto->count(); ++i)
        out << p.cmbHisto->itemText(i);
    return out;
}

// Sends one key release; `autoRepeat` marks it as a repeat of a held key.
void Release(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods, bool autoRepeat) {
    // The event is built by hand so the auto-repeat flag can be set; sendEvent delivers it at
    // once, so the check right after it already sees whatever the release did.
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// Each test builds its own PaneFixture; the folders made once in initTestCase are shared, so a
// test that adds a file removes it again before the next one lists.
class TestGridInput : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_files;  // four files a.txt .. d.txt
    QString m_mixed;  // a folder "sub" (holding inner.txt) and a file with an awkward name
    QString m_many;   // enough files for a sort that can be stopped
    // A name with a quote, double quotes, a semicolon, $( ), & and spaces; opening its row must
    // hand over exactly this name as part of one path, which openingAFileRowOpensItsPath compares.
    const QString m_odd = QStringLiteral("it's a \"b\"; $(echo x) & y.txt");

private Q_SLOTS:
    void initTestCase() {
        // French is made the default locale, the one under which the French status, header and
        // caption texts compared below are checked.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QDir root(m_root.path());
        root.mkdir("files");
        root.mkdir("mixed");
        root.mkdir("many");
        m_files = m_root.filePath("files");
        m_mixed = m_root.filePath("mixed");
        m_many = m_root.filePath("many");
        MakeFile(m_files + "/a.txt", "aaaa");
        MakeFile(m_files + "/b.txt", "bbb");
        MakeFile(m_files + "/c.txt", "cc");
        MakeFile(m_files + "/d.txt", "d");
        QDir(m_mixed).mkdir("sub");
        MakeFile(m_mixed + "/sub/inner.txt", "x");
        MakeFile(m_mixed + "/" + m_odd, "y");
        // 1500 files f0000..f1499, zero-padded to four digits so that name order is numeric order;
        // with this many rows the name sort yields at least once, which stoppedHeaderSort asserts.
        for (int i = 0; i < 1500; ++i) {
            MakeFile(m_many + QStringLiteral("/f%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        }
    }

    // PanesState is a shared singleton; resetting it before each test keeps values such as
    // gSortColumn (checked to be 0 during a transfer) from leaking in from the test before.
    void init() { PanesState::Instance().Reset(); }

    // --- Key table ---

    void keyTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<GridKeyCommand>("command");
        using C = GridKeyCommand;
        // Each entry gives the command a key maps to without Ctrl and with Ctrl; every entry
        // becomes two data rows.
        const struct {
            const char* name;
            int key;
            C plain;
            C withCtrl;
        } table[] = {
            {"Enter", Qt::Key_Return, C::Open, C::Open},
            {"keypad Enter", Qt::Key_Enter, C::Open, C::Open},
            {"Del", Qt::Key_Delete, C::DeleteSelection, C::DeleteSelection},
            {"A", Qt::Key_A, C::None, C::SelectAll},
            {"C", Qt::Key_C, C::Check, C::CopySelection},
            {"D", Qt::Key_D, C::Uncheck, C::Uncheck},
            {"I", Qt::Key_I, C::InvertChecks, C::InvertChecks},
            {"V", Qt::Key_V, C::None, C::Paste},
            {"X", Qt::Key_X, C::None, C::CutSelection},
            {"F2", Qt::Key_F2, C::Rename, C::Rename},
            {"F5", Qt::Key_F5, C::Refresh, C::Refresh},
            {"B", Qt::Key_B, C::None, C::None},
            {"Backspace", Qt::Key_Backspace, C::None, C::None},
            {"Space", Qt::Key_Space, C::None, C::None},
            {"Escape", Qt::Key_Escape, C::None, C::None},
            {"F1", Qt::Key_F1, C::None, C::None},
            {"Ctrl key", Qt::Key_Control, C::None, C::None},
            {"Insert", Qt::Key_Insert, C::None, C::None},
        };
        for (const auto& row : table) {
            // For the "C" entry this adds "C" -> Check and "Ctrl+C" -> CopySelection.
            QTest::addRow("%s", row.name) << row.key << false << row.plain;
            QTest::addRow("Ctrl+%s", row.name) << row.key << true << row.withCtrl;
        }
    }
    void keyTable() {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(GridKeyCommand, command);
        // The table is checked without any widget: only the key code and the Ctrl flag go in.
        QCOMPARE(KeyTableCommand(key, ctrl), command);
    }

    // Keys released on a grid whose live selection is rows 1 to 2 (saved as
    // such by the clicks) and whose row 2 is checked.
    void keysRunTheirCommands_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<bool>>("checks");
        QTest::addColumn<int>("savedRowSel");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        // `start` is the state the test sets up (row 2 checked); `checked` has C check both
        // selected rows; `cleared` has D uncheck both; `inverted` flips rows 1 and 2, {false,true}
        // -> {true,false}.
        const QList<bool> start{false, true, false, false};
        const QList<bool> checked{true, true, false, false};
        const QList<bool> cleared{false, false, false, false};
        const QList<bool> inverted{true, false, false, false};
        QTest::newRow("C checks") << int(kBottomPane) << int(Qt::Key_C) << none << checked << 2;
        QTest::newRow("C top pane") << int(kTopPane) << int(Qt::Key_C) << none << checked << 2;
        QTest::newRow("Shift+C checks")
            << int(kBottomPane) << int(Qt::Key_C) << shift << checked << 2;
        QTest::newRow("Ctrl+C copies, checks nothing")
            << int(kBottomPane) << int(Qt::Key_C) << ctrl << start << 2;
        QTest::newRow("D") << int(kBottomPane) << int(Qt::Key_D) << none << cleared << 2;
        QTest::newRow("Ctrl+D") << int(kTopPane) << int(Qt::Key_D) << ctrl << cleared << 2;
        QTest::newRow("I") << int(kBottomPane) << int(Qt::Key_I) << none << inverted << 2;
        QTest::newRow("Ctrl+I") << int(kBottomPane) << int(Qt::Key_I) << ctrl << inverted << 2;
        QTest::newRow("A alone") << int(kBottomPane) << int(Qt::Key_A) << none << start << 2;
        // Ctrl+A selects and saves every entry row, so the saved selection end becomes 4 instead
        // of 2; it changes no check.
        QTest::newRow("Ctrl+A") << int(kBottomPane) << int(Qt::Key_A) << ctrl << start << 4;
        QTest::newRow("Ctrl+Shift+A")
            << int(kTopPane) << int(Qt::Key_A) << (ctrl | shift) << start << 4;
        QTest::newRow("V") << int(kBottomPane) << int(Qt::Key_V) << none << start << 2;
        QTest::newRow("X") << int(kBottomPane) << int(Qt::Key_X) << none << start << 2;
        // B maps to no command with or without Ctrl, so the checks and the saved selection stay as
        // set up.
        QTest::newRow("B") << int(kBottomPane) << int(Qt::Key_B) << none << start << 2;
        QTest::newRow("Ctrl+B") << int(kBottomPane) << int(Qt::Key_B) << ctrl << start << 2;
    }
    void keysRunTheirCommands() {
        QFETCH(int, pane);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<bool>, checks);
        QFETCH(int, savedRowSel);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        PaneFixture::List(p, m_files);
        GridModel& g = p.Grid();
        QCOMPARE(g.RowData(0), 4);
        ClickCell(p, 1);
        ClickCell(p, 2, Qt::ShiftModifier);
        // The check is made straight in the model, so CheckedCount is set by hand to the one
        // checked row; the key commands below must keep it equal to the number of check bits.
        g.SetRowData(2, g.RowData(2) | rdChecked);
        p.CheckedCount = 1;
        // keyClick sends a press and then a release; the command acts on the release.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Checks(g), checks);
        QCOMPARE(p.CheckedCount, int(checks.count(true)));
        // Every data row leaves the saved start at 1, the row the first click saved; only Ctrl+A
        // moves the saved end.
        QCOMPARE(p.SavedRow, 1);
        QCOMPARE(p.SavedRowSel, savedRowSel);
        QCOMPARE(Names(g).size(), 4);
    }

    // A key acts once, when it is released; the releases of a held key's
    // auto-repeat do nothing.
    void keysActOnTheRealReleaseOnly() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        PaneFixture::List(p, m_files);
        GridModel& g = p.Grid();
        ClickCell(p, 1);
        // A press alone runs nothing, so the checks stay all false.
        QTest::keyPress(p.MSHFlexGrid, Qt::Key_I);
        QCOMPARE(Checks(g), (QList<bool>{false, false, false, false}));
        for (int i = 0; i < 3; ++i) {
            // Three auto-repeat releases, as a held key sends them, must each do nothing.
            Release(p.MSHFlexGrid, Qt::Key_I, Qt::NoModifier, true);
        }
        QCOMPARE(Checks(g), (QList<bool>{false, false, false, false}));
        // The real release inverts the checks of the live selection, which is row 1 alone after
        // the single click.
        Release(p.MSHFlexGrid, Qt::Key_I, Qt::NoModifier, false);
        QCOMPARE(Checks(g), (QList<bool>{true, false, false, false}));
        // A held F5 lists once.
        MakeFile(m_files + "/e.txt");
        QTest::keyPress(p.MSHFlexGrid, Qt::Key_F5);
        Release(p.MSHFlexGrid, Qt::Key_F5, Qt::NoModifier, true);
        QCOMPARE(g.RowData(0), 4);
        Release(p.MSHFlexGrid, Qt::Key_F5, Qt::NoModifier, false);
        QCOMPARE(g.RowData(0), 5);
        // The file is removed again so that the tests listing m_files afterwards still see four
        // files.
        QVERIFY(QFile::remove(m_files + "/e.txt"));
    }

    void f5ListsAgainWithoutHistory() {
        PaneFixture f;
        FilePane& p = *f.top;
        p.TxtPath->setText(m_files);
        // Return in the path box lists the folder and records it once in the history.
        QTest::keyClick(p.TxtPath, Qt::Key_Return);
        QCOMPARE(History(p), QStringList{m_files});
        MakeFile(m_files + "/e.txt");
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_F5);
        // The count is read before e.txt is removed and compared only afterwards, so the removal
        // still runs when the comparison fails and returns early.
        const int rows = p.Grid().RowData(0);
        QVERIFY(QFile::remove(m_files + "/e.txt"));
        QCOMPARE(rows, 5);
        QCOMPARE(History(p), QStringList{m_files});
        QCOMPARE(p.SavedRow, 0);  // a listing resets the saved selection
    }

    // --- Saved selection ---

    void clickOnTheTrailingRowClampsTheSelection() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        PaneFixture::List(p, m_files);
        GridModel& g = p.Grid();
        // Row 5 is the empty row after the four entries; the click on it is clamped to row 4, the
        // last entry, for both ends of the selection.
        ClickCell(p, 5);  // the empty row after the entries
        QCOMPARE(g.Row(), 4);
        QCOMPARE(g.RowSel(), 4);
        QCOMPARE(p.SavedRow, 4);
        QCOMPARE(p.SavedRowSel, 4);
        // Status panel 6 names a single file when the selection spans one row.
        QVERIFY(p.StatusBar1->Panel(6).startsWith(QStringLiteral("Fichier sélectionné : ")));

        ClickCell(p, 2);
        // A Shift click on the trailing row clamps only the end: the selection is rows 2 to 4 and
        // the status shows a range.
        ClickCell(p, 5, Qt::ShiftModifier);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.RowSel(), 4);
        QCOMPARE(p.SavedRow, 2);
        QCOMPARE(p.SavedRowSel, 4);
        QVERIFY(p.StatusBar1->Panel(6).startsWith(QStringLiteral("Sélection : ")));

        // A selection made with the keys alone is not saved.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(g.RowSel(), 3);
        QCOMPARE(p.SavedRowSel, 4);
    }

    // A release that makes no click (another button) saves the selection as
    // it stands, the trailing row included.
    void releaseSavesTheSelectionUnclamped() {
        PaneFixture f;
        FilePane& p = *f.top;
        PaneFixture::List(p, m_files);
        GridModel& g = p.Grid();
        // Ctrl+End reaches the trailing row 5; moving with the keys saves nothing, so SavedRow is
        // still 0.
        QTest::keyClick(p.MSHFlexGrid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(p.SavedRow, 0);
        // The middle-button click leaves the live selection on row 5, and its release saves that
        // row unclamped, even though the pointer is over row 2.
        QTest::mouseClick(p.MSHFlexGrid->viewport(), Qt::MiddleButton, {},
                          CellCenter(p.MSHFlexGrid, 2, colName));
        QCOMPARE(p.SavedRow, 5);
        QCOMPARE(p.SavedRowSel, 5);
    }

    // --- Header sort ---

    void headerClickSorts_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("top") << int(kTopPane);
        QTest::newRow("bottom") << int(kBottomPane);
    }
    void headerClickSorts() {
        QFETCH(int, pane);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        PaneFixture::List(p, m_files);
        GridModel& g = p.Grid();
        ClickCell(p, 3);
        QCOMPARE(p.SavedRow, 3);
        // The flag is set on the bottom pane whichever pane sorts; once the sort has run, the flag
        // is cleared.
        f.bottom->StopRequested = true;  // a request left over: the sort only reads it

        // Ascending by size sorts the files by byte count, so d.txt (1 byte) comes first and a.txt
        // (4 bytes) last.
        ClickHeader(p, colSize);  // sizes 4, 3, 2, 1: ascending gives d, c, b, a
        QCOMPARE(Names(g), (QStringList{"d.txt", "c.txt", "b.txt", "a.txt"}));
        QCOMPARE(g.CellPicture(0, colSize), qint32(kSortPictureUp));
        // While the arrow shows, the column caption carries four leading spaces.
        QCOMPARE(g.TextMatrix(0, colSize), QStringLiteral("    Taille (octets)"));
        // After a sort the cursor is on row 1, the saved start is 1 and the saved end is 0.
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.RowSel(), 1);
        QCOMPARE(p.SavedRow, 1);
        QCOMPARE(p.SavedRowSel, 0);
        QVERIFY(!f.bottom->StopRequested);
        // The top pane's progress bar is the one checked, whichever pane sorts.
        QVERIFY(f.top->VokProgressBar1->isHidden());  // shown only while it sorted
        QVERIFY(p.MSHFlexGrid->isEnabled());

        ClickCell(p, 2);
        // A second click on the same column turns the order round, so the largest file, a.txt,
        // comes first and the arrow points down.
        ClickHeader(p, colSize);  // the same column again: the other way
        QCOMPARE(Names(g), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
        QCOMPARE(g.CellPicture(0, colSize), qint32(kSortPictureDown));
        QCOMPARE(p.SavedRow, 1);
        QCOMPARE(p.SavedRowSel, 0);

        // Moving to the name column starts ascending; the size column's arrow is replaced by the
        // blank picture.
        ClickHeader(p, colName);  // another column: ascending, the old arrow goes
        QCOMPARE(g.CellPicture(0, colName), qint32(kSortPictureUp));
        QCOMPARE(g.CellPicture(0, colSize), qint32(kSortPictureBlank));
        QCOMPARE(Names(g), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
    }

    // Stop pressed while the rows are ordered: the rows stay, no arrow; the
    // bottom pane keeps its row and saved selection, the top pane goes back
    // to row 1; the stop request ends with the sort in both.
    void stoppedHeaderSort_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("savedRow");
        QTest::addColumn<int>("savedRowSel");
        QTest::newRow("top") << int(kTopPane) << 1 << 1 << 0;
        QTest::newRow("bottom") << int(kBottomPane) << 3 << 3 << 3;
    }
    void stoppedHeaderSort() {
        QFETCH(int, pane);
        QFETCH(int, row);
        QFETCH(int, savedRow);
        QFETCH(int, savedRowSel);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        PaneFixture::List(p, m_many);
        GridModel& g = p.Grid();
        QCOMPARE(g.RowData(0), 1500);
        ClickCell(p, 3);
        const QStringList before = Names(g);
        int yields = 0;
        // The fake yield runs each time the sort yields; it counts the yields and sets the stop
        // flag, so a stop is already requested from the first yield on.
        f.fakes.yield.onYield = [&] {
            ++yields;
            f.bottom->StopRequested = true;
        };
        ClickHeader(p, colName);
        QVERIFY(yields > 0);
        // The stopped sort leaves the rows in their listed order and sets no arrow on the column.
        QCOMPARE(Names(g), before);
        QVERIFY(g.CellPicture(0, colName) != qint32(kSortPictureUp));
        QVERIFY(g.CellPicture(0, colName) != qint32(kSortPictureDown));
        QVERIFY(!f.bottom->StopRequested);
        // The data rows differ by pane: top returns to row 1 with saved 1/0, while bottom keeps
        // row 3 with saved 3/3.
        QCOMPARE(g.Row(), row);
        QCOMPARE(p.SavedRow, savedRow);
        QCOMPARE(p.SavedRowSel, savedRowSel);
        QVERIFY(p.MSHFlexGrid->isEnabled());
        // After the stop, the pair counts no job as still running.
        QCOMPARE(f.pair.JobsRunning(), 0);

        // Not stopped this time: the same direction as the stopped one.
        f.fakes.yield.onYield = nullptr;
        ClickHeader(p, colName);
        // The stopped sort did not flip the direction: the next click still sorts ascending, with
        // f0000.txt first.
        QCOMPARE(g.CellPicture(0, colName), qint32(kSortPictureUp));
        QCOMPARE(g.TextMatrix(1, colName), QStringLiteral("f0000.txt"));
    }

    // --- Opening a row ---

    void openingAFolderRowListsIt_data() {
        QTest::addColumn<int>("pane");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("top, double click") << int(kTopPane) << false;
        QTest::newRow("bottom, double click") << int(kBottomPane) << false;
        QTest::newRow("bottom, Enter") << int(kBottomPane) << true;
    }
    void openingAFolderRowListsIt() {
        QFETCH(int, pane);
        QFETCH(bool, byEnter);
        PaneFixture f;
        FilePane& p = *f.pair.Pane(pane);
        p.TxtPath->setText(m_mixed);
        QTest::keyClick(p.TxtPath, Qt::Key_Return);
        // RowOf gives the row of the entry with that name; a value above 0 means the folder was
        // listed.
        const int sub = RowOf(p.Grid(), "sub");
        QVERIFY(sub > 0);
        if (byEnter) {
            // Enter acts on the current row, so the folder row is clicked first.
            ClickCell(p, sub);
            QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        } else {
            DoubleClickCell(p, sub);
        }
        // Opening a folder lists it in the same pane: the path box, the history (now holding both
        // folders) and the grid all follow, and the file opener is never called.
        QCOMPARE(p.TxtPath->text(), m_mixed + "/sub");
        QCOMPARE(History(p), (QStringList{m_mixed, m_mixed + "/sub"}));
        QCOMPARE(Names(p.Grid()), QStringList{"inner.txt"});
        QVERIFY(f.fakes.opener.opened.isEmpty());
    }

    void openingAFileRowOpensItsPath_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("transfer");
        QTest::newRow("double click") << false << false;
        QTest::newRow("Enter") << true << false;
        QTest::newRow("double click during a transfer") << false << true;
    }
    void openingAFileRowOpensItsPath() {
        QFETCH(bool, byEnter);
        QFETCH(bool, transfer);
        PaneFixture f;
        FilePane& p = *f.bottom;
        PaneFixture::List(p, m_mixed);
        // PaneFixture::List records no history, so the history stays empty unless a row opens a
        // folder.
        const int odd = RowOf(p.Grid(), m_odd);
        QVERIFY(odd > 0);
        // The third data row marks a transfer as running; opening a file row still goes through,
        // unlike the folder and sort actions in transferKeepsJobsFromStarting.
        f.pair.gTransferRunning = transfer;
        if (byEnter) {
            ClickCell(p, odd);
            QTest::keyClick(p.MSHFlexGrid, Qt::Key_Enter);
        } else {
            DoubleClickCell(p, odd);
        }
        // The opener receives the folder and the odd name joined into one exact path, and the pane
        // stays on its folder.
        QCOMPARE(f.fakes.opener.opened, QStringList{m_mixed + "/" + m_odd});
        QCOMPARE(p.TxtPath->text(), m_mixed);
        QCOMPARE(History(p), QStringList{});
    }

    // Neither the header nor the empty trailing row names an item.
    void nothingOpensOutsideTheEntries() {
        PaneFixture f;
        FilePane& p = *f.top;
        PaneFixture::List(p, m_mixed);
        GridView* grid = p.MSHFlexGrid;
        QWidget* header = grid->horizontalHeader()->viewport();
        // A double click on a header cell names no entry, so nothing opens and no listing runs.
        const QPoint at = HeaderCenter(grid, colAttr);
        QTest::mouseClick(header, Qt::LeftButton, {}, at);
        QTest::mouseDClick(header, Qt::LeftButton, {}, at);
        QTest::mouseRelease(header, Qt::LeftButton, {}, at);
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End puts the cursor on the trailing row, one past the entry count; Return there
        // opens nothing.
        QCOMPARE(p.Grid().Row(), p.Grid().RowData(0) + 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(f.fakes.opener.opened.isEmpty());
        QCOMPARE(p.TxtPath->text(), m_mixed);
        // The grid still lists the two entries of m_mixed: the folder sub and the odd-named file.
        QCOMPARE(Names(p.Grid()).size(), 2);
    }

    // --- During a transfer ---

    void transferKeepsJobsFromStarting_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("header click") << "header";
        QTest::newRow("F5") << "F5";
        QTest::newRow("Enter on a folder") << "enter";
        QTest::newRow("double click on a folder") << "double";
    }
    void transferKeepsJobsFromStarting() {
        QFETCH(QString, action);
        PaneFixture f;
        FilePane& p = *f.bottom;
        p.TxtPath->setText(m_mixed);
        QTest::keyClick(p.TxtPath, Qt::Key_Return);
        GridModel& g = p.Grid();
        const int sub = RowOf(g, "sub");
        ClickCell(p, sub);
        const QStringList names = Names(g);
        // The arrow picture and the names are taken before the action so that any change made by
        // it shows up.
        const qint32 arrow = g.CellPicture(0, colName);
        f.bottom->StopRequested = true;
        // With the stop flag set and a transfer marked as running, any sort or listing that did
        // start would have cleared the flag or changed the grid.
        f.pair.gTransferRunning = true;
        // new.txt would show in the grid if a new listing ran.
        MakeFile(m_mixed + "/new.txt");
        if (action == "header") {
            ClickHeader(p, colName);
        } else if (action == "F5") {
            QTest::keyClick(p.MSHFlexGrid, Qt::Key_F5);
        } else if (action == "enter") {
            QTest::keyClick(p.MSHFlexGrid, Qt::Key_Return);
        } else {
            DoubleClickCell(p, sub);
        }
        // The file is removed before the comparisons so the cleanup runs even when one of them
        // fails.
        QVERIFY(QFile::remove(m_mixed + "/new.txt"));
        QCOMPARE(Names(g), names);
        QCOMPARE(p.TxtPath->text(), m_mixed);
        QCOMPARE(History(p), QStringList{m_mixed});
        QCOMPARE(g.CellPicture(0, colName), arrow);
        // gSortColumn stays at the 0 the reset in init left it.
        QCOMPARE(PanesState::Instance().gSortColumn, 0);
        QVERIFY(f.bottom->StopRequested);  // nothing ran, so nothing cleared it
        // No question is asked and nothing is opened, even for a double click on a folder.
        QVERIFY(f.fakes.questions.asked.empty());
        QVERIFY(f.fakes.opener.opened.isEmpty());
    }
};

QTEST_MAIN(TestGridInput)
#include "test_gridinput.moc"
