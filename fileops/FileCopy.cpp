#include "fileops/FileCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/DeepPath.h"
#include "common/FileAttributes.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/HiddenLeftovers.h"
#include "common/Paths.h"
#include "common/SystemErrors.h"
#include "fileops/FaultHooks.h"

namespace tandemo {

namespace {

constexpr size_t kRangeChunk = 8 * 1024 * 1024;  // per copy_file_range call
constexpr size_t kBufferChunk = 1024 * 1024;     // per read/write in the fallback

CopyResult Fail(CopyStatus status, int error) {
    CopyResult result;
    result.status = status;
    result.error = error;
    return result;
}
CopyResult Errno() {
    return Fail(CopyStatus::Failed, errno);
}

bool SameId(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part and the name part of an encoded path ("/a/b" gives "/a"
// and "b"; "b" gives "." and "b").
void SplitEncoded(const QByteArray& path, QByteArray& folder, QByteArray& name) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? QByteArray("/") : path.left(slash);
        name = path.mid(slash + 1);
    }
}

// The file-mode creation mask of the process, read once (from /proc, which
// leaves the mask alone; else by setting it and back).
mode_t ProcessUmask() {
    static const mode_t mask = [] {
        FILE* status = ::fopen("/proc/self/status", "re");
        if (status != nullptr) {
            char line[256];
            unsigned int value = 0;
            bool found = false;
            while (!found && ::fgets(line, sizeof line, status) != nullptr) {
                found = ::sscanf(line, "Umask: %o", &value) == 1;
            }
            ::fclose(status);
            if (found) {
                return static_cast<mode_t>(value);
            }
        }
        const mode_t current = ::umask(022);
        ::umask(current);
        return current;
    }();
    return mask;
}

// Flushes the folder that a copy has just been put in; 0 or an errno.
int SyncFolder(const QByteArray& folder) {
    if (const int injected = InjectedFault(FaultPoint::FolderSync, DecodeFileName(folder))) {
        return injected;
    }
    FdCloser fd(OpenDeep(folder, O_RDONLY | O_DIRECTORY));
    if (fd.Get() < 0) {
        return errno;
    }
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}

// The end of a copy that has taken its place: its folder is flushed when the
// copy replaced a file or its source is to be deleted. A failed flush fails
// the copy only in the latter case, so that the source stays.
CopyResult Flushed(const QByteArray& folder, bool exists, const CopyOptions& options) {
    if (!options.durable && !exists) {
        return {};
    }
    const int err = SyncFolder(folder);
    return err != 0 && options.durable ? Fail(CopyStatus::Failed, err) : CopyResult{};
}

// Checks an existing destination `dst` (lstat `dstStat`) against the source.
CopyResult CheckDestination(const QString& from, const QString& to, const struct stat& dstStat) {
    if (SameFile(from, to)) {
        return Fail(CopyStatus::SameFile, EEXIST);
    }
    if (S_ISDIR(dstStat.st_mode)) {
        return Fail(CopyStatus::IsFolder, EISDIR);
    }
    if (S_ISREG(dstStat.st_mode) && (dstStat.st_mode & S_IWUSR) == 0) {
        return Fail(CopyStatus::ReadOnly, EACCES);
    }
    return {};
}

SourceStamp StampOf(const struct stat& st) {
    SourceStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtime = st.st_mtim;
    stamp.ctime = st.st_ctim;
    return stamp;
}

CopyResult CopyLink(const QByteArray& source, const struct stat& srcStat, const QByteArray& target,
                    bool exists, const CopyOptions& options) {
    QByteArray link;
    if (const int err = ReadLinkDeep(source, link); err != 0) {
        return Fail(CopyStatus::Failed, err);
    }
    QByteArray folder, name;
    SplitEncoded(target, folder, name);
    HiddenLeftovers::SweepOnce(folder);
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    if (!exists) {
        // Nothing stands there: the link is made under its own name at once
        // (a link is whole when it is made), never where anything came since.
        if (const int err = SymlinkDeep(link, target); err != 0) {
            return Fail(CopyStatus::Failed, err);
        }
        SetTimesDeep(target, times, false);
    } else {
        // A link cannot take an item's place: it is made under a hidden name
        // beside it, which a rename then puts in its place.
        QByteArray temporary;
        for (int attempt = 0;; ++attempt) {
            temporary = HiddenTemporaryName(folder);
            const int err = SymlinkDeep(link, temporary);
            if (err == 0) {
                break;
            }
            if (err != EEXIST || attempt > 100) {
                return Fail(CopyStatus::Failed, err);
            }
        }
        SetTimesDeep(temporary, times, false);
        if (const int err = RenameDeep(temporary, target); err != 0) {
            UnlinkDeep(temporary);
            return Fail(CopyStatus::Failed, err);
        }
    }
    CopyResult result = Flushed(folder, exists, options);
    result.source = StampOf(srcStat);
    return result;
}

// Copies the open `in` into the open `out` up to its end; `size` is the size
// the file said it had (it may hold more by now, or say 0 and hold bytes).
// Returns the bytes copied, or -1 with errno set on a failure
// (ECANCELED on a cancel).
qint64 CopyData(int in, int out, qint64 size, const CopyProgressFn& progress, const int* cancel) {
    static thread_local std::unique_ptr<char[]> buffer;
    bool useRange = true;
    qint64 done = 0;
    for (;;) {
        if (cancel != nullptr && *cancel != 0) {
            errno = ECANCELED;
            return -1;
        }
        ssize_t n;
        if (useRange) {
            n = ::copy_file_range(in, nullptr, out, nullptr, kRangeChunk, 0);
            if (n < 0 && done == 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                 errno == EPERM || errno == ETXTBSY)) {
                useRange = false;
                continue;
            }
            if (n == 0 && done == 0 && size == 0) {
                // A file that says it is empty may still hold bytes that only
                // a read gives (a file of /proc or /sys): ask read(2) too.
                useRange = false;
                continue;
            }
        } else {
            if (!buffer) {
                buffer.reset(new char[kBufferChunk]);
            }
            n = ::read(in, buffer.get(), kBufferChunk);
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(out, buffer.get() + written, n - written);
                if (w < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    return -1;
                }
                written += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += n;
        if (progress) {
            progress(std::max(size, done), done);
        }
    }
    if (done == 0 && progress) {
        progress(size, 0);
    }
    return done;
}

// The last component of an encoded path (after its last "/").
const char* LastName(const QByteArray& path) {
    return path.constData() + path.lastIndexOf('/') + 1;
}

// Names the unnamed file `fd` `name` in the open folder `dir` (by its
// descriptor, else through /proc, as LinkFdDeep does); EEXIST when anything
// stands there. 0 or an errno.
int LinkUnnamedAt(int fd, int dir, const char* name) {
    if (::linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno != ENOENT && errno != EPERM) {
        return errno;
    }
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, dir, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

CopyResult CopyRegular(const QByteArray& source, const struct stat& srcStat,
                       const QByteArray& target, bool exists, const CopyProgressFn& progress,
                       const int* cancel, const CopyOptions& options) {
    // O_NONBLOCK: should a fifo have taken the file's place since the lstat,
    // opening it does not wait for a writer; it is then refused below.
    constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK;
    const bool sourceAt = options.sourceFolder >= 0;
    const bool given = options.sourceFd >= 0;
    FdCloser owned(given ? -1
                   : sourceAt
                       ? ::openat(options.sourceFolder, LastName(source), kReadFlags | O_CLOEXEC)
                       : OpenDeep(source, kReadFlags));
    const int in = given ? options.sourceFd : owned.Get();
    if (in < 0) {
        return Errno();
    }
    // The caller's fstat of the file it opened, else the open file looked at
    // against the caller's lstat, which may be older than the file at the
    // path now.
    struct stat opened = srcStat;
    const auto sameAsNow = [&] {
        struct stat again;
        const bool looked = sourceAt ? ::fstatat(options.sourceFolder, LastName(source), &again,
                                                 AT_SYMLINK_NOFOLLOW) == 0
                                     : StatDeep(source, again, false);
        return looked && SameId(opened, again);
    };
    if (!given && !(::fstat(in, &opened) == 0 && S_ISREG(opened.st_mode) &&
                    (SameId(opened, srcStat) || sameAsNow()))) {
        return Fail(CopyStatus::SpecialFile, EINVAL);
    }
    QByteArray folder, name;
    SplitEncoded(target, folder, name);
    // An unnamed file of the destination folder, given its name only once
    // complete (nothing is left behind even by a crash); a named temporary
    // file where the file system has no unnamed ones. A new file of a
    // destination folder the caller holds open is made and named relative
    // to it; anything else goes by path.
    const mode_t mode = opened.st_mode & 01777;
    const bool modeAsCreated = (mode & ~ProcessUmask()) == mode;
    const mode_t createMode = modeAsCreated ? mode : 0600;
    const bool targetAt = options.targetFolder >= 0 && !exists;
    if (targetAt) {
        HiddenLeftovers::SweepOnce(folder);
    }
    FdCloser unnamed(
        targetAt ? ::openat(options.targetFolder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, createMode)
                 : -1);
    NewFile out;
    if (unnamed.Get() < 0) {
        if (const int err = out.CreateTemporary(folder, createMode); err != 0) {
            return Fail(CopyStatus::Failed, err);
        }
    }
    const int outFd = unnamed.Get() >= 0 ? unnamed.Get() : out.Fd();
    const qint64 bytes = CopyData(in, outFd, opened.st_size, progress, cancel);
    int err = bytes < 0 ? errno : 0;
    if (err == 0) {
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        const bool created = unnamed.Get() >= 0 || out.Path().isEmpty();
        const bool ok = (modeAsCreated && created ? true : ::fchmod(outFd, mode) == 0) &&
                        ::futimens(outFd, times) == 0 &&
                        ((!options.durable && !exists) || ::fsync(outFd) == 0);
        err = ok ? 0 : errno;
    }
    if (err == 0 && unnamed.Get() >= 0) {
        // Never where anything came since the copy began.
        err = LinkUnnamedAt(unnamed.Get(), options.targetFolder, name.constData());
        if (const int closed = unnamed.Close(); err == 0 && closed != 0) {
            ::unlinkat(options.targetFolder, name.constData(), 0);  // ours alone
            err = closed;
        }
    } else if (err == 0) {
        // Replacing the file that stood there, else never one that came.
        err = out.Publish(target, exists);
    }
    if (err != 0) {
        return Fail(err == ECANCELED ? CopyStatus::Cancelled : CopyStatus::Failed, err);
    }
    CopyResult result = Flushed(folder, exists, options);
    result.bytes = bytes;
    result.source = StampOf(opened);
    if (options.durable) {
        // The source is to go: its inode is kept from a later file until then.
        result.source.held = std::make_shared<const FdCloser>(
            given ? ::fcntl(in, F_DUPFD_CLOEXEC, 0) : owned.Release());
    }
    return result;
}

}  // namespace

bool SourceStamp::Matches(const struct stat& st) const {
    return IsSet() && st.st_dev == device && st.st_ino == inode && st.st_size == size &&
           st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec &&
           st.st_ctim.tv_sec == ctime.tv_sec && st.st_ctim.tv_nsec == ctime.tv_nsec;
}

QString CopyResult::Description() const {
    return SystemErrorText(error);
}

CopyResult CopyFileWithProgress(const QString& from, const QString& to,
                                const CopyProgressFn& progress, const int* cancel,
                                const CopyOptions& options) {
    const QByteArray source = EncodeFileName(from);
    const QByteArray target = EncodeFileName(to);
    if (target.isEmpty() || target.endsWith('/')) {
        return Fail(CopyStatus::IsFolder, EISDIR);
    }
    struct stat srcStat;
    if (options.sourceStat != nullptr) {
        srcStat = *options.sourceStat;
    } else if (!StatDeep(source, srcStat, false)) {
        return Errno();
    }
    if (S_ISDIR(srcStat.st_mode)) {
        return Fail(CopyStatus::IsFolder, EISDIR);
    }
    if (!S_ISREG(srcStat.st_mode) && !S_ISLNK(srcStat.st_mode)) {
        return Fail(CopyStatus::SpecialFile, EINVAL);
    }
    // Without `replace` nothing may stand at the destination: the final step
    // never replaces, so an item found there fails the copy at its end.
    struct stat dstStat;
    const bool exists = options.replace && StatDeep(target, dstStat, false);
    if (exists) {
        const CopyResult check = CheckDestination(from, to, dstStat);
        if (!check.ok()) {
            return check;
        }
    }
    if (cancel != nullptr && *cancel != 0) {
        return Fail(CopyStatus::Cancelled, ECANCELED);
    }
    if (S_ISLNK(srcStat.st_mode)) {
        const CopyResult result = CopyLink(source, srcStat, target, exists, options);
        if (result.ok() && progress) {
            progress(0, 0);
        }
        return result;
    }
    return CopyRegular(source, srcStat, target, exists, progress, cancel, options);
}

CopyResult MoveFile(const QString& from, const QString& to, bool replace) {
    if (const int injected = InjectedFault(FaultPoint::MoveRename, from)) {
        return Fail(CopyStatus::Failed, injected);
    }
    const QByteArray target = EncodeFileName(to);
    struct stat dstStat;
    if (replace && StatDeep(target, dstStat, false)) {
        const CopyResult check = CheckDestination(from, to, dstStat);
        if (!check.ok()) {
            return check;
        }
        const QByteArray source = EncodeFileName(from);
        struct stat srcStat;
        if (StatDeep(source, srcStat, false) && S_ISDIR(srcStat.st_mode)) {
            return Fail(CopyStatus::IsFolder, EISDIR);
        }
        const int err = RenameDeep(source, target);
        return err == 0 ? CopyResult{} : Fail(CopyStatus::Failed, err);
    }
    const int err = RenameNoReplace(from, to);
    return err == 0 ? CopyResult{} : Fail(CopyStatus::Failed, err);
}

bool SameFile(const QString& a, const QString& b) {
    const QByteArray pa = EncodeFileName(a);
    const QByteArray pb = EncodeFileName(b);
    struct stat la, lb;
    if (!StatDeep(pa, la, false) || !StatDeep(pb, lb, false)) {
        return false;
    }
    if (SameId(la, lb)) {
        return true;
    }
    const bool aLink = S_ISLNK(la.st_mode);
    const bool bLink = S_ISLNK(lb.st_mode);
    if (aLink && bLink) {
        return false;  // two links: replacing one by the other loses nothing
    }
    struct stat sa = la, sb = lb;
    const bool aResolved = !aLink || StatDeep(pa, sa, true);
    const bool bResolved = !bLink || StatDeep(pb, sb, true);
    return (aResolved && SameId(sa, lb)) || (bResolved && SameId(la, sb)) ||
           (aResolved && bResolved && SameId(sa, sb));
}

bool SameVolume(const QString& source, const QString& destination) {
    struct stat src, dst;
    if (!StatDeep(EncodeFileName(source), src, true)) {
        return false;
    }
    QString folder = destination;
    for (int guard = 0; guard < 4096; ++guard) {
        if (StatDeep(EncodeFileName(folder), dst, true)) {
            return src.st_dev == dst.st_dev;
        }
        const QString parent = ParentFolder(folder);
        if (parent == folder || parent.isEmpty()) {
            return false;
        }
        folder = parent;
    }
    return false;
}

}  // namespace tandemo
