// Offscreen tests of the file grid's input: the cell under the mouse, the
// selection made with the mouse and the keys, key releases, the wheel, the
// order of the mouse events and the focus signals.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "GridViewFixture.h"

using namespace tandemo;
using namespace tandemo::test;

class TestGridViewInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mouseRowAndCol();
    void clickAndShiftClickSetTheSelection();
    void dragSelectsUpwards();
    void keysMoveTheCurrentCellOrTheCorner_data();
    void keysMoveTheCurrentCellOrTheCorner();
    void keyUpSkipsAutoRepeat_data();
    void keyUpSkipsAutoRepeat();
    void keyUpOnlyAfterItsPress();
    void wheelReportsNotchesAndDoesNotScroll_data();
    void wheelReportsNotchesAndDoesNotScroll();
    void mouseEventOrder();
    void focusSignals();
};

// MouseRow and MouseCol follow the last mouse event, whether it lands on the header or on the
// cells. A press on the header counts as row 0 in the column under the pointer.
void TestGridViewInput::mouseRowAndCol() {
    Fixture f(5);  // grid rows 0 .. 6
    QWidget* header = f.view->horizontalHeader()->viewport();
    // MouseDown carries the button as its first argument and the position as its third and fourth,
    // so the spy can check each of them.
    QSignalSpy down(f.view, &GridView::MouseDown);

    // A point ten pixels into the name column's header section, inside the header's single row.
    const QPoint onName(f.view->columnViewportPosition(colName) + 10, 5);
    QTest::mousePress(header, Qt::LeftButton, {}, onName);
    QCOMPARE(f.view->MouseRow(), 0);
    QCOMPARE(f.view->MouseCol(), int(colName));
    // Releasing the button keeps the header's row: MouseRow is not reset when the button comes up.
    QTest::mouseRelease(header, Qt::LeftButton, {}, onName);
    QCOMPARE(f.view->MouseRow(), 0);
    QCOMPARE(down.count(), 1);
    // The reported position is the press point mapped from the header viewport into the grid
    // widget itself, then multiplied by 15, in both x and y.
    const QPoint gridPos = header->mapTo(f.view, onName);
    QCOMPARE(down.at(0).at(2).toInt(), gridPos.x() * 15);
    QCOMPARE(down.at(0).at(3).toInt(), gridPos.y() * 15);

    // Moves without a button are tracked too.
    QMouseEvent move(QEvent::MouseMove, f.CellCenter(3, colSize), f.CellCenter(3, colSize),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A hand-built move with no button held, sent straight to the viewport: hovering alone must
    // update MouseRow and MouseCol.
    QApplication::sendEvent(f.view->viewport(), &move);
    QCOMPARE(f.view->MouseRow(), 3);
    QCOMPARE(f.view->MouseCol(), int(colSize));

    const QPoint cell = f.CellCenter(6, colDate);
    // A right click still moves MouseRow and MouseCol and fires MouseDown, with RightButton as the
    // first argument.
    QTest::mouseClick(f.view->viewport(), Qt::RightButton, {}, cell);
    QCOMPARE(f.view->MouseRow(), 6);
    QCOMPARE(f.view->MouseCol(), int(colDate));
    QCOMPARE(down.count(), 2);
    QCOMPARE(down.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    // The cell point is scaled the same way as on the header: it is mapped from the viewport into
    // the grid widget, then multiplied by 15.
    const QPoint cellPos = f.view->viewport()->mapTo(f.view, cell);
    QCOMPARE(down.at(1).at(2).toInt(), cellPos.x() * 15);
    QCOMPARE(down.at(1).at(3).toInt(), cellPos.y() * 15);

    // Below the last row there is no cell.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {},
                      QPoint(cell.x(), f.view->viewport()->height() - 2));
    // MouseRow is set to -1 there instead of keeping row 6 from the click before.
    QCOMPARE(f.view->MouseRow(), -1);
}

// Row and Col hold the anchor cell, and RowSel and ColSel the moving corner. A plain click sets
// both to the clicked cell, while a shift-click moves only the corner.
void TestGridViewInput::clickAndShiftClickSetTheSelection() {
    Fixture f(30);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.CellCenter(4, colName));
    QCOMPARE(f.model->Row(), 4);
    QCOMPARE(f.model->Col(), int(colName));
    QCOMPARE(f.model->RowSel(), 4);
    QCOMPARE(f.model->ColSel(), int(colName));

    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      f.CellCenter(9, colAttr));
    // The anchor stays on row 4 in the name column, so the block now spans rows 4 to 9 and the
    // columns from name to attribute.
    QCOMPARE(f.model->Row(), 4);
    QCOMPARE(f.model->Col(), int(colName));
    QCOMPARE(f.model->RowSel(), 9);
    QCOMPARE(f.model->ColSel(), int(colAttr));

    // Shift-click above the current cell: the block runs the other way.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      f.CellCenter(2, colName));
    QCOMPARE(f.model->Row(), 4);
    QCOMPARE(f.model->RowSel(), 2);
    // With the anchor on 4 and the corner on 2, row 3 lies inside the block, and row 5, selected a
    // moment ago, no longer does.
    QVERIFY(f.model->IsSelected(3, colName));
    QVERIFY(!f.model->IsSelected(5, colName));

    // The right button leaves the selection alone.
    QTest::mouseClick(f.view->viewport(), Qt::RightButton, {}, f.CellCenter(7, colSize));
    QCOMPARE(f.model->Row(), 4);
    QCOMPARE(f.model->RowSel(), 2);
}

