#include "tools/ToolFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "common/DeepPath.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/FlushFiles.h"
#include "common/HiddenLeftovers.h"
#include "common/SystemErrors.h"

namespace tandemo {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `st` is the regular file that Read stamped, with the same content
// as far as its size and modification time tell.
bool SameContent(const struct stat& st, const FileStamp& read) {
    return S_ISREG(st.st_mode) && st.st_dev == read.dev && st.st_ino == read.ino &&
           st.st_size == read.size && SameTime(st.st_mtim, read.mtime);
}

// Writes `content` with the mode and times of `stamp` into an unnamed file
// beside `path`, flushes it, and gives it the name `path` (in place of what
// stands there with `replace`, else never in place of anything). 0 or the
// errno of the failure; nothing is left of the new file on failure.
int WriteWhole(const QByteArray& path, const QByteArray& content, const FileStamp& stamp,
               bool replace = false) {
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

// The whole of the open file `fd`, from its start; false with errno.
bool ReadAllFrom(int fd, QByteArray& content) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        return false;
    }
    content.resize(static_cast<qsizetype>(st.st_size));
    qsizetype got = 0;
    while (got < content.size()) {
        const ssize_t n = ::pread(fd, content.data() + got, size_t(content.size() - got), got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    content.truncate(got);
    return true;
}

// Puts the regular file at `hidden` at `aside`, in place of what stands
// there: a rename, or where `aside` lies on another file system a copy with
// its mode and times, on disk before it takes that name, after which the
// hidden name goes. 0 or the errno of the failure (`hidden` then stays).
int MoveAside(const QByteArray& hidden, const QByteArray& aside) {
    const int err = RenameDeep(hidden, aside, 0);
    if (err != EXDEV) {
        return err;
    }
    FdCloser in(OpenDeep(hidden, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return kErrNotRegularFile;
    }
    QByteArray content;
    if (!ReadAllFrom(in.Get(), content)) {
        return errno;
    }
    FileStamp stamp;
    stamp.mode = st.st_mode & 07777;
    stamp.atime = st.st_atim;
    stamp.mtime = st.st_mtim;
    if (const int copied = WriteWhole(aside, content, stamp, true); copied != 0) {
        return copied;
    }
    UnlinkDeep(hidden);
    return 0;
}

// Removes the hidden name `hidden` when it still holds the file `ours`.
void DropHidden(const QByteArray& hidden, const struct stat& ours) {
    struct stat st;
    if (StatDeep(hidden, st, false) && st.st_dev == ours.st_dev && st.st_ino == ours.st_ino) {
        UnlinkDeep(hidden);
    }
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
        case kErrChangedSetAside:
            return QStringLiteral("Le fichier a été modifié pendant le remplacement");
        default:
            return SystemErrorText(err);
    }
}

bool ToolFiles::Read(const QString& path, QByteArray& content, FileStamp& stamp, int& err) {
    int fd = -1;
    if (!ReadOpen(path, content, stamp, fd, err)) {
        return false;
    }
    ::close(fd);
    return true;
}

bool ToolFiles::ReadOpen(const QString& path, QByteArray& content, FileStamp& stamp, int& fd,
                         int& err, bool looked) {
    err = 0;
    fd = -1;
    const QByteArray encoded = EncodeFileName(path);
    // Looked at before it is opened (unless the caller just did): opening a
    // fifo or a device is already an action on it.
    struct stat st;
    if (!looked) {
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
    }
    // O_NONBLOCK in case a fifo took the name meanwhile; fstat checks again.
    FdCloser closer(OpenDeep(encoded, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (closer.Get() < 0) {
        err = errno;
        return false;
    }
    if (::fstat(closer.Get(), &st) != 0) {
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
            ::read(closer.Get(), content.data() + got, static_cast<size_t>(content.size() - got));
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
        if (::read(closer.Get(), &probe, 1) > 0) {
            err = kErrTooLarge;
            content.clear();
            return false;
        }
    }
    content.truncate(got);
    fd = closer.Release();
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

bool ToolFiles::Look(const QString& path, FileId& id, bool& regular, bool& link) {
    const QByteArray encoded = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(encoded, st, false)) {
        return false;
    }
    link = S_ISLNK(st.st_mode);
    if (link && !StatDeep(encoded, st, true)) {
        return false;
    }
    regular = S_ISREG(st.st_mode);
    id = {st.st_dev, st.st_ino};
    return true;
}

int ToolFiles::RewriteTarget(const QString& path, QByteArray& target) {
    target = EncodeFileName(path);
    struct stat st;
    if (!StatDeep(target, st, false)) {
        return errno;
    }
    if (S_ISLNK(st.st_mode)) {
        const QByteArray link = target;
        return ResolveLink(link, target, st);
    }
    return 0;
}

int ToolFiles::WriteUnnamed(const QByteArray& folder, const QByteArray& content,
                            const FileStamp& stamp, NewContent kind, NewFile& file) {
    if (const int created = file.CreateTemporary(folder, 0600); created != 0) {
        return created;
    }
    if (kind == NewContent::Replacement && file.Path().isEmpty()) {
        // It will wait at a hidden name for its exchange: marked as ours
        // while we may still write its attributes (its mode may forbid it).
        file.MarkHidden(folder);
    }
    // A replacement keeps the owner where we may set it (only root may give
    // a file away); both keep the permissions: a read-only file stays so.
    // The program never changes its own user or group: asked once.
    static const uid_t user = ::geteuid();
    static const gid_t group = ::getegid();
    if (kind == NewContent::Replacement && (stamp.uid != user || stamp.gid != group)) {
        [[maybe_unused]] const int chowned = ::fchown(file.Fd(), stamp.uid, stamp.gid);
    }
    int err = file.Write(content);
    if (err == 0 && ::fchmod(file.Fd(), stamp.mode) != 0) {
        err = errno;
    }
    const struct timespec times[2] = {stamp.atime, stamp.mtime};
    if (err == 0 && kind == NewContent::BackupCopy && ::futimens(file.Fd(), times) != 0) {
        err = errno;
    }
    if (err != 0) {
        file.Discard();
    }
    return err;
}

std::vector<int> ToolFiles::Flush(const std::vector<int>& fds) {
    return FlushFiles(fds);
}

int ToolFiles::StillAsRead(const QByteArray& target, const FileStamp& read) {
    struct stat st;
    if (!StatDeep(target, st, false)) {
        return errno;
    }
    return SameContent(st, read) && SameTime(st.st_ctim, read.ctime) ? 0 : kErrChanged;
}

int ToolFiles::BackUp(int readFd, NewFile& copy, const QString& backup, const FileStamp& stamp) {
    const QByteArray encoded = EncodeFileName(backup);
    if (copy.IsOpen()) {
        // Linked (or renamed, for a hidden file) without closing it: after
        // ENOENT the caller makes the folders and tries once more.
        const int err = copy.Path().isEmpty() ? LinkFdDeep(copy.Fd(), encoded)
                                              : RenameDeep(copy.Path(), encoded, RENAME_NOREPLACE);
        if (err == 0) {
            copy.Keep();
            copy.Close();
        }
        return err;
    }
    const int err = LinkFdDeep(readFd, encoded);
    if (err == 0 || err == EEXIST) {
        return err;
    }
    struct stat st;
    if (err == ENOENT) {
        if (!StatDeep(FolderOf(encoded), st, true)) {
            return ENOENT;  // the folder is missing
        }
        if (::fstat(readFd, &st) == 0 && st.st_nlink == 0) {
            return kErrChanged;  // the file read is no longer there
        }
    }
    // Another file system, one without hard links, or a system that links
    // no open file: a copy of what was read.
    QByteArray content;
    if (!ReadAllFrom(readFd, content)) {
        return errno;
    }
    return WriteWhole(encoded, content, stamp);
}

int ToolFiles::PutInPlace(NewFile& file, const QByteArray& target, const FileStamp& read,
                          int readFd, const QByteArray& aside, FileId& made) {
    struct stat ours;
    if (::fstat(file.Fd(), &ours) != 0) {
        return errno;
    }
    made = {ours.st_dev, ours.st_ino};
    // An unnamed file cannot take another's place: it gets a hidden name
    // beside the target first (marked as ours before it has it).
    if (file.Path().isEmpty()) {
        if (const int err = file.LinkHidden(FolderOf(target)); err != 0) {
            return err;
        }
    }
    const QByteArray hidden = file.Path();
    file.Keep();  // its names are looked after here; it stays open till the end
    // The file as read comes out at the hidden name. Where another name (its
    // backup's link) keeps its content, it is marked for that name too, so
    // that a kill before the name is removed leaves nothing the sweep cannot
    // take; a file whose only name this is stays unmarked.
    struct stat readNow;
    const bool readMarked = readFd >= 0 && ::fstat(readFd, &readNow) == 0 && readNow.st_nlink > 1 &&
                            HiddenLeftovers::Mark(readFd, hidden) == 0;
    int err = Exchange(hidden, target);
    if (err == 0) {
        struct stat out;
        if (StatDeep(hidden, out, false) && !SameContent(out, read)) {
            err = GiveBack(hidden, target, ours, out, aside);
        } else {
            UnlinkDeep(hidden);  // the file as read; its backup keeps it
            file.DropMark();
        }
    } else if (err == EINVAL || err == ENOSYS) {
        // No exchange on this file system: a look just before the rename.
        struct stat now;
        if (!StatDeep(target, now, false)) {
            err = errno;
        } else {
            err = SameContent(now, read) ? RenameDeep(hidden, target, 0) : kErrChanged;
        }
        if (err == 0) {
            file.DropMark();
        } else {
            DropHidden(hidden, ours);
        }
    } else {
        DropHidden(hidden, ours);
    }
    if (readMarked) {
        // Its hidden name is gone: the file as read is the backup now, or
        // back at the file's name, and carries no mark of ours either way.
        HiddenLeftovers::Unmark(readFd);
    }
    file.Close();
    return err;
}

int ToolFiles::GiveBack(const QByteArray& hidden, const QByteArray& target, const struct stat& ours,
                        struct stat out, const QByteArray& aside) {
    // Each exchange puts what the hidden name holds back at the target and
    // takes out what the target holds, which must be what the exchange
    // before put there (ours, first). Anything else is a save that landed
    // at the target between the two exchanges, newer than what it replaced:
    // it goes to the target in its turn, and the older one is expected out.
    FileId expected{ours.st_dev, ours.st_ino};
    for (int round = 0; round < kGiveBackRounds; ++round) {
        const FileId back{out.st_dev, out.st_ino};
        if (Exchange(hidden, target) != 0) {
            // Cannot happen once an exchange worked here; the other
            // program's version must not stay hidden all the same.
            RenameDeep(hidden, target, 0);
            return kErrChanged;
        }
        struct stat now;
        if (!StatDeep(hidden, now, false)) {
            return kErrChanged;
        }
        if (now.st_dev != expected.dev || now.st_ino != expected.ino) {
            expected = back;
            out = now;
            continue;
        }
        if (now.st_dev == ours.st_dev && now.st_ino == ours.st_ino) {
            UnlinkDeep(hidden);  // ours, which no one sees any more
            return kErrChanged;
        }
        // An earlier save of the other program, which its newest replaced
        // while ours stood there: kept under the file's backup name (where
        // the link to the file as read stood), never hidden nor removed.
        if (aside.isEmpty() || MoveAside(hidden, aside) != 0) {
            return kErrChanged;  // stays at the hidden name, unmarked: no sweep takes it
        }
        struct stat left;
        if (StatDeep(hidden, left, false) && left.st_dev == now.st_dev &&
            left.st_ino == now.st_ino) {
            UnlinkDeep(hidden);  // it was the backup's own file: its backup name holds it
        }
        return kErrChangedSetAside;
    }
    return kErrChanged;
}

int ToolFiles::Exchange(const QByteArray& a, const QByteArray& b) {
    return RenameDeep(a, b, RENAME_EXCHANGE);
}

void ToolFiles::Remove(const QString& path) {
    UnlinkDeep(EncodeFileName(path));
}

bool ToolFiles::WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp,
                         int& err) {
    err = WriteWhole(EncodeFileName(path), content, stamp);
    return err == 0;
}

bool ToolFiles::Link(const QString& from, const QString& to, int& err) {
    err = LinkDeep(EncodeFileName(from), EncodeFileName(to));
    return err == 0;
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
