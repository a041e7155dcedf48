#include <cerrno>
#include <climits>

#include "TransferFixture.h"
#include "support/DeepTree.h"

using namespace tandemo;
using namespace tandemo::test;

// The transfer engine on paths deeper than PATH_MAX (25 levels of
// 200-character names): a file or a whole folder tree copied, moved (by
// rename, or by copy then delete across file systems) and sent to the trash,
// as the user pastes them.
class TestTransferDeep : public QObject {
    Q_OBJECT
    TransferFixture f;
    QByteArray m_middle;  // src/top + 12 levels: holds milieu.txt
    QByteArray m_deep;    // m_middle + 13 levels: holds fond.txt

    // The same folder below the destination instead of the source.
    QByteArray AtDestination(const QByteArray& folder) const {
        return EncodeFileName(f.dst) + folder.mid(EncodeFileName(f.src).size());
    }
    // A folder below the source as a paste-list entry.
    QString Entry(const QByteArray& folder, const char* name) const {
        return QString::fromUtf8(folder.mid(EncodeFileName(f.src).size()) + '/' + name);
    }

private Q_SLOTS:
    void init() {
        f.Reset();
        QVERIFY(MakeDir(f.Src("top")));
        m_middle = MakeDeepFolder(f.Src("top"), 12);
        QVERIFY(!m_middle.isEmpty());
        m_deep = MakeDeepFolder(QString::fromUtf8(m_middle), 13);
        QVERIFY(m_deep.size() > PATH_MAX);
        QVERIFY(WriteDeepFile(m_middle, "milieu.txt", "au milieu"));
        QVERIFY(WriteDeepFile(m_deep, "fond.txt", "au fond"));
    }
    void cleanup() {
        SetFaultHook({});
        QVERIFY(RemoveTree(f.temp->path()));
    }

    void deepFileOrTree_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("tree");      // the folder "top", else the deepest file
        QTest::addColumn<bool>("crossing");  // a move between file systems (injected)
        for (const bool tree : {false, true}) {
            const char* what = tree ? "tree" : "file";
            QTest::addRow("copy %s", what) << int(paCopy) << tree << false;
            QTest::addRow("move %s by rename", what) << int(paCut) << tree << false;
            QTest::addRow("move %s by copy and delete", what) << int(paCut) << tree << true;
            QTest::addRow("delete %s", what) << int(paDelete) << tree << false;
        }
    }
    void deepFileOrTree() {
        QFETCH(int, action);
        QFETCH(bool, tree);
        QFETCH(bool, crossing);
        if (crossing) {
            SetFaultHook([](FaultPoint point, const QString&) {
                return point == FaultPoint::MoveRename ? EXDEV : 0;
            });
        }
        f.Fill(PasteAction(action), {tree ? QStringLiteral("top") : Entry(m_deep, "fond.txt")});
        const QString result = f.Run(action == paDelete ? f.src : f.dst);
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers ")), qPrintable(result));
        const auto& asked = f.fakes.questions.asked;
        QVERIFY2(asked.empty(), qPrintable(asked.empty() ? QString() : asked[0].text));

        const bool sourceGoes = action != paCopy;
        QCOMPARE(ReadDeepFile(m_deep, "fond.txt"),
                 sourceGoes ? QByteArray("<unreadable>") : QByteArray("au fond"));
        if (action == paDelete) {
            const QString files = f.temp->path() + QStringLiteral("/data/Trash/files/");
            QCOMPARE(ReadBytes(files + QStringLiteral("fond.txt")), QByteArray("au fond"));
            QCOMPARE(Exists(files + QStringLiteral("milieu.txt")), tree);
        } else {
            QCOMPARE(ReadDeepFile(AtDestination(m_deep), "fond.txt"), QByteArray("au fond"));
            if (tree) {
                QCOMPARE(ReadDeepFile(AtDestination(m_middle), "milieu.txt"),
                         QByteArray("au milieu"));
            }
        }
        // A tree moved or deleted leaves no folder behind; a file leaves its
        // folders, and the other file.
        QCOMPARE(Exists(f.Src("top")), !(sourceGoes && tree));
        if (!tree || !sourceGoes) {
            QCOMPARE(ReadDeepFile(m_middle, "milieu.txt"), QByteArray("au milieu"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTransferDeep)
#include "test_transfer_deep.moc"
