// "Tandemo - Infos" after the find and the replace, in the real main window
// with the real message boxes, answered with the mouse: the error list, the
// user's only word of the files left as they were, ends above the main
// window and active, also when the last question of the replace, owned by
// the main window, came after it, and when it was open already from an
// earlier run.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/MDITandemo.h"
#include "common/MessageBoxQuestions.h"
#include "fileops/FileOpsState.h"
#include "panes/FilePane.h"
#include "panes/GridView.h"
#include "panes/PanesState.h"
#include "panes/ToolsFrame.h"
#include "support/Fakes.h"
#include "support/FileChecks.h"
#include "support/GridPoints.h"
#include "support/MenuDriver.h"
#include "support/ToolsMenuEntries.h"
#include "tools/FindReplaceTools.h"
#include "tools/frmInfos.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Answers each message box that shows with a click on the button captioned
// `caption`, and notes its title and the window it was shown over.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QString caption) : m_caption(std::move(caption)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == m_caption) {
                    m_last = box;
                    titles << box->windowTitle();
                    owners << box->parentWidget();
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        });
        m_timer.start();
    }
    QStringList titles;
    QList<QWidget*> owners;

private:
    QString m_caption;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

// The main window as main() makes it: its questions are message boxes it
// owns; the other services are fakes.
struct RealQuestionsWindow {
    FakeServices fakes;
    MessageBoxQuestions questions;
    QTemporaryDir programDir;
    QTemporaryDir data;
    MDITandemo window{
        Services{questions, fakes.clock, fakes.yield, fakes.opener, fakes.launcher, fakes.myMsgBox},
        programDir.path()};

    RealQuestionsWindow() {
        PanesState::Instance().Reset();
        FileOpsState::Instance().Reset();
        questions.SetOwner(&window);
        window.show();
        window.Form_Load();
        QApplication::setActiveWindow(&window);
    }
    QString Path(const QString& name) const { return data.filePath(name); }
    FilePane& Top() const { return *window.frmTop(); }
    void List() {
        Top().TxtPath->setText(data.path());
        QTest::keyClick(Top().TxtPath, Qt::Key_Return);
    }
    void Type(int list, const QString& text) {
        QTest::keyClicks(Top().FrameReplace->cmbReplace[list]->lineEdit(), text);
    }
    // Chooses `entry` in the menu of a right click on the top grid; the
    // message boxes it asks are answered with `answer`. The titles asked;
    // `owners`, when given, gets the windows they were shown over.
    QStringList Choose(const QStringList& entry, const QString& answer,
                       QList<QWidget*>* owners = nullptr) {
        GridView* grid = Top().MSHFlexGrid;
        BoxAnswerer answerer(answer);
        const QStringList clicked = ChooseInPopup(
            [grid] {
                QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 1));
            },
            entry);
        if (owners)
            *owners = answerer.owners;
        return clicked == entry ? answerer.titles : QStringList{QStringLiteral("<not chosen>")};
    }
    frmInfos* Infos() const { return window.TextTools()->InfosWindow(); }
};

}  // namespace

class TestInfosWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A file gone between the find and the replace: the list shows, the last
    // question is asked over it (so the list stays in sight) and answered
    // either way, and the list is the active window after it.
    void aboveTheMainWindowAfterTheReplace_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Non") << "Non";
        QTest::newRow("Oui: the backup folder opens") << "Oui";
    }
    void aboveTheMainWindowAfterTheReplace() {
        QFETCH(QString, answer);
        RealQuestionsWindow w;
        QVERIFY(WriteBytes(w.Path("a.txt"), "x"));
        QVERIFY(WriteBytes(w.Path("b.txt"), "x"));
        w.List();
        w.Type(0, "x");
        w.Type(1, "y");
        QCOMPARE(w.Choose(kFindEntry, "Oui"), QStringList{"Rechercher le(s) texte(s) :"});
        QVERIFY(!w.Infos());
        QVERIFY(QFile::remove(w.Path("b.txt")));

        QList<QWidget*> owners;
        QCOMPARE(w.Choose(kReplaceEntry, answer, &owners), QStringList{"Remplacements effectués"});
        frmInfos* infos = w.Infos();
        QCOMPARE(owners, QList<QWidget*>{infos});
        QVERIFY(infos && infos->isVisible());
        QVERIFY(infos->Text().contains(w.Path("b.txt") + "\r\n     -> erreur : "));
        QVERIFY(QTest::qWaitForWindowActive(infos));
        QCOMPARE(w.fakes.opener.opened.size(), qsizetype(answer == "Oui" ? 1 : 0));
    }

    // The list of an earlier find still open below the main window, which
    // the user activated: the next find's list comes back above it.
    void aboveTheMainWindowAfterTheFind() {
        RealQuestionsWindow w;
        QVERIFY(WriteBytes(w.Path("a.txt"), "x"));
        QVERIFY(WriteBytes(w.Path("b.txt"), "x"));
        w.List();
        QVERIFY(QFile::remove(w.Path("b.txt")));
        w.Type(0, "x");
        QCOMPARE(w.Choose(kFindEntry, "Non"), QStringList{"Rechercher le(s) texte(s) :"});
        frmInfos* infos = w.Infos();
        QVERIFY(infos && infos->isVisible());

        QApplication::setActiveWindow(&w.window);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(w.Choose(kFindEntry, "Non"), QStringList{"Rechercher le(s) texte(s) :"});
        QCOMPARE(w.Infos(), infos);  // the same window, its text made anew
        QCOMPARE(infos->Text().count(w.Path("b.txt")), 1);
        QVERIFY(QTest::qWaitForWindowActive(infos));
    }
};

QTEST_MAIN(TestInfosWindow)
#include "test_infoswindow.moc"