// A left press sets the anchor and each move with the button held moves the corner. Dragging from
// row 9 up to row 4 therefore leaves the anchor below the corner.
void TestGridViewInput::dragSelectsUpwards() {
    Fixture f(30);
    QWidget* vp = f.view->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, f.CellCenter(9, colName));
    QTest::mouseMove(vp, f.CellCenter(6, colSize));
    QTest::mouseMove(vp, f.CellCenter(4, colSize));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, f.CellCenter(4, colSize));
    QCOMPARE(f.model->Row(), 9);
    QCOMPARE(f.model->Col(), int(colName));
    QCOMPARE(f.model->RowSel(), 4);
    QCOMPARE(f.model->ColSel(), int(colSize));
    QCOMPARE(f.view->TopRow(), 1);  // no scrolling of its own while dragging
}

// Each data row gives the key and its modifiers, the row the current cell starts on (always in the
// name column), then the expected Row, RowSel, Col and ColSel.
void TestGridViewInput::keysMoveTheCurrentCellOrTheCorner_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowSel");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("colSel");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("down") << int(Qt::Key_Down) << none << 4 << 5 << 5 << 2 << 2;
    QTest::newRow("up") << int(Qt::Key_Up) << none << 4 << 3 << 3 << 2 << 2;
    // Row 0 is the header, so Up from row 1 stays on row 1.
    QTest::newRow("up stops at row 1") << int(Qt::Key_Up) << none << 1 << 1 << 1 << 2 << 2;
    // Fixture(30) gives rows up to 31, the lowest row the keys can reach, so Down from 31 stays
    // put.
    QTest::newRow("down stops at the last row")
        << int(Qt::Key_Down) << none << 31 << 31 << 31 << 2 << 2;
    // Shift keeps the anchor on row 4 and moves only RowSel. Without shift, both ends move
    // together.
    QTest::newRow("shift down moves the corner")
        << int(Qt::Key_Down) << shift << 4 << 4 << 5 << 2 << 2;
    QTest::newRow("shift up moves the corner") << int(Qt::Key_Up) << shift << 4 << 4 << 3 << 2 << 2;
    QTest::newRow("right") << int(Qt::Key_Right) << none << 4 << 4 << 4 << 3 << 3;
    // Shift-Left moves ColSel one column to the left while Col stays on the start column.
    QTest::newRow("shift left") << int(Qt::Key_Left) << shift << 4 << 4 << 4 << 2 << 1;
    // Page Down moves both ends ten rows in this offscreen window, from row 4 to row 14.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << 4 << 14 << 14 << 2 << 2;
    // Ctrl+End goes to the lowest row and column 6. Ctrl+Home goes to row 1 and column 0 from
    // wherever it starts.
    QTest::newRow("ctrl end") << int(Qt::Key_End) << ctrl << 4 << 31 << 31 << 6 << 6;
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << ctrl << 9 << 1 << 1 << 0 << 0;
}

