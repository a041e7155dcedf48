// The save dialog of "Enregistrer la liste (.txt)", reached from the top grid's
// menu of the real main window as main() sets the program up: it leaves no
// settings file behind, speaks French whatever the machine's locale (the
// tests run under C.UTF-8), and never reads a file to tell its type, so a
// folder of pseudo files such as /proc cannot hang it.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "SaveDialogDriver.h"
#include "WindowFixture.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "tools/SaveList.h"
#include "tools/frmSaveList.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

bool WriteFile(const QString& path, qint64 size, const QDateTime& modified = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(size))
        return false;
    return !modified.isValid() || f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// Every file and folder under `root`, with the size and time of the files.
QStringList Snapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) +
                       QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
    }
    entries.sort();
    return entries;
}

// The text a column of the dialog's detail view shows for the entry `name`.
QString Shown(QFileDialog& dialog, const QString& name, int column) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return QStringLiteral("<no view>");
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (model->index(r, 0, root).data().toString() == name)
            return model->index(r, column, root).data().toString();
    }
    return QStringLiteral("<no row>");
}

}  // namespace

class TestSaveDialog : public QObject {
    Q_OBJECT

public:
    explicit TestSaveDialog(QString home) : m_home(std::move(home)) {}

private:
    QString m_home;

private Q_SLOTS:
    // Cancelled, then used to save: nothing appears under the home folder
    // (the list goes to a folder of its own).
    void leavesNoSettingsFile() {
        QTemporaryDir data;
        QVERIFY(WriteFile(data.filePath("a.txt"), 10));
        WindowFixture w;
        w.Start();
        ListTop(w, data.path());
        const QStringList before = Snapshot(m_home);

        QVERIFY(ChooseSave(w, [](QFileDialog& d) { Cancel(d); }));
        SaveList* save = w.window.frmTop()->findChild<SaveList*>();
        QVERIFY(save && !save->Window());  // cancelled: no options window

        const QString list = data.filePath("liste.txt");
        bool went = false;
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            went = GoTo(d, data.path());
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("liste"));
            QTest::keyClick(name, Qt::Key_Return);
        }));
        QVERIFY(went);
        QVERIFY(save->Window() && save->Window()->isVisible());
        QCOMPARE(save->Window()->labFich->text(), list);
        QTest::mouseClick(save->Window()->cmdOk, Qt::LeftButton);
        QCOMPARE(QFileInfo(list).size(), qint64(data.filePath("a.txt").toUtf8().size() + 2));
        QCOMPARE(Snapshot(m_home), before);
    }

    // Under C.UTF-8 the sizes, dates and types are French all the same.
    void speaksFrench() {
        QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
        QTemporaryDir data;
        const QDateTime when(QDate(2026, 12, 17), QTime(22, 2, 9));
        QVERIFY(WriteFile(data.filePath("petit.txt"), 916, when));
        QVERIFY(WriteFile(data.filePath("gros.txt"), 3617587, when));
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("sous")));
        WindowFixture w;
        w.Start();
        ListTop(w, data.path());
        QStringList shown;
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            if (GoTo(d, data.path())) {
                shown << Shown(d, "petit.txt", 1) << Shown(d, "gros.txt", 1)
                      << Shown(d, "petit.txt", 3) << Shown(d, "sous", 2) << Shown(d, "sous", 1);
            }
            Cancel(d);
        }));
        QCOMPARE(shown, (QStringList{QStringLiteral("916 octets"), QStringLiteral("3,45 Mio"),
                                     QStringLiteral("17/12/2026 22:02"), QStringLiteral("Dossier"),
                                     QString()}));
    }

    // The dialog tells a file's type from its name or its kind: it opens no
    // file of the folder it shows, not even a fifo that would never answer
    // (the kernel's notifications of the folder say so).
    void readsNoFile() {
        QTemporaryDir data;
        QVERIFY(WriteFile(data.filePath("sans_extension"), 100));
        QVERIFY(WriteFile(data.filePath("notes.inconnu"), 100));
        QVERIFY(mkfifo(QFile::encodeName(data.filePath("tube")).constData(), 0600) == 0);
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(data.path()).constData(),
                                  IN_OPEN | IN_ACCESS) >= 0);
        WindowFixture w;
        w.Start();
        ListTop(w, data.path());
        // The dialog has looked at every entry (those its "*.txt" filter
        // hides too) once it has read the folder.
        bool listed = false;
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            listed = GoTo(d, data.path());
            Cancel(d);
        }));
        QVERIFY(listed);
        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(watch, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    opened << QString::fromUtf8(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        close(watch);
        QCOMPARE(opened, QStringList());
    }

    // The options window gone (Annuler, its close button, or the list
    // written), the top pane is the active one again: the control that had
    // the focus when the command was chosen has it back, not the bottom
    // pane's path box that took it while the top pane was disabled.
    void focusBackInTheTopPane_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Annuler") << "Annuler";
        QTest::newRow("close button") << "close";
        QTest::newRow("Ok, list written") << "Ok";
    }
    void focusBackInTheTopPane() {
        QFETCH(QString, how);
        QTemporaryDir data;
        QVERIFY(WriteFile(data.filePath("a.txt"), 10));
        WindowFixture w;
        w.Start();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        ListTop(w, data.path());
        GridView* grid = w.window.frmTop()->MSHFlexGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 1));
        QTRY_VERIFY(grid->hasFocus());

        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            GoTo(d, data.path());
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("liste"));
            QTest::keyClick(name, Qt::Key_Return);
        }));
        frmSaveList* options = w.window.frmTop()->findChild<SaveList*>()->Window();
        QVERIFY(options && options->isVisible());
        QVERIFY(!w.window.frmTop()->isEnabled());
        if (how == "Annuler")
            QTest::mouseClick(options->cmdCancel, Qt::LeftButton);
        else if (how == "close")
            options->close();
        else
            QTest::mouseClick(options->cmdOk, Qt::LeftButton);
        QVERIFY(!options->isVisible());
        QCOMPARE(QFile::exists(data.filePath("liste.txt")), how == "Ok");
        // The window manager activates the main window again.
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QVERIFY(w.window.frmTop()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // The options window closed while the list is written gives the top pane
    // back at once, with its focus; a click in the bottom pane meanwhile
    // keeps the focus there when the writing ends.
    void focusWhereTheUserPutItWhileWriting() {
        QTemporaryDir data;
        for (int i = 0; i < 120; ++i)
            QVERIFY(WriteFile(data.filePath(QStringLiteral("f%1.txt").arg(i)), 1));
        WindowFixture w;
        w.Start();
        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        ListTop(w, data.path());
        FilePane& bottom = *w.window.frmBottom2();
        bottom.TxtPath->setText(data.path());
        QTest::keyClick(bottom.TxtPath, Qt::Key_Return);
        GridView* grid = w.window.frmTop()->MSHFlexGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 1));
        QTRY_VERIFY(grid->hasFocus());
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(data.filePath("liste.txt"));
            QTest::keyClick(name, Qt::Key_Return);
        }));
        frmSaveList* options = w.window.frmTop()->findChild<SaveList*>()->Window();
        QVERIFY(options && options->isVisible());
        QWidget* focusAfterClose = nullptr;
        w.fakes.yield.onYield = [&] {
            if (focusAfterClose)
                return;
            options->close();
            QApplication::setActiveWindow(&w.window);
            focusAfterClose = QApplication::focusWidget();
            QTest::mouseClick(bottom.MSHFlexGrid->viewport(), Qt::LeftButton, {},
                              CellCenter(bottom.MSHFlexGrid, 2));
        };
        QTest::mouseClick(options->cmdOk, Qt::LeftButton);
        w.fakes.yield.onYield = nullptr;
        QCOMPARE(focusAfterClose, grid);
        QCOMPARE(QFileInfo(data.filePath("liste.txt")).size() > 0, true);
        QApplication::setActiveWindow(&w.window);
        QCOMPARE(QApplication::focusWidget(), bottom.MSHFlexGrid);
    }

    // The options window closed while the list is written gives the top pane
    // back, but not the jobs: "Supprimer accents" of its menu renames nothing
    // until the list is written (else the list would name files that no
    // longer exist, half before and half after), and works once it is.
    void accentsWaitForTheWrittenList() {
        QTemporaryDir data;
        QTemporaryDir out;
        for (int i = 0; i < 120; ++i)
            QVERIFY(
                WriteFile(data.filePath(QStringLiteral("été%1.txt").arg(i, 3, 10, QChar('0'))), 1));
        WindowFixture w;
        w.Start();
        QApplication::setActiveWindow(&w.window);
        ListTop(w, data.path());
        GridView* grid = w.window.frmTop()->MSHFlexGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 1));
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_C);
        QCOMPARE(w.window.frmTop()->CheckedCount, 120);
        const QString list = out.filePath(QStringLiteral("liste.txt"));
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(list);
            QTest::keyClick(name, Qt::Key_Return);
        }));
        frmSaveList* options = w.window.frmTop()->findChild<SaveList*>()->Window();
        QVERIFY(options && options->isVisible());
        const QStringList accents{"Items Cochés", "Supprimer accents (noms de fichiers)"};
        const auto chooseAccents = [&] {
            w.fakes.questions.script = {MsgAnswer::Yes};
            return ChooseInPopup(
                [grid] {
                    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 2));
                },
                accents);
        };
        QStringList clicked;
        w.fakes.yield.onYield = [&] {
            if (!clicked.isEmpty())
                return;
            options->close();
            clicked = chooseAccents();
        };
        QTest::mouseClick(options->cmdOk, Qt::LeftButton);
        w.fakes.yield.onYield = nullptr;
        QCOMPARE(clicked, accents);
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("été000.txt"))));
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("ete000.txt"))));
        QFile written(list);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray lines = written.readAll();
        QCOMPARE(lines.count("\r\n"), 120);
        QCOMPARE(lines.count(QStringLiteral("/été").toUtf8()), 120);

        QCOMPARE(chooseAccents(), accents);
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("ete000.txt"))));
    }

    // Opened in /proc and cancelled: the dialog lists it and goes away at once.
    void procDoesNotHang() {
        QTemporaryDir data;
        QVERIFY(WriteFile(data.filePath("a.txt"), 10));
        WindowFixture w;
        w.Start();
        ListTop(w, data.path());
        bool listed = false;
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            listed = GoTo(d, QStringLiteral("/proc")) && Shown(d, "self", 0) == "self";
            Cancel(d);
        }));
        QVERIFY(listed);
        QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    }
};

int main(int argc, char** argv) {
    return ExecInOwnHome<TestSaveDialog>(argc, argv);
}

#include "test_savedialog.moc"
