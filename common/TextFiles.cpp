#include "common/TextFiles.h"

#include <cstdlib>
#include "common/FileNames.h"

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

bool IsSmallRegularFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size <= kMaxTextFileBytes;
}

bool ReadBytes(const QString& path, QByteArray& bytes) {
    const QByteArray encoded = EncodeFileName(path);
    // Looked at before it is opened: opening a fifo or a device is already an
    // action on it (a fifo's writer wakes up, some devices start working).
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0 || !IsSmallRegularFile(st)) {
        return false;
    }
    // O_NONBLOCK in case a fifo took the name meanwhile; fstat checks again.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    FdCloser closer(fd);
    if (::fstat(fd, &st) != 0 || !IsSmallRegularFile(st)) {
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

// Where the new content of `path` goes: the path itself, or for a symbolic
// link the file it leads to, so that the link stays a link. Empty when the
// path is a dangling link or names something other than a regular file
// (renaming over a device or a fifo would replace it).
QString WriteTarget(const QString& path, struct stat& old, bool& exists) {
    exists = false;
    struct stat st;
    if (::lstat(EncodeFileName(path).constData(), &st) != 0) {
        return errno == ENOENT ? path : QString();
    }
    QString target = path;
    if (S_ISLNK(st.st_mode)) {
        // The link's final target, from the path's exact bytes.
        char* resolved = ::realpath(EncodeFileName(path).constData(), nullptr);
        if (resolved == nullptr) {
            return QString();
        }
        target = DecodeFileName(QByteArray(resolved));
        ::free(resolved);
        if (::stat(EncodeFileName(target).constData(), &st) != 0) {
            return QString();
        }
    }
    if (!S_ISREG(st.st_mode)) {
        return QString();
    }
    old = st;
    exists = true;
    return target;
}

// Makes the rename of a new file into `folder` last across a crash.
void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    struct stat old {};
    bool exists = false;
    const QString targetPath = WriteTarget(path, old, exists);
    if (targetPath.isEmpty()) {
        return false;
    }
    QByteArray content;
    for (const QString& line : lines) {
        content += line.toUtf8();
        content += "\r\n";
    }

    const QByteArray target = EncodeFileName(targetPath);
    QString folder = SplitPath(targetPath).folder;
    if (folder.isEmpty()) {
        folder = QStringLiteral("./");
    }
    // A new file of our own beside the target (O_EXCL: never an existing one),
    // created with the usual permissions (0666 less the umask).
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = EncodeFileName(folder) + ".tandemo-tmp-" +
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
    // The replaced file keeps its owner where we may set it (only root may
    // give a file away: elsewhere the new file stays ours) and its permissions.
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        [[maybe_unused]] const int chowned = ::fchown(fd, old.st_uid, old.st_gid);
    }
    const bool ok = WriteAll(fd, content) && (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) &&
                    ::fsync(fd) == 0 && ::close(closer.Release()) == 0 &&
                    ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    SyncFolder(EncodeFileName(folder));
    return true;
}

}  // namespace tandemo