void TestGridViewInput::keysMoveTheCurrentCellOrTheCorner() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, startRow);
    QFETCH(int, row);
    QFETCH(int, rowSel);
    QFETCH(int, col);
    QFETCH(int, colSel);
    Fixture f(30);  // grid rows 0 .. 31
    f.model->SetRow(startRow);
    f.model->SetCol(colName);
    // One press on the view, then the four selection values are compared.
    QTest::keyPress(f.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.model->Row(), row);
    QCOMPARE(f.model->RowSel(), rowSel);
    QCOMPARE(f.model->Col(), col);
    QCOMPARE(f.model->ColSel(), colSel);
    // The moving end is brought into view.
    QVERIFY(f.view->RowIsVisible(rowSel));
}

// autoRepeat marks a release as one of a held key's repeats. Only a release without that flag is
// expected to fire KeyUp, whatever the key.
void TestGridViewInput::keyUpSkipsAutoRepeat_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("reported");
    QTest::newRow("del") << int(Qt::Key_Delete) << int(Qt::NoModifier) << false << true;
    QTest::newRow("del repeated") << int(Qt::Key_Delete) << int(Qt::NoModifier) << true << false;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << int(Qt::ControlModifier) << false << true;
    QTest::newRow("ctrl+v repeated") << int(Qt::Key_V) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("f5") << int(Qt::Key_F5) << int(Qt::NoModifier) << false << true;
    // Enter appears here only repeated; its plain release is exercised in keyUpOnlyAfterItsPress.
    QTest::newRow("enter repeated") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << false;
}

void TestGridViewInput::keyUpSkipsAutoRepeat() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, reported);
    Fixture f(5);
    QSignalSpy up(f.view, &GridView::KeyUp);
    // The press goes first because KeyUp fires only for a release whose press the grid received,
    // as keyUpOnlyAfterItsPress shows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(f.view, &press);
    // The last argument is the auto-repeat flag; the text is left empty.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(),
                      autoRepeat);
    QApplication::sendEvent(f.view, &release);
    QCOMPARE(up.count(), reported ? 1 : 0);
    if (reported) {
        // KeyUp passes the key code first and the modifiers second.
        QCOMPARE(up.at(0).at(0).toInt(), key);
        QCOMPARE(up.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(modifiers));
    }
}

