// Offscreen tests of the grid's keys as chords: each key acts with the
// modifiers held when it went down, whatever is let go first, and a release
// whose press the grid never saw does nothing (it must never paste or delete).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include "FileOpsFixture.h"
#include "panes/GridMenu.h"
#include "panes/RowChecks.h"

using namespace tandemo;
using tandemo::test::FileOpsFixture;
using tandemo::test::MakeFile;

namespace {

enum class Outcome { Nothing, Check, Copy, Cut, Paste, Delete };

// How the keys go down and come up.
enum class Order {
    KeyUpFirst,                 // modifiers down, key down, key up, modifiers up
    ModifiersUpFirst,           // modifiers down, key down, modifiers up, key up
    ModifiersAfterKeyUpFirst,   // key down, modifiers down, key up, modifiers up
    ModifiersAfterModsUpFirst,  // key down, modifiers down, modifiers up, key up
    ReleaseOnly,                // only the key's release, with the modifiers held
};

void Send(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(type, key, mods);
    QApplication::sendEvent(w, &event);
}

const Qt::Key kModifierKeys[] = {Qt::Key_Control, Qt::Key_Shift};
const Qt::KeyboardModifier kModifierFlags[] = {Qt::ControlModifier, Qt::ShiftModifier};

// Presses or lets go the modifier keys of `mods` one by one, each event
// carrying the modifiers held once it is done (as the window system does).
void Modifiers(QWidget* w, Qt::KeyboardModifiers mods, bool down, Qt::KeyboardModifiers& held) {
    for (int i = 0; i < 2; ++i) {
        if (!(mods & kModifierFlags[i]))
            continue;
        held.setFlag(kModifierFlags[i], down);
        Send(w, down ? QEvent::KeyPress : QEvent::KeyRelease, kModifierKeys[i], held);
    }
}

void Chord(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods, Order order) {
    Qt::KeyboardModifiers held;
    switch (order) {
        case Order::KeyUpFirst:
            Modifiers(w, mods, true, held);
            Send(w, QEvent::KeyPress, key, held);
            Send(w, QEvent::KeyRelease, key, held);
            Modifiers(w, mods, false, held);
            break;
        case Order::ModifiersUpFirst:
            Modifiers(w, mods, true, held);
            Send(w, QEvent::KeyPress, key, held);
            Modifiers(w, mods, false, held);
            Send(w, QEvent::KeyRelease, key, held);
            break;
        case Order::ModifiersAfterKeyUpFirst:
            Send(w, QEvent::KeyPress, key, held);
            Modifiers(w, mods, true, held);
            Send(w, QEvent::KeyRelease, key, held);
            Modifiers(w, mods, false, held);
            break;
        case Order::ModifiersAfterModsUpFirst:
            Send(w, QEvent::KeyPress, key, held);
            Modifiers(w, mods, true, held);
            Modifiers(w, mods, false, held);
            Send(w, QEvent::KeyRelease, key, held);
            break;
        case Order::ReleaseOnly:
            Send(w, QEvent::KeyRelease, key, mods);
            break;
    }
}

int CheckedRows(const GridModel& g) {
    int n = 0;
    for (int r = 1; r <= g.RowData(0); ++r)
        n += (g.RowData(r) & rdChecked) ? 1 : 0;
    return n;
}

}  // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Order)

