#include "common/TextFiles.h"
#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <cerrno>

#include "common/Paths.h"

namespace tandemo {

namespace {

bool IsRegularFileUpTo(const struct stat& st, qint64 maxBytes) {
    return S_ISREG(st.st_mode) && st.st_size <= maxBytes;
}

// Where the new content of `path` goes: the path itself, or for a symbolic
// link the file it leads to, so that the link stays a link. Empty, with the
// reason in `error`, when the path is a dangling link or names something other
// than a regular file (renaming over a device or a fifo would replace it).
QString WriteTarget(const QString& path, struct stat& old, bool& exists, int& error) {
    exists = false;
    error = 0;
    struct stat st;
    if (!StatDeep(EncodeFileName(path), st, false)) {
        if (errno == ENOENT) {
            return path;
        }
        error = errno;
        return QString();
    }
    QString target = path;
    if (S_ISLNK(st.st_mode)) {
        // The link's final target, from the path's exact bytes.
        QByteArray resolved;
        if (ResolveLink(EncodeFileName(path), resolved, st) != 0) {
            error = ENOENT;
            return QString();
        }
        target = DecodeFileName(resolved);
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return QString();
    }
    old = st;
    exists = true;
    return target;
}

// Makes the rename of a new file into `folder` last across a crash.
void SyncFolder(const QByteArray& folder) {
    const int fd = OpenDeep(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool ReadFileBytes(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    const QByteArray encoded = EncodeFileName(path);
    // Looked at before it is opened: opening a fifo or a device is already an
    // action on it (a fifo's writer wakes up, some devices start working).
    struct stat st;
    if (!StatDeep(encoded, st, true) || !IsRegularFileUpTo(st, maxBytes)) {
        return false;
    }
    // O_NONBLOCK in case a fifo took the name meanwhile; fstat checks again.
    const int fd = OpenDeep(encoded, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    FdCloser closer(fd);
    if (::fstat(fd, &st) != 0 || !IsRegularFileUpTo(st, maxBytes)) {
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
        if (bytes.size() + got > maxBytes) {
            return false;
        }
        bytes.append(chunk, got);
    }
}

bool ReadTextFile(const QString& path, QString& text) {
    QByteArray bytes;
    if (!ReadFileBytes(path, kMaxTextFileBytes, bytes)) {
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

bool ReadFirstLine(const QString& path, QString& line) {
    QByteArray bytes;
    if (!ReadFileBytes(path, kMaxTextFileBytes, bytes)) {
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
    TextFileWriter writer(path);
    if (writer.Open() != 0) {
        return false;
    }
    for (const QString& line : lines) {
        if (writer.Write(line.toUtf8() + "\r\n") != 0) {
            return false;
        }
    }
    return writer.Commit() == 0;
}

TextFileWriter::TextFileWriter(const QString& path) : m_path(path) {}

TextFileWriter::~TextFileWriter() = default;

int TextFileWriter::Open() {
    if (m_path.isEmpty() || m_path.endsWith(QLatin1Char('/'))) {
        return EISDIR;
    }
    struct stat old {};
    int error = 0;
    const QString targetPath = WriteTarget(m_path, old, m_exists, error);
    if (targetPath.isEmpty()) {
        return error != 0 ? error : EINVAL;
    }
    m_oldUid = old.st_uid;
    m_oldGid = old.st_gid;
    m_oldMode = old.st_mode & 07777;
    m_target = EncodeFileName(targetPath);
    QString folder = SplitPath(targetPath).folder;
    if (folder.isEmpty()) {
        folder = QStringLiteral("./");
    }
    m_folder = EncodeFileName(folder);
    // A new file of our own beside the target, created with the usual
    // permissions (0666 less the umask).
    if (const int created = m_temp.CreateTemporary(m_folder, 0666); created != 0) {
        return created;
    }
    // The replaced file keeps its owner where we may set it (only root may
    // give a file away: elsewhere the new file stays ours) and its permissions.
    if (m_exists && (m_oldUid != ::geteuid() || m_oldGid != ::getegid())) {
        [[maybe_unused]] const int chowned = ::fchown(m_temp.Fd(), m_oldUid, m_oldGid);
    }
    return 0;
}

int TextFileWriter::Write(const QByteArray& bytes) {
    if (!m_temp.IsOpen()) {
        return EBADF;
    }
    m_buffer += bytes;
    constexpr qsizetype kFlushBytes = 1 << 20;
    return m_buffer.size() >= kFlushBytes ? Flush() : 0;
}

int TextFileWriter::Flush() {
    if (const int error = m_temp.Write(m_buffer); error != 0) {
        m_temp.Discard();
        return error;
    }
    m_buffer.clear();
    return 0;
}

int TextFileWriter::Commit() {
    if (!m_temp.IsOpen()) {
        return EBADF;
    }
    if (const int error = Flush(); error != 0) {
        return error;
    }
    const int fd = m_temp.Fd();
    int error = 0;
    if ((m_exists && ::fchmod(fd, m_oldMode) != 0) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        // Where nothing stood, the file takes its name at once (a kill leaves
        // nothing hidden), and never the place of a file that came meanwhile.
        error = m_temp.Publish(m_target, m_exists);
    }
    if (error != 0) {
        m_temp.Discard();
        return error;
    }
    SyncFolder(m_folder);
    return 0;
}

}  // namespace tandemo
