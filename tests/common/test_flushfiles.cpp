#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/FileNames.h"
#include "common/FlushFiles.h"

using namespace tandemo;

// The flush of a batch's files answers for each file on its own: a file
// that cannot be flushed fails alone, and the others are flushed all the
// same, whether the batch is flushed file by file or many files together,
// on one file system or two.
class TestFlushFiles : public QObject {
    Q_OBJECT

    std::vector<int> m_open;

    // A new file of `folder` holding a few bytes, open for writing.
    int NewFile(const QString& folder, int n) {
        const QByteArray path = EncodeFileName(folder + QStringLiteral("/fichier é %1.txt").arg(n));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_open.push_back(fd);
            const QByteArray bytes = "contenu " + QByteArray::number(n);
            if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
                return -1;
            }
        }
        return fd;
    }

private Q_SLOTS:
    void cleanup() {
        for (const int fd : m_open) {
            ::close(fd);
        }
        m_open.clear();
    }

    // Files alone (a few) and together (more than a handful), each with a
    // descriptor that is not open and a pipe among them.
    void eachFileAnswersForItself_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("secondSystem");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("a few") << 5 << false;
        QTest::newRow("many") << 100 << false;
        QTest::newRow("many on two file systems") << 100 << true;
    }
    void eachFileAnswersForItself() {
        QFETCH(int, files);
        QFETCH(bool, secondSystem);
        QTemporaryDir here;
        QTemporaryDir there(QStringLiteral("/dev/shm/tandemo-test-XXXXXX"));
        QVERIFY(here.isValid());
        if (secondSystem && !there.isValid()) {
            QSKIP("no second file system at /dev/shm");
        }
        int pipe[2];
        QCOMPARE(::pipe2(pipe, O_CLOEXEC), 0);
        m_open.push_back(pipe[0]);
        m_open.push_back(pipe[1]);
        std::vector<int> fds;
        std::vector<int> expected;
        for (int n = 0; n < files; ++n) {
            const QString folder = secondSystem && n % 2 == 1 ? there.path() : here.path();
            fds.push_back(NewFile(folder, n));
            QVERIFY(fds.back() >= 0);
            expected.push_back(0);
        }
        // In the middle: a descriptor closed since (nothing is opened after
        // it, so its number stays free), a failed open's -1, and a pipe.
        const int closed = ::dup(fds.front());
        QVERIFY(closed >= 0);
        ::close(closed);
        const auto middle = size_t(files / 2);
        fds.insert(fds.begin() + middle, {closed, -1, pipe[1]});
        expected.insert(expected.begin() + middle, {EBADF, EBADF, EINVAL});
        QCOMPARE(FlushFiles(fds), expected);
    }

    // Nothing to flush: nothing is answered.
    void noFiles() { QCOMPARE(FlushFiles({}), std::vector<int>()); }
};

QTEST_GUILESS_MAIN(TestFlushFiles)
#include "test_flushfiles.moc"