class TestKeyChords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // b.txt is the clicked row of the top pane (listing src); the bottom pane
    // lists the empty dst. A paste chord goes to the bottom pane after b.txt
    // was copied; every other chord goes to the top pane.
    void chordsActAsPressed_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Order>("order");
        QTest::addColumn<Outcome>("outcome");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        using O = Order;
        using R = Outcome;
        QTest::newRow("C") << int(Qt::Key_C) << none << O::KeyUpFirst << R::Check;
        QTest::newRow("C, Ctrl pressed late, C up first")
            << int(Qt::Key_C) << ctrl << O::ModifiersAfterKeyUpFirst << R::Check;
        QTest::newRow("C, Ctrl pressed late, Ctrl up first")
            << int(Qt::Key_C) << ctrl << O::ModifiersAfterModsUpFirst << R::Check;
        QTest::newRow("Ctrl+C, C up first") << int(Qt::Key_C) << ctrl << O::KeyUpFirst << R::Copy;
        QTest::newRow("Ctrl+C, Ctrl up first")
            << int(Qt::Key_C) << ctrl << O::ModifiersUpFirst << R::Copy;
        QTest::newRow("Ctrl+Shift+C, modifiers up first")
            << int(Qt::Key_C) << ctrlShift << O::ModifiersUpFirst << R::Copy;
        QTest::newRow("Ctrl+X, X up first") << int(Qt::Key_X) << ctrl << O::KeyUpFirst << R::Cut;
        QTest::newRow("Ctrl+X, Ctrl up first")
            << int(Qt::Key_X) << ctrl << O::ModifiersUpFirst << R::Cut;
        QTest::newRow("X, Ctrl pressed late, X up first")
            << int(Qt::Key_X) << ctrl << O::ModifiersAfterKeyUpFirst << R::Nothing;
        QTest::newRow("Ctrl+V, V up first") << int(Qt::Key_V) << ctrl << O::KeyUpFirst << R::Paste;
        QTest::newRow("Ctrl+V, Ctrl up first")
            << int(Qt::Key_V) << ctrl << O::ModifiersUpFirst << R::Paste;
        QTest::newRow("V, Ctrl pressed late, V up first")
            << int(Qt::Key_V) << ctrl << O::ModifiersAfterKeyUpFirst << R::Nothing;
        QTest::newRow("Del") << int(Qt::Key_Delete) << none << O::KeyUpFirst << R::Delete;
        QTest::newRow("Ctrl+Del, Ctrl up first")
            << int(Qt::Key_Delete) << ctrl << O::ModifiersUpFirst << R::Delete;
        QTest::newRow("Ctrl+Del, Del up first")
            << int(Qt::Key_Delete) << ctrl << O::KeyUpFirst << R::Delete;
        // Releases whose press the grid never saw.
        QTest::newRow("stray Del") << int(Qt::Key_Delete) << none << O::ReleaseOnly << R::Nothing;
        QTest::newRow("stray Ctrl+V") << int(Qt::Key_V) << ctrl << O::ReleaseOnly << R::Nothing;
        QTest::newRow("stray Ctrl+X") << int(Qt::Key_X) << ctrl << O::ReleaseOnly << R::Nothing;
        QTest::newRow("stray C") << int(Qt::Key_C) << none << O::ReleaseOnly << R::Nothing;
    }
    void chordsActAsPressed() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Order, order);
        QFETCH(Outcome, outcome);
        FileOpsFixture f;
        MakeFile(f.src + "/a.txt", "alpha");
        MakeFile(f.src + "/b.txt", "bravo");
        f.ListBoth();
        f.ClickRow(*f.top, f.RowOf(f.top->Grid(), "b.txt"));
        const bool paste = key == Qt::Key_V;
        if (paste) {
            f.Key(*f.top, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(PasteList::Instance().Item(plOperation), QStringLiteral("Copy"));
        }
        FilePane& target = paste ? *f.bottom : *f.top;
        Chord(target.MSHFlexGrid, Qt::Key(key), Qt::KeyboardModifiers(modifiers), order);

        QCOMPARE(CheckedRows(f.top->Grid()), outcome == Outcome::Check ? 1 : 0);
        const PasteList& list = PasteList::Instance();
        if (outcome == Outcome::Copy || outcome == Outcome::Cut) {
            QCOMPARE(list.Item(plOperation),
                     outcome == Outcome::Copy ? QStringLiteral("Copy") : QStringLiteral("Cut"));
            QCOMPARE(list.Items().mid(plFirstEntry), QStringList{"b.txt"});
        } else if (!paste) {
            QCOMPARE(list.Count(), 0);
        }
        QCOMPARE(f.Files(f.dst), outcome == Outcome::Paste ? QStringList{"b.txt"} : QStringList{});
        QCOMPARE(f.Files(f.src), outcome == Outcome::Delete ? QStringList{"a.txt"}
                                                            : (QStringList{"a.txt", "b.txt"}));
    }

    // A key pressed on the grid and let go after the keyboard went elsewhere
    // and came back does nothing: the grid forgets held keys with the focus.
    void releaseAfterTheFocusLeftDoesNothing() {
        FileOpsFixture f;
        MakeFile(f.src + "/b.txt", "bravo");
        FileOpsFixture::List(*f.top, f.src);
        f.ClickRow(*f.top, 1);
        GridView* grid = f.top->MSHFlexGrid;
        f.top->activateWindow();
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        Send(grid, QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        f.top->TxtPath->setFocus();
        QTRY_VERIFY(!grid->hasFocus());
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        Send(grid, QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QCOMPARE(f.Files(f.src), QStringList{"b.txt"});
        // The next whole press and release acts.
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(f.Files(f.src), QStringList{});
    }
};

QTEST_MAIN(TestKeyChords)
#include "test_keychords.moc"