// A release is the grid's own only when the grid got its press: the Enter
// that answers a message box is pressed on the box, and its release must not
// open the current row once the box is gone.
void TestGridViewInput::keyUpOnlyAfterItsPress() {
    Fixture f(5);
    QSignalSpy up(f.view, &GridView::KeyUp);
    // A release arriving with no press before it, as when a message box took the press.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(f.view, &release);
    QCOMPARE(up.count(), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(f.view, &press);
    QApplication::sendEvent(f.view, &release);
    // After a matching press, the release is reported exactly once.
    QCOMPARE(up.count(), 1);
    QApplication::sendEvent(f.view, &release);  // one press, one release
    QCOMPARE(up.count(), 1);
    // A press the grid got before it lost the focus: the release comes later,
    // from elsewhere, and is not the grid's.
    QApplication::sendEvent(f.view, &press);
    // Losing the focus drops the pending press, so the release that follows is not reported.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.view, &out);
    QApplication::sendEvent(f.view, &release);
    QCOMPARE(up.count(), 1);
}

// Deltas are angle units, 120 to a notch. A negative delta is reported as a positive notch count,
// so -120 gives 1 and 240 gives -2.
void TestGridViewInput::wheelReportsNotchesAndDoesNotScroll_data() {
    QTest::addColumn<QList<int>>("deltas");  // angle deltas sent one after the other
    QTest::addColumn<QList<int>>("notches");
    QTest::addColumn<bool>("onScrollBar");
    QTest::newRow("one notch down") << QList<int>{-120} << QList<int>{1} << false;
    QTest::newRow("two notches up") << QList<int>{240} << QList<int>{-2} << false;
    // Trace: the first -60 is kept, the second brings the total to -120 and yields one notch, and
    // the last -60 stays pending. Only one notch is reported.
    QTest::newRow("halves add up") << QList<int>{-60, -60, -60} << QList<int>{1} << false;
    // Trace: -60 is kept. +120 reverses the direction, so the kept -60 is dropped instead of
    // added, and +120 alone gives -1. Then -120 gives 1. Adding across the turn would give 60,
    // then -60, and no notch at all.
    QTest::newRow("a turn back starts afresh")
        << QList<int>{-60, 120, -120} << QList<int>{-1, 1} << false;
    // Over the scroll bar the wheel is reported as well: -360 is three notches, and the bar does
    // not move.
    QTest::newRow("over the scroll bar") << QList<int>{-360} << QList<int>{3} << true;
}

void TestGridViewInput::wheelReportsNotchesAndDoesNotScroll() {
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, notches);
    QFETCH(bool, onScrollBar);
    // A thousand rows with the top at row 100, so a scroll in either direction would show in
    // TopRow.
    Fixture f(1000);
    f.view->SetTopRow(100);
    QSignalSpy wheel(f.view, &GridView::Wheel);
    QSignalSpy scrolled(f.view, &GridView::Scroll);
    // The cast only gives both branches of the conditional a common QWidget type.
    QWidget* target =
        onScrollBar ? static_cast<QWidget*>(f.view->verticalScrollBar()) : f.view->viewport();
    for (int delta : deltas) {
        // Position 5,5 in the target's coordinates, with no pixel delta, no buttons, no scroll
        // phase and no inversion.
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    QList<int> got;
    // The first argument of each Wheel signal is its notch count, collected in the order emitted.
    for (const QList<QVariant>& args : wheel) {
        got << args.at(0).toInt();
    }
    QCOMPARE(got, notches);
    // Notches are reported but nothing scrolls: TopRow stays at 100 and no Scroll signal fires.
    QCOMPARE(f.view->TopRow(), 100);
    QCOMPARE(scrolled.count(), 0);
}

// Each signal appends its name to one list, so the test sees the exact order in which the grid
// emits them.
void TestGridViewInput::mouseEventOrder() {
    Fixture f(10);
    QStringList events;
    // The view is the context object of each connection, so the lambdas are disconnected when the
    // fixture's view is destroyed.
    connect(f.view, &GridView::MouseDown, f.view, [&] { events << QStringLiteral("down"); });
    connect(f.view, &GridView::MouseUp, f.view, [&] { events << QStringLiteral("up"); });
    connect(f.view, &GridView::Click, f.view, [&] { events << QStringLiteral("click"); });
    connect(f.view, &GridView::DblClick, f.view, [&] { events << QStringLiteral("dbl"); });
    QWidget* vp = f.view->viewport();
    const QPoint cell = f.CellCenter(3, colName);

    QTest::mouseClick(vp, Qt::LeftButton, {}, cell);
    QCOMPARE(events, QStringList({"down", "up", "click"}));

    events.clear();
    // After a click, the double click and its closing release add only "dbl" and a single "up":
    // the grid reports no second down or click for them.
    QTest::mouseClick(vp, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cell);
    QCOMPARE(events, QStringList({"down", "up", "click", "dbl", "up"}));

    events.clear();
    // A right click gives down and up but no click.
    QTest::mouseClick(vp, Qt::RightButton, {}, cell);
    QCOMPARE(events, QStringList({"down", "up"}));

    events.clear();
    // A header click gives the same three signals as a cell click, with MouseRow 0 and the column
    // under the pointer.
    QWidget* header = f.view->horizontalHeader()->viewport();
    QTest::mouseClick(header, Qt::LeftButton, {},
                      QPoint(f.view->columnViewportPosition(colSize) + 8, 5));
    QCOMPARE(events, QStringList({"down", "up", "click"}));
    QCOMPARE(f.view->MouseRow(), 0);
    QCOMPARE(f.view->MouseCol(), int(colSize));
    QCOMPARE(f.model->Row(), 3);  // a header click leaves the selection alone
}

// Focus changes need an active window, hence the wait. The focus starts on the other widget so
// that giving it to the grid is a real change.
void TestGridViewInput::focusSignals() {
    Fixture f(5);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.other->setFocus();
    QTRY_VERIFY(f.other->hasFocus());
    QSignalSpy got(f.view, &GridView::GotFocus);
    QSignalSpy lost(f.view, &GridView::LostFocus);

    f.view->setFocus(Qt::TabFocusReason);
    // QTRY polls, because the focus events may come through the event loop.
    QTRY_COMPARE(got.count(), 1);
    QCOMPARE(lost.count(), 0);
    // Moving the focus away fires LostFocus once and no second GotFocus.
    f.other->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(lost.count(), 1);
    QCOMPARE(got.count(), 1);
}

QTEST_MAIN(TestGridViewInput)
#include "test_gridviewinput.moc"
