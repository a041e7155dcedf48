#include <QHeaderView>
#include <QtTest>

#include "FileOpsFixture.h"
#include "fileops/FileOpsState.h"
#include "fileops/PaneDragDrop.h"
#include "panes/GridInput.h"
#include "panes/GridMenu.h"
#include "panes/PaneStatusBar.h"

using namespace tandemo;
using tandemo::test::CellCenter;
using tandemo::test::FileOpsFixture;
using tandemo::test::MakeFile;

namespace {

PasteList& List() {
    return PasteList::Instance();
}
std::array<int, 2>& DropRow() {
    return FileOpsState::Instance().gDropRow;
}

QWidget* Port(FilePane& p) {
    return p.MSHFlexGrid->viewport();
}

// The global point at the centre of a cell of `pane`'s grid.
// The drag and drop attached to `pane`.
PaneDragDrop& DragDropOf(FilePane& pane) {
    return *pane.findChild<PaneDragDrop*>(QString(), Qt::FindDirectChildrenOnly);
}

QPoint CellGlobal(FilePane& pane, int row, int col = colName) {
    return Port(pane)->mapToGlobal(CellCenter(pane.MSHFlexGrid, row, col));
}

// Presses on a row of `from` (in the size column, away from the click that
// saved the selection) and holds until the drag begins.
bool HoldOn(FilePane& from, int row) {
    QTest::mousePress(Port(from), Qt::LeftButton, {}, CellCenter(from.MSHFlexGrid, row, colSize));
    return QTest::qWaitFor([&] { return DragDropOf(from).Dragging(); }, 2000);
}

// Moves the pointer, held by the dragging grid, to a global point.
void MoveTo(FilePane& from, QPoint global, Qt::KeyboardModifiers mods = {}) {
    QWidget* port = Port(from);
    QMouseEvent move(QEvent::MouseMove, port->mapFromGlobal(global), global, Qt::NoButton,
                     Qt::LeftButton, mods);
    QApplication::sendEvent(port, &move);
}

// One tracking step has seen the pointer.
bool Tracked(FilePane& from) {
    DragDropOf(from).timerDragMove_Timer();
    return true;
}

void ReleaseAt(FilePane& from, QPoint global, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseRelease(Port(from), Qt::LeftButton, mods, Port(from)->mapFromGlobal(global));
    QTest::qWait(20);  // the drop runs once the release is handled
}

// Moves there, lets one tracking step see the pointer and releases.
void DropAt(FilePane& from, QPoint global) {
    MoveTo(from, global);
    Tracked(from);
    ReleaseAt(from, global);
}

}  // namespace

