#include <QtTest>

#include <algorithm>
#include <cerrno>

#include "TransferFixture.h"
#include "common/FileHandles.h"
#include "common/HiddenLeftovers.h"
#include "common/SystemErrors.h"
#include "fileops/TrashBatch.h"
#include "support/DeepTree.h"

using namespace tandemo;
using namespace tandemo::test;

// A delete trashes its files in batches: the info files of a batch are on
// disk before any of its items moves, and a cancel, a pause, a question or a
// failure leaves each file either in the trash with its info file or in its
// place, never an info file alone.
class TestTrashBatch : public QObject {
    Q_OBJECT
    TransferFixture f;

    QString Trash() const { return f.temp->path() + QStringLiteral("/data/Trash"); }
    QStringList Infos() const { return ListNames(Trash() + QStringLiteral("/info")); }
    QStringList Trashed() const { return ListNames(Trash() + QStringLiteral("/files")); }

    QStringList MakeFiles(int count) {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("f%1").arg(i);
            if (!WriteBytes(f.Src(names.last()), QByteArray::number(i))) {
                return {};
            }
        }
        return names;
    }

    // Every trashed item has its info file naming it, and no other info
    // file stands there, hidden or not.
    void CheckPairs() {
        const QStringList files = Trashed();
        QStringList expected;
        for (const QString& name : files) {
            expected << name + QStringLiteral(".trashinfo");
            const QByteArray info = ReadBytes(Trash() + QStringLiteral("/info/") + expected.last());
            QVERIFY2(info.contains("\nPath=" + EncodeFileName(f.Src(name)).toPercentEncoding("/") +
                                   "\n"),
                     info.constData());
        }
        expected.sort();
        QCOMPARE(Infos(), expected);
    }

