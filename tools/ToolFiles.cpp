#include "tools/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/SystemErrors.h"

namespace tandemo {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `st` is the file that Read stamped, with the same content as far
// as its size and modification time tell.
bool SameContent(const struct stat& st, const FileStamp& read) {
    return st.st_dev == read.dev && st.st_ino == read.ino && st.st_size == read.size &&
           SameTime(st.st_mtim, read.mtime);
}

// Whether `target` is still the file, with the content, that Read stamped.
// The change time is compared too: it catches a writer that puts the old
// modification time back.
bool Unchanged(const QByteArray& target, const FileStamp& read, int& err) {
    struct stat st;
    if (!StatDeep(target, st, false)) {
        err = errno;
        return false;
    }
    if (!SameContent(st, read) || !SameTime(st.st_ctim, read.ctime)) {
        err = kErrChanged;
        return false;
    }
    return true;
}

// Writes `content` with the mode and times of `stamp` into an unnamed file
// beside `path`, flushes it, and gives it the name `path` (in place of what
// stands there only with `replace`). 0 or the errno of the failure; nothing
// is left of the new file on failure.
int WriteWhole(const QByteArray& path, const QByteArray& content, const FileStamp& stamp,
               bool replace) {
    NewFile file;
    if (const int created = file.CreateTemporary(FolderOf(path), 0600); created != 0) {
        return created;
    }
    const struct timespec times[2] = {stamp.atime, stamp.mtime};
    int err = file.Write(content);
    if (err == 0 && ::fchmod(file.Fd(), stamp.mode) != 0) {
        err = errno;
    }
    if (err == 0 && ::futimens(file.Fd(), times) != 0) {
        err = errno;
    }
    // On disk before it has its name: a backup that is there is whole.
    if (err == 0 && ::fdatasync(file.Fd()) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = file.Publish(path, replace);
    }
    return err;  // on failure the file goes with `file`
}

// What LinkUnchanged answers when the backup is to be a copy.
constexpr int kMakeACopy = -1;

// Gives the file `original` the second name `backup` when it has a single
// name and is still as Read stamped it; then `stamp` takes the change time
// that the new name gave the file. 0 when linked; ENOENT or EEXIST from the
// new name; kMakeACopy when a copy is to be made instead.
int LinkUnchanged(const QByteArray& original, const QByteArray& backup, FileStamp& stamp) {
    // Linked by its descriptor: the name gets exactly the file just checked.
    const int fd = OpenDeep(original, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return kMakeACopy;
    }
    FdCloser closer(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        !SameContent(st, stamp) || !SameTime(st.st_ctim, stamp.ctime)) {
        return kMakeACopy;
    }
    const int err = LinkFdDeep(fd, backup);
    if (err == EEXIST) {
        return err;
    }
    if (err == ENOENT) {
        // The backup's folder is missing, or this system links no open
        // file: only in the latter case would a copy help.
        struct stat folder;
        return StatDeep(FolderOf(backup), folder, true) ? kMakeACopy : ENOENT;
    }
    if (err != 0) {
        return kMakeACopy;  // another file system, or one without hard links
    }
    // The new name changed the file's change time and its number of names;
    // anything more means that someone wrote it meanwhile.
    if (::fstat(fd, &st) != 0 || st.st_nlink != 2 || !SameContent(st, stamp)) {
        UnlinkDeep(backup);
        return kMakeACopy;
    }
    stamp.ctime = st.st_ctim;
    return 0;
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
    if (!StatDeep(encoded, st, true)) {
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
    const int fd = OpenDeep(encoded, O_RDONLY | O_NONBLOCK | O_NOCTTY);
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
    stamp.links = st.st_nlink;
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

bool ToolFiles::Identify(const QString& path, FileId& id) {
    struct stat st;
    if (!StatDeep(EncodeFileName(path), st, true)) {
        return false;
    }
    id = {st.st_dev, st.st_ino};
    return true;
}

bool ToolFiles::BackUp(const QString& original, const QString& backup, const QByteArray& content,
                       FileStamp& stamp, bool& linked, int& err) {
    err = 0;
    linked = false;
    if (stamp.links == 1) {
        const int result = LinkUnchanged(EncodeFileName(original), EncodeFileName(backup), stamp);
        if (result == 0) {
            linked = true;
            return true;
        }
        if (result != kMakeACopy) {
            err = result;
            return false;
        }
    }
    return WriteNew(backup, content, stamp, err);
}

bool ToolFiles::WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp,
                         int& err) {
    err = WriteWhole(EncodeFileName(path), content, stamp, false);
    return err == 0;
}

void ToolFiles::Unshare(const QString& backup, const QByteArray& content, const FileStamp& stamp) {
    const QByteArray encoded = EncodeFileName(backup);
    if (WriteWhole(encoded, content, stamp, true) != 0) {
        UnlinkDeep(encoded);
    }
}

bool ToolFiles::Link(const QString& from, const QString& to, int& err) {
    err = LinkDeep(EncodeFileName(from), EncodeFileName(to));
    return err == 0;
}

bool ToolFiles::Rewrite(const QString& path, const QByteArray& content, const FileStamp& read,
                        FileId& written, int& err) {
    err = 0;
    QByteArray target = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(target, st, false)) {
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
    // On disk before it takes the file's place: after a crash the file holds
    // either its old content or the new one.
    struct stat made {};
    if (err == 0 && (::fdatasync(temp.Fd()) != 0 || ::fstat(temp.Fd(), &made) != 0)) {
        err = errno;
    }
    if (err == 0 && Unchanged(target, read, err)) {
        err = temp.Publish(target, true);
    }
    if (err != 0) {
        return false;  // the new file goes with `temp`
    }
    written = {made.st_dev, made.st_ino};
    return true;
}

bool ToolFiles::Exists(const QString& path, int& err) {
    err = 0;
    struct stat st;
    if (StatDeep(EncodeFileName(path), st, false)) {
        return true;
    }
    if (errno != ENOENT) {
        err = errno;
    }
    return false;
}

bool ToolFiles::MakeFolder(const QString& path, int& err) {
    err = MakeFolderDeep(EncodeFileName(path), 0777);
    return err == 0;
}

}  // namespace tandemo
