// The history list of a pane as main() dresses the program: its field and
// its opened list show the list's colour. Also run on a real X server, where
// the pixels are read back from the screen.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "WindowFixture.h"
#include "app/MDITandemo.h"
#include "app/ProgramLook.h"
#include "panes/FilePane.h"
#include "panes/PanePair.h"

using namespace tandemo;
using tandemo::test::WindowFixture;

namespace {

// What `w` shows: on a real X server the pixels read back from the screen,
// elsewhere the widget drawn into an image.
QImage Shown(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return w->grab().toImage();
    QTest::qWait(200);  // let the window system draw it
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

}  // namespace

class TestHistoryLook : public QObject {
    Q_OBJECT

    struct Window : WindowFixture {
        Window() { Start(); }
    };

private Q_SLOTS:
    void initTestCase() { ApplyProgramLook(*qApp); }

    // The history list, opened with its button, shows its colour RGB(255,
    // 255, 192) in its field, also while the panes are busy. Run on a real X
    // server too, where the pixels come from the screen.
    void historyListShowsItsColour_data() {
        QTest::addColumn<bool>("busy");
        QTest::newRow("ready") << false;
        QTest::newRow("busy") << true;
    }
    void historyListShowsItsColour() {
        QFETCH(bool, busy);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        FilePane* p = w.window.frmTop();
        QTemporaryDir dir;
        for (const QString& folder : {dir.path(), QDir::tempPath()}) {
            p->TxtPath->setText(folder);
            QTest::keyClick(p->TxtPath, Qt::Key_Return);
        }
        QCOMPARE(p->cmbHisto->count(), 2);
        QTest::mouseClick(p->cmdHisto, Qt::LeftButton);
        QVERIFY(p->cmbHisto->isVisible());
        if (busy)
            w.window.Pair().SetPanesEnabled(false, 1);
        QComboBox* combo = p->cmbHisto;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = true;
        opt.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxEditField, combo);
        const QImage shown = Shown(combo);
        const QRgb colour = qRgb(255, 255, 192);
        int same = 0;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x)
                same += (shown.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
        }
        const QColor right = shown.pixelColor(field.right() - 2, field.center().y());
        QVERIFY2(same * 10 >= field.width() * field.height() * 7,
                 qPrintable(QStringLiteral("%1 of %2 pixels, %3 at the right end")
                                .arg(same)
                                .arg(field.width() * field.height())
                                .arg(right.name())));
        QCOMPARE(right, QColor(colour));
        if (busy) {
            w.window.Pair().SetPanesEnabled(true, 1);
            return;
        }
        // The opened list: the entry that is not current shows the colour.
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect first = list->visualRect(list->model()->index(0, 0));
        const QImage opened = Shown(list->viewport());
        const QColor inFirst =
            opened.pixelColor(std::min(first.right(), opened.width() - 1) - 4, first.center().y());
        combo->hidePopup();
        QCOMPARE(inFirst, QColor(colour));
    }
};

QTEST_MAIN(TestHistoryLook)
#include "test_historylook.moc"
