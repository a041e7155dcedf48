#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "ToolsFixture.h"
#include "common/SystemErrors.h"
#include "tools/ReplaceInFiles.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Fails the flush of the one file that holds `failing` (a new content, or a
// backup's copy), and looks at the folder as the flush begins.
class FailingFlush final : public ToolFiles {
public:
    QByteArray failing;
    std::function<void()> onFlush;

    std::vector<int> Flush(const std::vector<int>& fds) override {
        if (onFlush) {
            onFlush();
        }
        std::vector<int> errors = ToolFiles::Flush(fds);
        for (size_t k = 0; k < fds.size(); ++k) {
            QFile file(QStringLiteral("/proc/self/fd/%1").arg(fds[k]));
            if (file.open(QIODevice::ReadOnly) && file.readAll() == failing) {
                errors[k] = EIO;
            }
        }
        return errors;
    }
};

}  // namespace

// The new contents of a batch and its backups' copies are flushed before any
// file is backed up or replaced; a file whose new content or backup copy
// cannot be flushed keeps its content and gets no backup and an entry, and
// the other files of the batch are replaced.
class TestReplaceFlush : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFailedFlushFailsItsFileOnly_data() {
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QString>("failed");
        // b.txt's new content; c.txt's backup, a copy (c.txt has a second
        // name).
        QTest::newRow("new content") << QByteArray("aBc 2") << QStringLiteral("b.txt");
        QTest::newRow("backup copy") << QByteArray("abc 3") << QStringLiteral("c.txt");
    }
    void aFailedFlushFailsItsFileOnly() {
        QFETCH(QByteArray, failing);
        QFETCH(QString, failed);
        ToolsFixture f;
        const QStringList names = {"a.txt", "b.txt", "c.txt"};
        std::vector<ListedRow> rows;
        for (int i = 0; i < names.size(); ++i) {
            rows.push_back(
                {f.Make(names[i], "abc " + QByteArray::number(i + 1)), rdChecked | rdFound});
        }
        QCOMPARE(::link(EncodeFileName(f.Path("c.txt")).constData(),
                        EncodeFileName(f.Path("autre nom de c.txt")).constData()),
                 0);
        FillGrid(f.grid, rows);
        FailingFlush files;
        files.failing = failing;
        int flushes = 0;
        files.onFlush = [&] {
            ++flushes;
            // Nothing is backed up or replaced before the flush.
            for (int i = 0; i < names.size(); ++i) {
                QCOMPARE(ReadBytes(f.Path(names[i])), "abc " + QByteArray::number(i + 1));
            }
            QCOMPARE(QDir(f.Path("Sauvegarde0")).entryList(QDir::Files), QStringList());
        };
        const ReplaceResult result =
            ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                           &f.fakes.questions, f.errors, files);
        QCOMPARE(flushes, 1);
        QCOMPARE(result.rewritten, 2);
        QCOMPARE(f.errors.size(), 1);
        QVERIFY2(
            f.errors[0].startsWith(f.Path(failed)) && f.errors[0].contains(SystemErrorText(EIO)),
            qPrintable(f.errors[0]));
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray old = "abc " + QByteArray::number(i + 1);
            const QString backup = f.Path(QStringLiteral("Sauvegarde0/") + names[i]);
            if (names[i] == failed) {
                QCOMPARE(ReadBytes(f.Path(names[i])), old);
                QVERIFY(!QFile::exists(backup));
            } else {
                QCOMPARE(ReadBytes(f.Path(names[i])), "aBc " + QByteArray::number(i + 1));
                QCOMPARE(ReadBytes(backup), old);
            }
        }
        QCOMPARE(ReadBytes(f.Path("autre nom de c.txt")), QByteArray("abc 3"));
        // Nothing of the failed file's new content or copy is left.
        QCOMPARE(QDir(f.dir.path()).entryList({".tandemo-tmp-*"}, QDir::Hidden | QDir::Files),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestReplaceFlush)
#include "test_replaceflush.moc"
