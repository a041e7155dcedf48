#include "common/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "common/Paths.h"

namespace tandemo {

namespace {

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool ReadBytes(const QString& path, QByteArray& bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    FdCloser closer(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxTextFileBytes) {
        return false;
    }
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (bytes.size() + got > kMaxTextFileBytes) {
            return false;
        }
        bytes.append(chunk, got);
    }
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

bool ReadTextFile(const QString& path, QString& text) {
    QByteArray bytes;
    if (!ReadBytes(path, bytes)) {
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

bool ReadFirstLine(const QString& path, QString& line) {
    QByteArray bytes;
    if (!ReadBytes(path, bytes)) {
        return false;
    }
    qsizetype end = bytes.indexOf('\n');
    if (end < 0) {
        end = bytes.size();
    }
    if (end > 0 && bytes.at(end - 1) == '\r') {
        --end;
    }
    line = QString::fromUtf8(bytes.constData(), end);
    return true;
}

bool WriteTextFile(const QString& path, const QStringList& lines) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) {
        return false;
    }
    QByteArray content;
    for (const QString& line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }

    const QByteArray target = QFile::encodeName(path);
    QString folder = SplitPath(path).folder;
    if (folder.isEmpty()) {
        folder = QStringLiteral("./");
    }
    // A new file of our own beside the target (O_EXCL: never an existing one),
    // created with the usual permissions (0666 less the umask).
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = QFile::encodeName(folder) + ".tandemo-tmp-" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    FdCloser closer(fd);
    // Keep the permissions of the file being replaced.
    struct stat old;
    const bool keepMode = ::stat(target.constData(), &old) == 0;
    const bool ok = WriteAll(fd, content) &&
                    (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && ::fsync(fd) == 0 &&
                    ::close(closer.Release()) == 0 &&
                    ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
    }
    return ok;
}

}  // namespace tandemo
