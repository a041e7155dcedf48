#include "tools/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/SystemErrors.h"

namespace tandemo {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `target` is still the file, with the content, that Read stamped.
bool Unchanged(const QByteArray& target, const FileStamp& read, int& err) {
    struct stat st;
    if (::lstat(target.constData(), &st) != 0) {
        err = errno;
        return false;
    }
    if (st.st_dev != read.dev || st.st_ino != read.ino || st.st_size != read.size ||
        !SameTime(st.st_mtim, read.mtime) || !SameTime(st.st_ctim, read.ctime)) {
        err = kErrChanged;
        return false;
    }
    return true;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

}  // namespace

QString ErrorDescription(int err) {
    switch (err) {
        case kErrNotRegularFile:
            return QStringLiteral("Ce n'est pas un fichier ordinaire");
        case kErrTooLarge:
            return QStringLiteral("Fichier trop volumineux");
        case kErrOutsideBase:
            return QStringLiteral("Le fichier n'est pas dans le dossier de base");
        case kErrInvalidBase:
            return QStringLiteral("Chemin non valide");
        case kErrChanged:
            return QStringLiteral("Le fichier a été modifié pendant le remplacement");
        default:
            return SystemErrorText(err);
    }
}

bool ToolFiles::Read(const QString& path, QByteArray& content, FileStamp& stamp, int& err) {
    err = 0;
    const QByteArray encoded = EncodeFileName(path);
    // Looked at before it is opened: opening a fifo or a device is already an
    // action on it.
    struct stat st;
    if (::stat(encoded.constData(), &st) != 0) {
        err = errno;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        err = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = kErrNotRegularFile;
        return false;
    }
    // O_NONBLOCK in case a fifo took the name meanwhile; fstat checks again.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return false;
    }
    FdCloser closer(fd);
    if (::fstat(fd, &st) != 0) {
        err = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = kErrNotRegularFile;
        return false;
    }
    if (st.st_size > INT_MAX) {
        err = kErrTooLarge;
        return false;
    }
    stamp.mode = st.st_mode & 07777;
    stamp.uid = st.st_uid;
    stamp.gid = st.st_gid;
    stamp.atime = st.st_atim;
    stamp.mtime = st.st_mtim;
    stamp.ctime = st.st_ctim;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    // One read of the announced length; a file that grew meanwhile is read on.
    content.resize(static_cast<qsizetype>(st.st_size));
    qsizetype got = 0;
    for (;;) {
        if (got == content.size()) {
            if (content.size() >= INT_MAX) {
                break;
            }
            content.resize(std::min<qsizetype>(INT_MAX, got + 65536));
        }
        const ssize_t n =
            ::read(fd, content.data() + got, static_cast<size_t>(content.size() - got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            content.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    if (got == INT_MAX) {
        char probe;
        if (::read(fd, &probe, 1) > 0) {
            err = kErrTooLarge;
            content.clear();
            return false;
        }
    }
    content.truncate(got);
    return true;
}

bool ToolFiles::WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp,
                         int& err) {
    err = 0;
    NewFile file;
    if (const int created = file.Create(EncodeFileName(path), 0600); created != 0) {
        err = created;
        return false;
    }
    const struct timespec times[2] = {stamp.atime, stamp.mtime};
    err = file.Write(content);
    if (err == 0 && ::fchmod(file.Fd(), stamp.mode) != 0) {
        err = errno;
    }
    if (err == 0 && ::futimens(file.Fd(), times) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = file.Close();
    }
    if (err != 0) {
        return false;  // the file goes with `file`
    }
    file.Keep();
    return true;
}

bool ToolFiles::Rewrite(const QString& path, const QByteArray& content, const FileStamp& read,
                        int& err) {
    err = 0;
    QByteArray target = EncodeFileName(path);
    struct stat st;
    if (::lstat(target.constData(), &st) != 0) {
        err = errno;
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        const QByteArray link = target;
        if ((err = ResolveLink(link, target, st)) != 0) {
            return false;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : kErrNotRegularFile;
        return false;
    }
    // A new file of our own beside the target, which takes its place.
    NewFile temp;
    if (const int created = temp.CreateTemporary(FolderOf(target), 0600); created != 0) {
        err = created;
        return false;
    }
    // The new file keeps the owner where we may set it (only root may give a
    // file away) and the permissions: a read-only file stays read-only.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        [[maybe_unused]] const int chowned = ::fchown(temp.Fd(), st.st_uid, st.st_gid);
    }
    err = temp.Write(content);
    if (err == 0 && ::fchmod(temp.Fd(), st.st_mode & 07777) != 0) {
        err = errno;
    }
    if (err == 0 && Unchanged(target, read, err)) {
        err = temp.Publish(target, true);
    }
    return err == 0;  // on failure the temporary file goes with `temp`
}

bool ToolFiles::Exists(const QString& path, int& err) {
    err = 0;
    struct stat st;
    if (::lstat(EncodeFileName(path).constData(), &st) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        err = errno;
    }
    return false;
}

bool ToolFiles::MakeFolder(const QString& path, int& err) {
    err = 0;
    if (::mkdir(EncodeFileName(path).constData(), 0777) != 0) {
        err = errno;
        return false;
    }
    return true;
}

}  // namespace tandemo
