// Reading the Caps Lock state: the keyboard lights under /sys/class/leds, and,
// when the test runs on an X server, the keyboard extension's locked
// modifiers (locked and unlocked by the test itself).
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "panes/CapsLockState.h"

#if TANDEMO_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

using namespace tandemo;

// Registers std::optional<bool> as a meta type so it can be a QTest data column and be read back
// by QFETCH; an empty optional is the expected answer whenever the Caps Lock state cannot be read.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestCapsLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each entry "name=brightness" becomes a folder named by the part before the first '=' holding
    // a brightness file with the rest, laid out like the folders under /sys/class/leds.
    void lights_data() {
        QTest::addColumn<QStringList>("entries");  // "name=brightness"
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("lit") << QStringList{"input3::capslock=1"} << std::optional<bool>(true);
        QTest::newRow("dark") << QStringList{"input3::capslock=0"} << std::optional<bool>(false);
        // Any lit capslock light gives true even when another keyboard's light is dark, and the
        // numlock light does not count.
        QTest::newRow("one of two keyboards lit")
            << QStringList{"input3::capslock=0", "input7::capslock=1", "input3::numlock=1"}
            << std::optional<bool>(true);
        // Without any capslock light the answer is empty, not false: only other lights gives no
        // state.
        QTest::newRow("only other lights")
            << QStringList{"input3::numlock=1", "input3::scrolllock=0"} << std::optional<bool>();
        // A brightness that is not a number gives no state either.
        QTest::newRow("unreadable brightness")
            << QStringList{"input3::capslock=x"} << std::optional<bool>();
        QTest::newRow("no lights at all") << QStringList{} << std::optional<bool>();
    }
    void lights() {
        QFETCH(QStringList, entries);
        QFETCH(std::optional<bool>, expected);
        QTemporaryDir leds;
        for (const QString& e : entries) {
            const QString name = e.section('=', 0, 0);
            QVERIFY(QDir(leds.path()).mkdir(name));
            QFile f(leds.filePath(name + "/brightness"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The value is written with a trailing newline, as a sysfs attribute reads.
            f.write(e.section('=', 1).toUtf8() + "\n");
        }
        QCOMPARE(CapsLockFromLeds(leds.path()), expected);
        // A lights folder that does not exist also gives an empty optional.
        QCOMPARE(CapsLockFromLeds(leds.filePath("absent")), std::optional<bool>());
    }

    // On an X server the state follows the locked Caps Lock modifier.
    void x11LockedModifier() {
#if TANDEMO_HAVE_X11
        // The X11 native interface is null when the application runs on another platform, so the
        // test skips rather than fails.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11 ? x11->display() : nullptr;
        if (!display)
            QSKIP("not running on an X server");
        XkbStateRec state;
        QCOMPARE(XkbGetState(display, XkbUseCoreKbd, &state), Success);
        // Keeps the Caps Lock bit of the locked modifiers as it was, so the test can restore the
        // user's keyboard state at the end.
        const unsigned int before = state.locked_mods & LockMask;
        for (const bool on : {true, false}) {
            // Locks and then unlocks, so the loop checks both answers.
            QVERIFY(XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0));
            // XSync sends the request and waits for the server, so the read that follows sees the
            // new lock state.
            XSync(display, False);
            QCOMPARE(ReadCapsLock(), std::optional<bool>(on));
        }
        // Puts back the saved bit, which is either LockMask or 0, as the new locked value of the
        // Caps Lock modifier.
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, before);
        XSync(display, False);
#else
        QSKIP("built without X11");
#endif
    }
};

QTEST_MAIN(TestCapsLock)
#include "test_capslock.moc"
