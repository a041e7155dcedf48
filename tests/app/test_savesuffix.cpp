// The name typed into the save dialog of "Enregistrer la liste (.txt)": one
// without an extension gets ".txt" wherever the program was started (the
// working folder holds a folder of the typed name), one with ".txt" keeps
// it, and the name of a folder of the dialog's folder opens that folder.
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "SaveDialogDriver.h"
#include "WindowFixture.h"
#include "tools/SaveList.h"
#include "tools/frmSaveList.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

bool WriteFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// The program's working folder is `folder` while it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder) : m_before(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(m_before); }

private:
    QString m_before;
};

}  // namespace

class TestSaveSuffix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `typed` goes into the name box of the dialog, shown in the folder of
    // the listed files, which holds a folder "sous"; the working folder holds
    // the folders `workingFolders`. `chosen` is the list's file (relative to
    // the listed folder) or, empty, the dialog stays and shows `opened`.
    void typedName_data() {
        QTest::addColumn<QStringList>("workingFolders");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");  // Enter, else the "Enregistrer" button
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("opened");
        const QStringList big{"big"};
        QTest::newRow("a folder of the name where the program started, Enter")
            << big << "big" << true << "big.txt" << QString();
        QTest::newRow("a folder of the name where the program started, the button")
            << big << "big" << false << "big.txt" << QString();
        QTest::newRow("nothing of the name where the program started")
            << QStringList() << "big" << true << "big.txt" << QString();
        QTest::newRow("typed with its extension")
            << QStringList{"liste.txt", "liste"} << "liste.txt" << true << "liste.txt" << QString();
        QTest::newRow("a folder of the dialog's folder")
            << QStringList() << "sous" << true << QString() << "sous";
        QTest::newRow("a folder of the dialog's folder and of the working folder")
            << QStringList{"sous"} << "sous" << false << QString() << "sous";
    }
    void typedName() {
        QFETCH(QStringList, workingFolders);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, chosen);
        QFETCH(QString, opened);
        QTemporaryDir data;
        QTemporaryDir working;
        QVERIFY(WriteFile(data.filePath("a.txt")));
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("sous")));
        for (const QString& folder : workingFolders)
            QVERIFY(QDir(working.path()).mkdir(folder));
        const WorkingFolder cwd(working.path());
        WindowFixture w;
        w.Start();
        ListTop(w, data.path());

        bool went = false;
        QString shown;
        QVERIFY(ChooseSave(w, [&](QFileDialog& d) {
            went = GoTo(d, data.path());
            QLineEdit* name = NameBox(d);
            name->clear();
            // A folder's name is pasted: the completion list of the names of
            // the folder would take the key.
            if (opened.isEmpty())
                QTest::keyClicks(name, typed);
            else
                name->setText(typed);
            if (enter)
                QTest::keyClick(name, Qt::Key_Return);
            else
                QTest::mouseClick(AcceptButton(d), Qt::LeftButton);
            if (d.isVisible()) {
                const QString wanted = QDir::cleanPath(data.filePath(opened));
                const bool entered =
                    QTest::qWaitFor([&] { return d.directory().absolutePath() == wanted; }, 5000);
                shown =
                    entered ? wanted : QStringLiteral("<still in %1>").arg(d.directory().path());
                Cancel(d);
            }
        }));
        QVERIFY(went);
        frmSaveList* options = w.window.frmTop()->findChild<SaveList*>()->Window();
        if (chosen.isEmpty()) {
            QCOMPARE(shown, data.filePath(opened));
            QVERIFY(!options);
            QCOMPARE(QDir(data.path()).entryList(QDir::Files), QStringList{"a.txt"});
            return;
        }
        QVERIFY(options && options->isVisible());
        QCOMPARE(options->labFich->text(), data.filePath(chosen));
        QTest::mouseClick(options->cmdOk, Qt::LeftButton);
        QCOMPARE(QDir(data.path()).entryList(QDir::Files), (QStringList{"a.txt", chosen}));
        QVERIFY(QFileInfo(data.filePath(chosen)).size() > 0);
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), [&] {
            QStringList sorted = workingFolders;
            sorted.sort();
            return sorted;
        }());
    }
};

// The dialog opens in a home folder of the test's own.
int main(int argc, char** argv) {
    return ExecInOwnHome<TestSaveSuffix>(argc, argv);
}

#include "test_savesuffix.moc"