private Q_SLOTS:
    void init() { f.Reset(); }

    // More than a batch holds (here by the bytes of paths deeper than
    // PATH_MAX): each batch's info files are flushed before the first of its
    // items moves, and each item moves once its info file has its name.
    void infoFilesOnDiskBeforeTheirItemsMove() {
        const QByteArray deep = MakeDeepFolder(f.temp->path());
        QVERIFY(deep.size() > PATH_MAX);
        f.src = QString::fromUtf8(deep) + QLatin1Char('/');
        const int count = 300;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names << QStringLiteral("f%1").arg(i);
            QVERIFY(WriteDeepFile(deep, names.last().toUtf8(), QByteArray::number(i)));
        }
        int moved = 0;
        std::vector<int> movedAtFlush;  // items moved when each batch was flushed
        std::vector<int> batchSizes;    // hidden info files then waiting
        bool named = true;
        SetFaultHook([&](FaultPoint point, const QString& path) {
            // The first flush of each batch (a small one flushes file by file).
            if (point == FaultPoint::TrashFlush &&
                (movedAtFlush.empty() || movedAtFlush.back() != moved)) {
                movedAtFlush.push_back(moved);
                batchSizes.push_back(0);
                for (const QString& name : Infos()) {
                    batchSizes.back() += name.startsWith(QLatin1String(kHiddenTemporaryPrefix));
                }
            } else if (point == FaultPoint::TrashRename) {
                const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
                const QByteArray info =
                    ReadBytes(Trash() + QStringLiteral("/info/") + name + ".trashinfo");
                named = named && !movedAtFlush.empty() && info.contains("/" + name.toUtf8() + "\n");
                ++moved;
            }
            return 0;
        });
        f.Fill(paDelete, names);
        QVERIFY(f.Run(f.src).startsWith(QStringLiteral("Fichiers Supprimés en ")));
        QVERIFY(named);
        QVERIFY(movedAtFlush.size() >= 2);
        // Each batch's items moved after its flush, none before.
        int before = 0;
        for (size_t k = 0; k < movedAtFlush.size(); ++k) {
            QCOMPARE(movedAtFlush[k], before);
            before += batchSizes[k];
        }
        QCOMPARE(before, count);
        QCOMPARE(moved, count);
        QCOMPARE(Trashed().size(), count);
        QCOMPARE(Infos().size(), count);
        QCOMPARE(ReadDeepFile(deep, "f0"), QByteArray("<unreadable>"));
        QVERIFY(RemoveTree(f.temp->path()));
    }

    // A batch whose info files take more than a minute to write (a slow or
    // distant disk): the info files already written are the run's own, not
    // a killed run's leftovers, so the next ones never sweep them away and
    // every file goes to the trash with its info file.
    void aBatchSlowerThanAMinuteKeepsItsInfoFiles() {
        const QStringList names = MakeFiles(50);
        bool aged = false;
        f.fakes.yield.onYield = [&] {
            const QString info = Trash() + QStringLiteral("/info");
            if (!aged && QDir(info).exists() &&
                !QDir(info).entryList({".tandemo-tmp-*"}, QDir::Hidden | QDir::Files).isEmpty()) {
                HiddenLeftovers::ResetForTests(0);  // a minute later: the test cannot wait
                aged = true;
            }
        };
        f.Fill(paDelete, names);
        const QString result = f.Run(f.src);
        HiddenLeftovers::ResetForTests();
        QVERIFY(aged);
        QVERIFY2(result.startsWith(QStringLiteral("Fichiers Supprimés en ")), qPrintable(result));
        QCOMPARE(Trashed().size(), 50);
        QCOMPARE(ListNames(f.src), QStringList());
        CheckPairs();
    }

    // "Annuler" while the batch is gathered, while its info files are
    // written, or while its items move: what moved is in the trash with its
    // info file, the rest is in its place, no info file is left without its
    // item, and the progress window never counts a file as done before it
    // is in the trash: at every yield it shows at most the files trashed,
    // and at the end exactly those.
    void cancelInTheMiddleOfABatch_data() {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("trashed");
        QTest::newRow("while gathering") << QStringLiteral("gathering") << 0;
        QTest::newRow("while writing the info files") << QStringLiteral("writing") << 0;
        QTest::newRow("while moving") << QStringLiteral("moving") << 20;
    }
    void cancelInTheMiddleOfABatch() {
        QFETCH(QString, when);
        QFETCH(int, trashed);
        const QStringList names = MakeFiles(50);
        int renames = 0;
        SetFaultHook([&](FaultPoint point, const QString&) {
            if (point == FaultPoint::TrashRename && ++renames == 20 && when == "moving") {
                f.progress.CancelRequested = true;  // as the button does during a yield
            }
            return 0;
        });
        int mostShownAhead = 0;  // files shown done beyond those in the trash
        int shownWhileMoving = 0;
        f.fakes.yield.onYield = [&] {
            const int shown = f.progress.CurrentIndex - plFirstEntry;
            const int inTrash = int(Trashed().size());
            mostShownAhead = std::max(mostShownAhead, shown - inTrash);
            shownWhileMoving = std::max(shownWhileMoving, inTrash > 0 ? shown : 0);
            const int hidden = int(Infos().filter(QLatin1String(kHiddenTemporaryPrefix)).size());
            if ((when == "gathering" && f.progress.CurrentFile.endsWith(QLatin1String("/f29"))) ||
                (when == "writing" && hidden == 30)) {
                f.progress.CancelRequested = true;
            }
        };
        f.Fill(paDelete, names);
        QCOMPARE(f.Run(f.src), QStringLiteral("Action Annulée"));
        QCOMPARE(Trashed().size(), trashed);
        QCOMPARE(ListNames(f.src).size(), 50 - trashed);
        QCOMPARE(mostShownAhead, 0);
        QCOMPARE(f.progress.CurrentIndex - plFirstEntry, trashed);
        // While the batch moves, the bar follows it file by file.
        QCOMPARE(shownWhileMoving, trashed);
        CheckPairs();
    }

    // A pause or a question comes once what went before is done: the files
    // already passed are in the trash while the run waits.
    void pauseAndQuestionComeAfterTheBatch() {
        QStringList names = MakeFiles(30);
        QVERIFY(WriteBytes(f.Src("protégé"), "ro"));
        QVERIFY(::chmod(EncodeFileName(f.Src("protégé")).constData(), 0444) == 0);
        names.insert(20, QStringLiteral("protégé"));
        bool paused = false;
        int trashedAtPause = -1;
        int waits = 0;
        int trashedAtQuestion = -1;
        f.fakes.yield.onYield = [&] {
            if (f.progress.CurrentFile.endsWith(QLatin1String("/f9")) && !paused) {
                f.progress.Paused = paused = true;  // "Pause" before the 11th file
            } else if (f.progress.Paused) {
                // The run waits once the ten files passed are in the trash.
                trashedAtPause = Trashed().size();
                if (trashedAtPause == 10 || ++waits > 300) {
                    f.progress.Paused = false;
                }
            }
        };
        f.fakes.myMsgBox.onAsk = [&] { trashedAtQuestion = Trashed().size(); };
        f.fakes.myMsgBox.script = {answerCancel};  // "Annuler" at the protected file
        f.Fill(paDelete, names);
        QCOMPARE(f.Run(f.src), QStringLiteral("Action Annulée"));
        QCOMPARE(trashedAtPause, 10);
        QCOMPARE(trashedAtQuestion, 20);
        QCOMPARE(Trashed().size(), 20);
        CheckPairs();
    }

    // Another program removes the trash's folders while the items move: the
    // item that cannot move stays in its place and the run says why and
    // ends there, never counting it among the files deleted.
    void trashGoneWhileItemsMoveIsTold() {
        const QStringList names = MakeFiles(10);
        int renames = 0;
        SetFaultHook([&](FaultPoint point, const QString&) {
            if (point == FaultPoint::TrashRename && ++renames == 5) {
                QDir(Trash() + QStringLiteral("/files")).removeRecursively();
            }
            return 0;
        });
        f.Fill(paDelete, names);
        f.Run(f.src);
        QCOMPARE(ListNames(f.src), (QStringList{"f4", "f5", "f6", "f7", "f8", "f9"}));
        QCOMPARE(Infos().size(), 4);  // those of the items the other program removed
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QVERIFY(f.fakes.questions.asked[0].text.endsWith(
            SystemErrorText(ENOENT) + QStringLiteral(" ") + QString::number(ENOENT)));
    }

    // The flush of one info file fails (the third): the items before it
    // go to the trash, it and those after it stay in their places without
    // info files, nothing moved before the flushes were done, and the run
    // says why.
    void failedFlushOfOneFile() {
        const QStringList names = MakeFiles(10);
        int flushes = 0;
        int movedBeforeFlush = 0;
        int renames = 0;
        SetFaultHook([&](FaultPoint point, const QString&) {
            if (point == FaultPoint::TrashRename) {
                ++renames;
            } else if (point == FaultPoint::TrashFlush) {
                movedBeforeFlush += renames;
                return ++flushes == 3 ? EIO : 0;
            }
            return 0;
        });
        f.Fill(paDelete, names);
        f.Run(f.src);
        QCOMPARE(flushes, 10);
        QCOMPARE(movedBeforeFlush, 0);
        QCOMPARE(Trashed(), (QStringList{"f0", "f1"}));
        QCOMPARE(ListNames(f.src), (QStringList{"f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}));
        CheckPairs();
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QVERIFY(f.fakes.questions.asked[0].text.endsWith(
            SystemErrorText(EIO) + QStringLiteral(" ") + QString::number(EIO)));
    }

    // The flush of the info files fails: no item moves, no info file stays,
    // and the run says why.
    void failedFlushMovesNothing() {
        const QStringList names = MakeFiles(10);
        SetFaultHook([](FaultPoint point, const QString&) {
            return point == FaultPoint::TrashFlush ? EIO : 0;
        });
        f.Fill(paDelete, names);
        f.Run(f.src);
        QCOMPARE(ListNames(f.src).size(), 10);
        QCOMPARE(Trashed(), QStringList());
        QCOMPARE(Infos(), QStringList());
        QCOMPARE(f.fakes.questions.asked.size(), size_t(1));
        QVERIFY(f.fakes.questions.asked[0].text.endsWith(
            SystemErrorText(EIO) + QStringLiteral(" ") + QString::number(EIO)));
    }
};

QTEST_GUILESS_MAIN(TestTrashBatch)
#include "test_trashbatch.moc"