// Rows dragged between the panes, driven with the mouse offscreen.
class TestPaneDragDrop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // The panes start with the one-row drag icon once the file operations
    // attach themselves to them.
    void attachingArmsTheOneRowDragIcon() {
        FileOpsFixture f;
        QCOMPARE(FileOpsState::Instance().gDragIconMode, 2);
    }

    void holdStartsADragOfTheSavedSelection() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        MakeFile(f.src + "/b.txt", "b");
        MakeFile(f.src + "/c.txt", "c");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        f.ClickRow(*f.top, 2, Qt::ShiftModifier);
        DropRow() = {4, 4};  // whatever an earlier drag left
        QVERIFY(HoldOn(*f.top, 3));
        PaneDragDrop& drag = f.DragDrop(*f.top);
        // The saved selection is dragged, not the row under the press.
        QCOMPARE(f.top->Grid().Row(), 1);
        QCOMPARE(f.top->Grid().RowSel(), 2);
        QCOMPARE(List().EntryCount(), 2);
        QCOMPARE(List().Item(plOperation), QStringLiteral("Copy"));
        QVERIFY(f.top->Menu().menuPaste->isEnabled());
        QVERIFY(f.bottom->Menu().menuPaste->isEnabled());
        QCOMPARE(DropRow(), (std::array<int, 2>{-1, -1}));
        QCOMPARE(drag.DragIcon(), 3);  // several rows
        QVERIFY(QGuiApplication::overrideCursor());
        QVERIFY(f.top->timerDragMove->isActive());

        // Released outside both grids: nothing moves, the list stays.
        const QPoint away = Port(*f.top)->mapToGlobal(QPoint(-200, -200));
        MoveTo(*f.top, away);
        QVERIFY(Tracked(*f.top));
        QCOMPARE(drag.DragIcon(), 1);
        ReleaseAt(*f.top, away);
        QVERIFY(!drag.Dragging());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!f.top->timerDragMove->isActive());
        QCOMPARE(f.Files(f.src), (QStringList{"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(f.Files(f.dst), QStringList{});
        QCOMPARE(List().EntryCount(), 2);
        QVERIFY(f.bottom->Menu().menuPaste->isEnabled());
    }

    void aPressRightAfterAListingStartsNoDrag() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        FileOpsFixture::List(*f.top, f.src);
        QVERIFY(!HoldOn(*f.top, 1));
        QCOMPARE(List().Count(), 0);
        QTest::mouseRelease(Port(*f.top), Qt::LeftButton);
    }

    void dropOnTheOtherPaneMovesWithinOneFileSystem() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "b");
        MakeFile(f.dst + "/z.txt", "z");
        f.ListBoth();
        const int a = f.RowOf(f.top->Grid(), "a.txt");
        f.ClickRow(*f.top, a);
        QVERIFY(HoldOn(*f.top, a));
        QCOMPARE(f.DragDrop(*f.top).DragIcon(), 2);  // one row
        MoveTo(*f.top, CellGlobal(*f.bottom, 1));
        QTRY_COMPARE(DropRow(), (std::array<int, 2>{-1, 1}));  // the 200 ms tracking
        QCOMPARE(f.bottom->Grid().CellForeColor(1, colName), PaneDragDrop::kDropColor);
        QCOMPARE(f.bottom->Grid().CellForeColor(1, colAttr), PaneDragDrop::kDropColor);
        // Moving on gives the row its colour back.
        MoveTo(*f.top, CellGlobal(*f.bottom, 2));
        Tracked(*f.top);
        QCOMPARE(f.bottom->Grid().CellForeColor(1, colName), PaneDragDrop::kNormalColor);
        ReleaseAt(*f.top, CellGlobal(*f.bottom, 2));
        QCOMPARE(f.Files(f.dst), (QStringList{"a.txt", "z.txt"}));
        QCOMPARE(f.Files(f.src), QStringList{"b.txt"});
        QCOMPARE(f.Read(f.dst + "/a.txt"), QByteArray("alpha"));
        QVERIFY(f.bottom->StatusBar1->Panel(4).startsWith("Fichiers Déplacés en "));
        QCOMPARE(f.Names(f.bottom->Grid()), (QStringList{"a.txt", "z.txt"}));
        QCOMPARE(f.Names(f.top->Grid()), QStringList{"b.txt"});
    }

    void ctrlCopiesWithItsIcons() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "b");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        PaneDragDrop& drag = f.DragDrop(*f.top);
        MoveTo(*f.top, CellGlobal(*f.bottom, 1), Qt::ControlModifier);
        Tracked(*f.top);
        QCOMPARE(drag.DragIcon(), 4);  // one row, Ctrl
        ReleaseAt(*f.top, CellGlobal(*f.bottom, 1), Qt::ControlModifier);
        const QString name = f.top->Grid().TextMatrix(1, colName);
        QCOMPARE(f.Files(f.dst), QStringList{name});
        QCOMPARE(f.Files(f.src), (QStringList{"a.txt", "b.txt"}));
        QVERIFY(f.bottom->StatusBar1->Panel(4).startsWith("Fichiers Copiés en "));

        // Several rows with Ctrl: icon 5; over no cell: icon 1. The next
        // drag starts from the keys held now, not those of the last release.
        f.ClickRow(*f.top, 1);
        f.ClickRow(*f.top, 2, Qt::ShiftModifier);
        QVERIFY(HoldOn(*f.top, 2));
        QCOMPARE(drag.DragIcon(), 3);
        MoveTo(*f.top, CellGlobal(*f.bottom, 1), Qt::ControlModifier);
        Tracked(*f.top);
        QCOMPARE(drag.DragIcon(), 5);
        MoveTo(*f.top, CellGlobal(*f.bottom, 1, colState), Qt::ControlModifier);
        Tracked(*f.top);  // the picture column is no target
        QCOMPARE(drag.DragIcon(), 1);
        QCOMPARE(DropRow(), (std::array<int, 2>{-1, -1}));
        ReleaseAt(*f.top, CellGlobal(*f.bottom, 1, colState));
        QCOMPARE(f.Files(f.dst), QStringList{name});  // dropped on no row: nothing
    }

    // Released on the grid's header after the row was tracked: the drop
    // goes to the tracked row, as for any release over the grid.
    void releaseOnTheHeaderDropsOnTheTrackedRow() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        MoveTo(*f.top, CellGlobal(*f.bottom, 1));
        Tracked(*f.top);
        QHeaderView* header = f.bottom->MSHFlexGrid->horizontalHeader();
        const QPoint onHeader = header->mapToGlobal(QPoint(60, header->height() / 2));
        MoveTo(*f.top, onHeader);
        ReleaseAt(*f.top, onHeader);
        QCOMPARE(f.Files(f.dst), QStringList{"a.txt"});
    }

    void dropOnAFolderRowGoesIntoIt() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        QDir(f.dst).mkdir("inner");
        MakeFile(f.dst + "/file.txt");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        const QPoint folderRow = CellGlobal(*f.bottom, f.RowOf(f.bottom->Grid(), "inner"));
        DropAt(*f.top, folderRow);
        QCOMPARE(f.Files(f.dst + "/inner"), QStringList{"a.txt"});
        QCOMPARE(f.Files(f.src), QStringList{});
    }

    // Dropped on the source pane itself: on a file row it is a move into the
    // rows' own folder and is refused; on another folder row it moves there.
    void dropOnTheSourcePane() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "b");
        QDir(f.src).mkdir("box");
        f.ListBoth();
        const int a = f.RowOf(f.top->Grid(), "a.txt");
        const int b = f.RowOf(f.top->Grid(), "b.txt");
        f.ClickRow(*f.top, a);
        QVERIFY(HoldOn(*f.top, a));
        MoveTo(*f.top, CellGlobal(*f.top, b));
        Tracked(*f.top);
        QCOMPARE(DropRow(), (std::array<int, 2>{b, -1}));
        ReleaseAt(*f.top, CellGlobal(*f.top, b));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].title, PaneDragDrop::kDropTitle);
        QVERIFY(f.fakes.questions.asked[0].text.startsWith("Répertoire de destination non valide"));
        QCOMPARE(f.Files(f.src), (QStringList{"a.txt", "b.txt", "box"}));

        f.ClickRow(*f.top, a);
        QVERIFY(HoldOn(*f.top, a));
        const QPoint box = CellGlobal(*f.top, f.RowOf(f.top->Grid(), "box"));
        DropAt(*f.top, box);
        QCOMPARE(f.Files(f.src + "/box"), QStringList{"a.txt"});
        QCOMPARE(f.Files(f.src), (QStringList{"b.txt", "box"}));
    }

    void draggedFolderOntoItselfIsRefusedAsAMove() {
        FileOpsFixture f;
        QDir(f.src).mkdir("box");
        MakeFile(f.src + "/box/in.txt", "i");
        FileOpsFixture::List(*f.top, f.src);
        const int box = f.RowOf(f.top->Grid(), "box");
        f.ClickRow(*f.top, box);
        QVERIFY(HoldOn(*f.top, box));
        DropAt(*f.top, CellGlobal(*f.top, box));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.Files(f.src + "/box"), QStringList{"in.txt"});
    }

    void releaseBeforeTheFirstTrackingDropsNothing() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        f.ListBoth();
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        MoveTo(*f.top, CellGlobal(*f.bottom, 1));
        ReleaseAt(*f.top, CellGlobal(*f.bottom, 1));  // well within 200 ms
        QCOMPARE(f.Files(f.dst), QStringList{});
        QCOMPARE(f.Files(f.src), QStringList{"a.txt"});
        QCOMPARE(List().EntryCount(), 1);
    }

    void dropOnAPaneWhoseListingFailed() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        FileOpsFixture::List(*f.top, f.src);
        FileOpsFixture::List(*f.bottom, f.dst + "/missing");
        f.fakes.questions.asked.clear();
        QVERIFY(!PanesState::Instance().gPaneListed[kBottomPane]);
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        MoveTo(*f.top, CellGlobal(*f.bottom, 1));
        Tracked(*f.top);
        QCOMPARE(DropRow()[kBottomPane], 1);
        ReleaseAt(*f.top, CellGlobal(*f.bottom, 1));
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QCOMPARE(f.fakes.questions.asked[0].title, PaneDragDrop::kDropTitle);
        QVERIFY(QFile::exists(f.src + "/a.txt"));
    }

    void dragFromTheBottomPaneUsesItsSelection() {
        FileOpsFixture f;
        MakeFile(f.dst + "/x.txt", "x");
        MakeFile(f.dst + "/y.txt", "y");
        f.ListBoth();
        f.ClickRow(*f.top, 1);  // a one-row selection in the other pane
        f.ClickRow(*f.bottom, 1);
        f.ClickRow(*f.bottom, 2, Qt::ShiftModifier);
        QVERIFY(HoldOn(*f.bottom, 1));
        QCOMPARE(f.DragDrop(*f.bottom).DragIcon(), 3);
        QCOMPARE(f.bottom->Grid().Col(), 2);
        DropAt(*f.bottom, CellGlobal(*f.top, 1));
        QCOMPARE(f.Files(f.src), (QStringList{"x.txt", "y.txt"}));
    }

    // The pointer on the top visible row scrolls up one row per step; on the
    // last, partly shown row it scrolls down.
    void autoScroll() {
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "a");
        for (int i = 0; i < 80; ++i)
            MakeFile(f.dst + QStringLiteral("/f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        f.ListBoth();
        GridView* view = f.bottom->MSHFlexGrid;
        view->SetTopRow(20);
        QCOMPARE(view->TopRow(), 20);
        f.ClickRow(*f.top, 1);
        QVERIFY(HoldOn(*f.top, 1));
        MoveTo(*f.top, CellGlobal(*f.bottom, 20));
        Tracked(*f.top);
        QCOMPARE(view->TopRow(), 19);
        Tracked(*f.top);
        QCOMPARE(view->TopRow(), 18);
        // The last row shown only in part.
        const int last = view->LastVisibleRow();
        const QRect rect = view->visualRect(view->model()->index(last - 1, colName));
        QVERIFY(rect.bottom() >= view->viewport()->height());
        const QPoint partly = Port(*f.bottom)->mapToGlobal(
            QPoint(rect.center().x(), (rect.top() + view->viewport()->height()) / 2));
        MoveTo(*f.top, partly);
        Tracked(*f.top);
        QCOMPARE(view->TopRow(), 19);
        ReleaseAt(*f.top, Port(*f.top)->mapToGlobal(QPoint(-300, -300)));
    }
};

QTEST_MAIN(TestPaneDragDrop)
#include "test_panedragdrop.moc"
