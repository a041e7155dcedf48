/*
 * Tests the window that shows the paste list. It reads a string list model it is given, follows
 * later changes to that model, only hides when closed, and sizes its list to the window.
 */
#include <QStringListModel>
#include <QtTest>

#include "fileops/frmViewPaste.h"

using namespace tandemo;

class TestFrmViewPaste : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheListLive() {
        // There are four items here. The row inserted next must show in the open window without
        // the window being built again.
        QStringListModel list({"Copy", "/src/", "False", "0"});
        frmViewPaste w(&list);
        QCOMPARE(w.windowTitle(), QStringLiteral("Liste des fichiers à copier"));
        w.show();
        QCOMPARE(w.lstPaste->model()->rowCount(), 4);
        list.insertRows(4, 1);
        list.setData(list.index(4), QStringLiteral("a.txt"));
        QCOMPARE(w.lstPaste->model()->rowCount(), 5);
        QCOMPARE(w.lstPaste->model()->index(4, 0).data().toString(), QStringLiteral("a.txt"));
    }

    void closeOnlyHides() {
        QStringListModel list({"Cut", "/src/", "False", "0", "b"});
        frmViewPaste w(&list);
        w.show();
        // A false return means the close is refused. The window stays alive and hidden, so the
        // next show displays the model's new contents.
        QVERIFY(!w.close());
        QVERIFY(!w.isVisible());
        list.setStringList({"Delete", "/x/", "False", "0"});
        w.show();
        QCOMPARE(w.lstPaste->model()->index(0, 0).data().toString(), QStringLiteral("Delete"));
    }

    void listFollowsTheWindowSize() {
        QStringListModel list;
        frmViewPaste w(&list);
        w.resize(400, 300);
        // At 400 by 300 the list starts 8 in from the top-left corner and is 27 narrower and 40
        // shorter than the window, which gives 373 by 260.
        QCOMPARE(w.lstPaste->geometry(), QRect(8, 8, 400 - 27, 300 - 40));
        // Too small a window leaves the list as it was.
        w.resize(20, 20);
        QCOMPARE(w.lstPaste->geometry(), QRect(8, 8, 400 - 27, 300 - 40));
    }
};

QTEST_MAIN(TestFrmViewPaste)
#include "test_frmviewpaste.moc"
