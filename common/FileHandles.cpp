#include "common/FileHandles.h"

#include <fcntl.h>
#include <unistd.h>
#include <QRandomGenerator>
#include <cerrno>

namespace tandemo {

FdCloser::~FdCloser() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int FdCloser::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int FdCloser::Close() {
    return ::close(Release()) == 0 ? 0 : errno;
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

NewFile::~NewFile() {
    Discard();
}

int NewFile::Create(const QByteArray& path, mode_t mode) {
    // O_EXCL: only a file that this call makes; with O_CREAT it never follows
    // a link either, O_NOFOLLOW says so once more.
    m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_fd < 0) {
        return errno;
    }
    m_path = path;
    return 0;
}

int NewFile::CreateTemporary(const QByteArray& folder, mode_t mode) {
    const QByteArray prefix = folder + (folder.endsWith('/') ? "" : "/") + ".tandemo-tmp-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int err =
            Create(prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36), mode);
        if (err != EEXIST) {
            return err;
        }
    }
    return EEXIST;
}

int NewFile::Write(const QByteArray& bytes) {
    return WriteAll(m_fd, bytes) ? 0 : errno;
}

int NewFile::Close() {
    if (m_fd < 0) {
        return 0;
    }
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int NewFile::RenameOver(const QByteArray& target) {
    if (const int err = Close(); err != 0) {
        return err;
    }
    if (::rename(m_path.constData(), target.constData()) != 0) {
        return errno;
    }
    Keep();
    return 0;
}

void NewFile::Discard() {
    Close();
    if (!m_path.isEmpty()) {
        ::unlink(m_path.constData());
        m_path.clear();
    }
}

}  // namespace tandemo
