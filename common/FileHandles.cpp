#include "common/FileHandles.h"
#include "common/DeepPath.h"
#include "common/HiddenLeftovers.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>

namespace tandemo {

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray HiddenTemporaryName(const QByteArray& folder) {
    return folder + (folder.endsWith('/') ? "" : "/") + kHiddenTemporaryPrefix +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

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
    m_fd = OpenDeep(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (m_fd < 0) {
        return errno;
    }
    m_path = path;
    return 0;
}

int NewFile::CreateTemporary(const QByteArray& folder, mode_t mode) {
    HiddenLeftovers::SweepOnce(folder);
    m_fd = OpenDeep(folder, O_WRONLY | O_TMPFILE, mode);
    if (m_fd >= 0) {
        return 0;
    }
    // EOPNOTSUPP: the file system has no unnamed files; EISDIR: the kernel
    // does not know the flag and took it for a plain open of the folder.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return errno;
    }
    return CreateHidden(folder, mode);
}

int NewFile::CreateHidden(const QByteArray& folder, mode_t mode) {
    HiddenLeftovers::SweepOnce(folder);
    // Made unnamed and marked first where the file system can: no kill ever
    // leaves it at its hidden name without the mark.
    m_fd = OpenDeep(folder, O_WRONLY | O_TMPFILE, mode);
    if (m_fd >= 0) {
        if (const int err = LinkHidden(folder); err != 0) {
            Close();
            return err;
        }
    } else {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
        int err = EEXIST;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            err = Create(HiddenTemporaryName(folder), mode);
        }
        if (err != 0) {
            return err;
        }
        // Marked at once; a kill between the two leaves an empty file that
        // no sweep takes (never another's file taken for ours).
        if (HiddenLeftovers::Mark(m_fd, m_path) == 0) {
            m_hidden = m_path;
        }
    }
    // It may wait longer than a minute for its place (a batch of the
    // replace): the next sweep of the folder must leave it alone.
    struct stat st;
    if (::fstat(m_fd, &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
        m_claimed = true;
        HiddenLeftovers::Claim(m_device, m_inode);
    }
    return 0;
}

int NewFile::MarkHidden(const QByteArray& folder) {
    m_hidden = HiddenTemporaryName(folder);
    const int err = HiddenLeftovers::Mark(m_fd, m_hidden);
    if (err != 0 && err != ENOTSUP) {
        m_hidden.clear();  // a plain unmarked name is chosen when it is linked
    }
    return err;
}

int NewFile::LinkHidden(const QByteArray& folder) {
    if (m_hidden.isEmpty() || FolderOf(m_hidden) != folder) {
        MarkHidden(folder);
    }
    int err = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (m_hidden.isEmpty()) {
            m_hidden = HiddenTemporaryName(folder);
        }
        err = LinkFdDeep(m_fd, m_hidden);
        if (err != EEXIST) {
            break;
        }
        // Taken (by chance): another name, marked for it.
        MarkHidden(folder);
    }
    if (err == 0) {
        m_path = m_hidden;
    }
    return err;
}

void NewFile::DropMark() {
    if (!m_hidden.isEmpty() && m_fd >= 0) {
        HiddenLeftovers::Unmark(m_fd);
    }
    m_hidden.clear();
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

int NewFile::Publish(const QByteArray& target, bool replace) {
    if (!m_path.isEmpty()) {
        // A named file: a rename puts it in place.
        int err = Close();
        if (err == 0) {
            err = RenameDeep(m_path, target, replace ? 0 : RENAME_NOREPLACE);
        }
        if (err != 0) {
            Discard();
            return err;
        }
        if (!m_hidden.isEmpty() && target.size() < PATH_MAX) {
            // It left its hidden name: the mark that names it goes too.
            ::lremovexattr(target.constData(), HiddenLeftovers::kMarkAttribute);
        }
        m_hidden.clear();
        Keep();
        return 0;
    }
    if (m_fd < 0) {
        return EBADF;
    }
    if (!replace) {
        int err = LinkFdDeep(m_fd, target);
        if (const int closed = Close(); err == 0 && closed != 0) {
            UnlinkDeep(target);  // ours alone: nothing stood there
            err = closed;
        }
        return err;
    }
    // A link cannot take another item's place: the file gets a hidden name
    // beside the target, marked as ours, which a rename then puts in its
    // place.
    HiddenLeftovers::SweepOnce(FolderOf(target));
    if (const int err = LinkHidden(FolderOf(target)); err != 0) {
        Close();
        return err;
    }
    return Publish(target, true);
}

void NewFile::Keep() {
    Unclaim();
    m_path.clear();
}

void NewFile::Discard() {
    Close();
    if (!m_path.isEmpty()) {
        UnlinkDeep(m_path);
        m_path.clear();
    }
    Unclaim();
}

void NewFile::Unclaim() {
    if (m_claimed) {
        HiddenLeftovers::Release(m_device, m_inode);
        m_claimed = false;
    }
}

}  // namespace tandemo
