#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MDITandemo.h"
#include "common/GridModel.h"
#include "fileops/FileOpsState.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PaneStatusBar.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeServices;

// The real main window, driven offscreen as a user would: typing, clicking,
// double clicking.
class TestEndToEnd : public QObject {
    Q_OBJECT

    static void MakeFile(const QString& path, qint64 size) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    static QPoint CellCenter(GridView* view, int gridRow, int col) {
        return view->visualRect(view->model()->index(gridRow - 1, col)).center();
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void typeSortAndOpenAFolder() {
        PanesState::Instance().Reset();
        FileOpsState::Instance().Reset();
        FakeServices fakes;
        QTemporaryDir programDir;
        MDITandemo window(fakes.services(), programDir.path());
        window.show();
        window.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTemporaryDir dir;
        QDir(dir.path()).mkdir("inner");
        MakeFile(dir.filePath("inner/deep.txt"), 1);
        MakeFile(dir.filePath("b.txt"), 30);
        MakeFile(dir.filePath("a.txt"), 200);
        MakeFile(dir.filePath("C.txt"), 5);

        FilePane* bottom = window.frmBottom2();
        bottom->TxtPath->selectAll();
        QTest::keyClicks(bottom->TxtPath, dir.path());
        QTest::keyClick(bottom->TxtPath, Qt::Key_Return);
        GridModel& grid = bottom->Grid();
        QCOMPARE(grid.RowData(0), 4);
        QCOMPARE(bottom->StatusBar1->Panel(3), QStringLiteral("4 objet(s) trouvé(s) "));

        // A click on the name header sorts: folders are rows like the others.
        GridView* view = bottom->MSHFlexGrid;
        QHeaderView* header = view->horizontalHeader();
        const QPoint nameHeader(header->sectionViewportPosition(colName) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
        QStringList names;
        for (int r = 1; r <= grid.RowData(0); ++r)
            names << grid.TextMatrix(r, colName);
        QCOMPARE(names, (QStringList{"a.txt", "b.txt", "C.txt", "inner"}));
        QVERIFY(!bottom->StopRequested);
        QVERIFY(bottom->MSHFlexGrid->isEnabled());

        // A double click on the folder row lists it and enters the history.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 4, colName));
        QCOMPARE(bottom->TxtPath->text(), dir.filePath("inner"));
        QCOMPARE(grid.RowData(0), 1);
        QCOMPARE(grid.TextMatrix(1, colName), QStringLiteral("deep.txt"));
        QCOMPARE(bottom->cmbHisto->count(), 2);

        // A double click on the file row opens it, as a path, with the opener.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCenter(view, 1, colName));
        QCOMPARE(fakes.opener.opened, QStringList{dir.filePath("inner/deep.txt")});

        // Previous goes back to the first folder; the other pane never moved.
        QTest::mouseClick(bottom->cmdPrev, Qt::LeftButton);
        QCOMPARE(grid.RowData(0), 4);
        QVERIFY(!PanesState::Instance().gPaneListed[kTopPane]);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
