// How the status bar shares its width between panels 2 to 7.
#include <QtTest>

#include "panes/PaneStatusBar.h"

using namespace tandemo;

class TestPaneStatusBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the width each panel's text needs, the width to share, and the widths
    // expected back. In the "too narrow" row, the four short panels take the 96 minimum, which is
    // 384 in all. That leaves 700 - 384 = 316 for the two widest panels: 158 each, below both of
    // their needs.
    void panelWidths_data() {
        QTest::addColumn<QList<int>>("needs");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        const QList<int> shortTexts{10, 10, 10, 10, 10, 10};
        QTest::newRow("short texts share alike")
            << shortTexts << 600 << QList<int>{100, 100, 100, 100, 100, 100};
        // 603 = 6 * 100 + 3, so the three pixels left over go one each to the first three panels.
        QTest::newRow("spare pixels go left")
            << shortTexts << 603 << QList<int>{101, 101, 101, 100, 100, 100};
        QTest::newRow("a long text keeps its width, the rest share")
            << QList<int>{10, 10, 10, 200, 10, 10} << 700
            << QList<int>{100, 100, 100, 200, 100, 100};
        QTest::newRow("two long texts and a middle one")
            << QList<int>{230, 10, 120, 10, 150, 10} << 800
            << QList<int>{230, 100, 120, 100, 150, 100};
        QTest::newRow("exactly enough")
            << QList<int>{150, 96, 96, 96, 96, 166} << 700 << QList<int>{150, 96, 96, 96, 96, 166};
        QTest::newRow("too narrow: the widest give way")
            << QList<int>{200, 10, 180, 10, 10, 10} << 700 << QList<int>{158, 96, 158, 96, 96, 96};
        // Here the 120 panel fits whole. The rest is 750 - 3 * 96 - 120 = 342, which the two
        // longest texts split at 171 each.
        QTest::newRow("too narrow: a narrower long text stays whole")
            << QList<int>{300, 120, 250, 10, 10, 10} << 750
            << QList<int>{171, 120, 171, 96, 96, 96};
        // Six minimums make 576, more than the 434 available, so every panel gets 96 even though
        // the total then overruns the width.
        QTest::newRow("narrower than the minimums: all at the minimum")
            << QList<int>{200, 10, 180, 10, 10, 10} << 434 << QList<int>{96, 96, 96, 96, 96, 96};
        QTest::newRow("no width at all") << shortTexts << 0 << QList<int>{96, 96, 96, 96, 96, 96};
        QTest::newRow("no panels") << QList<int>{} << 500 << QList<int>{};
    }
    void panelWidths() {
        QFETCH(QList<int>, needs);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        // 96 is the smallest width any panel is given.
        QCOMPARE(StatusPanelWidths(needs, available, 96), widths);
    }
};

QTEST_GUILESS_MAIN(TestPaneStatusBar)
#include "test_panestatusbar.moc"
