#include <cerrno>

#include "TransferFixture.h"

using namespace tandemo;
using namespace tandemo::test;

// Symbolic links moved and trashed by the transfer engine. A link is the
// user's own item: it is never asked about as a system file, whether what it
// points to is still in its place or not, and it keeps its text as written.
class TestTransferLinks : public QObject {
    Q_OBJECT
    TransferFixture f;

    // Each link of the project folder and the text it holds: relative links
    // to its file beside it and further down (which dangle at their old place
    // once the file has moved), one to a folder, one dangling from the start.
    const QList<std::pair<QString, QString>> m_links = {
        {"proj/z.lnk", "a.txt"},
        {"proj/sub/up.lnk", "../a.txt"},
        {"proj/sub/deeper/up2.lnk", "../../a.txt"},
        {"proj/to-sub.lnk", "sub"},
        {"proj/gone.lnk", "missing.txt"},
    };

    void MakeProject() {
        QVERIFY(MakeDir(f.Src("proj")));
        QVERIFY(MakeDir(f.Src("proj/sub")));
        QVERIFY(MakeDir(f.Src("proj/sub/deeper")));
        QVERIFY(WriteBytes(f.Src("proj/a.txt"), "aaaa"));
        for (const auto& [link, text] : m_links) {
            QVERIFY(MakeLink(text, f.Src(link)));
        }
    }

    QString Trash() const { return f.temp->path() + QStringLiteral("/data/Trash"); }

private Q_SLOTS:
    void init() {
        f.Reset();
        // Any question ends the run: none is expected here.
        f.fakes.myMsgBox.defaultAnswer = answerCancel;
    }
    void cleanup() { SetFaultHook({}); }

    // A folder of links cut and pasted: each item moves without a question,
    // and each link holds the text it held, so it leads where it led.
    void movedFolderKeepsItsLinks_data() {
        QTest::addColumn<bool>("crossDevice");
        QTest::newRow("one file system: renamed") << false;
        QTest::newRow("another file system: copied then deleted") << true;
    }
    void movedFolderKeepsItsLinks() {
        QFETCH(bool, crossDevice);
        MakeProject();
        if (crossDevice) {
            SetFaultHook([](FaultPoint point, const QString&) {
                return point == FaultPoint::MoveRename ? EXDEV : 0;
            });
        }
        f.Fill(paCut, {"proj"});
        const QString result = f.Run();
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Déplacés en ")), qPrintable(result));
        QVERIFY(f.fakes.myMsgBox.asked.empty());
        QVERIFY(!Exists(f.Src("proj")));
        QCOMPARE(ReadBytes(f.Dst("proj/a.txt")), QByteArray("aaaa"));
        for (const auto& [link, text] : m_links) {
            QCOMPARE(LinkText(f.Dst(link)), text);
        }
        QCOMPARE(ReadBytes(f.Dst("proj/z.lnk")), QByteArray("aaaa"));
        QCOMPARE(ReadBytes(f.Dst("proj/sub/up.lnk")), QByteArray("aaaa"));
        QCOMPARE(ReadBytes(f.Dst("proj/sub/deeper/up2.lnk")), QByteArray("aaaa"));
    }

    // A dangling link deleted, alone or with its folder, goes to the trash
    // without a question, as a link holding its text.
    void danglingLinkTrashedWithoutQuestion_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("the link itself") << QStringLiteral("proj/gone.lnk");
        QTest::newRow("its folder") << QStringLiteral("proj");
    }
    void danglingLinkTrashedWithoutQuestion() {
        QFETCH(QString, entry);
        QVERIFY(MakeDir(f.Src("proj")));
        QVERIFY(MakeDir(f.Src("proj/sub")));
        QVERIFY(MakeLink(QStringLiteral("missing.txt"), f.Src("proj/gone.lnk")));
        QVERIFY(MakeLink(QStringLiteral("../nowhere"), f.Src("proj/sub/up.lnk")));
        f.Fill(paDelete, {entry});
        const QString result = f.Run(f.src);
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Supprimés en ")), qPrintable(result));
        QVERIFY(f.fakes.myMsgBox.asked.empty());
        QVERIFY(f.fakes.questions.asked.empty());
        QVERIFY(!Exists(f.Src("proj/gone.lnk")));
        QCOMPARE(LinkText(Trash() + QStringLiteral("/files/gone.lnk")),
                 QStringLiteral("missing.txt"));
        QVERIFY(Exists(Trash() + QStringLiteral("/info/gone.lnk.trashinfo")));
        if (entry == QStringLiteral("proj")) {
            QVERIFY(!Exists(f.Src("proj")));
            QCOMPARE(LinkText(Trash() + QStringLiteral("/files/up.lnk")),
                     QStringLiteral("../nowhere"));
        } else {
            QCOMPARE(LinkText(f.Src("proj/sub/up.lnk")), QStringLiteral("../nowhere"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTransferLinks)
#include "test_transfer_links.moc"
