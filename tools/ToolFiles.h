#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <compare>
#include <ctime>
#include <vector>

struct stat;

#include "common/FileHandles.h"

namespace tandemo {

// Error codes of our own beside errno values, for ErrorDescription.
enum ToolError : int {
    kErrNotRegularFile = -1,  // a fifo, socket, device or dangling link: never opened
    kErrTooLarge = -2,        // longer than a 32-bit signed count
    kErrOutsideBase = -3,     // the file does not lie below the base folder
    kErrInvalidBase = -4,     // the base folder is empty or not an absolute path
    kErrChanged = -5,         // the file changed on disk after it was read
    // As kErrChanged, and an earlier version that the other program's newest
    // replaced took the file's backup name (the backup stays).
    kErrChangedSetAside = -6,
};

// The description of a failure as the error list and the messages show it.
QString ErrorDescription(int err);

// Which file a name leads to: its device and inode.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    friend auto operator<=>(const FileId&, const FileId&) = default;
};

// What the backup copy takes over from the original file, and what tells
// whether the file changed after it was read.
struct FileStamp {
    mode_t mode = 0644;
    uid_t uid = 0;
    gid_t gid = 0;
    struct timespec atime {};
    struct timespec mtime {};
    struct timespec ctime {};
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    nlink_t links = 0;  // the file's number of names when it was read
};

// How WriteUnnamed treats a new file: the replacement of a file keeps its
// mode and, where we may set it, its owner; a backup copy keeps its mode and
// times.
enum class NewContent { Replacement, BackupCopy };

// The file operations of the find and the replace, over the paths' exact
// bytes and at any depth (paths longer than PATH_MAX are walked by the
// descriptor-relative calls of DeepPath.h). One real implementation; tests
// derive from it to make a step fail or to act between two steps.
class ToolFiles {
public:
    virtual ~ToolFiles() = default;

    // The whole content of a regular file (a link to one is followed). Any
    // other kind of item is refused before it is opened, so a fifo never
    // blocks and a device never acts; a file longer than a 32-bit signed
    // count is refused too. On failure `err` holds the reason.
    virtual bool Read(const QString& path, QByteArray& content, FileStamp& stamp, int& err);

    // As Read, and the file stays open: `fd` is then the very file that was
    // read (the caller closes it), so that its backup can be a name of it.
    // `looked`: Look has just found `path` to lead to a regular file, and
    // the look before the open is not made again (the open still refuses,
    // without waiting, whatever took the name meanwhile).
    virtual bool ReadOpen(const QString& path, QByteArray& content, FileStamp& stamp, int& fd,
                          int& err, bool looked = false);

    // The file that `path` leads to (links followed); false when there is none.
    bool Identify(const QString& path, FileId& id);
    // As Identify, with one look where `path` is not a link: `regular`
    // tells whether it leads to a regular file, `link` whether it is a link.
    bool Look(const QString& path, FileId& id, bool& regular, bool& link);

    // The name that a rewrite of `path` puts the new content at: `path`
    // itself, or for a link the file it finally leads to. 0 or the errno.
    int RewriteTarget(const QString& path, QByteArray& target);

    // Writes `content` into a new unnamed file of `folder` (NewFile's
    // CreateTemporary), which nothing can see and which is gone if the
    // program is killed (a hidden file where the file system has no unnamed
    // ones); not flushed (Flush does that for a whole batch). 0, or the
    // errno of the failure, and then nothing is left.
    virtual int WriteUnnamed(const QByteArray& folder, const QByteArray& content,
                             const FileStamp& stamp, NewContent kind, NewFile& file);

    // Puts the open files `fds` on disk, contents and inodes, all together
    // (FlushFiles): the flush of a batch. One errno per file, 0 when it is
    // on disk.
    virtual std::vector<int> Flush(const std::vector<int>& fds);

    // 0 when `target` (a link not followed) is still the regular file that
    // Read stamped, unchanged: device, inode, size, modification and change
    // times. kErrChanged, or the errno of the look, otherwise.
    int StillAsRead(const QByteArray& target, const FileStamp& read);

    // Saves the file as read at the new name `backup`: `copy`, when it is
    // open (a copy written by WriteUnnamed), gets that name; otherwise the
    // open file `readFd` itself does (a hard link to the very file that was
    // read), and where the file system makes no hard link, a copy of it,
    // written and flushed. Never replaces anything (EEXIST); ENOENT when the
    // backup's folder is missing (`copy` stays open for another try);
    // kErrChanged when the file read has no name left.
    virtual int BackUp(int readFd, NewFile& copy, const QString& backup, const FileStamp& stamp);

    // Puts the new content `file` in the place of `target`, which Read
    // stamped as `read` (`readFd` is that file, open, after its backup was
    // made; -1 when unknown): the file gets a hidden name beside the target
    // (NewFile::LinkHidden, marked as ours), which Exchange swaps with the
    // target; what came out must be the file that was read, unchanged
    // (device, inode, size and modification time). If it is not, another
    // program put its version there meanwhile: the two are swapped back
    // (GiveBack), the new content is removed and the answer is kErrChanged;
    // when the other program saved twice meanwhile, its newest version ends
    // at the target and the earlier one at `aside` (the file's backup name,
    // replacing the backup: kErrChangedSetAside). Where the file system
    // cannot exchange (EINVAL, ENOSYS), the target is checked, then the new
    // file renamed over it. The hidden name, holding the old file, is then
    // removed. `made` is the new file. 0, or the errno or kErrChanged; on
    // failure the target holds what it held, or another program's newer
    // version, and no version of the other program's is left hidden.
    int PutInPlace(NewFile& file, const QByteArray& target, const FileStamp& read, int readFd,
                   const QByteArray& aside, FileId& made);

    // Swaps the items `a` and `b` in one step (renameat2 RENAME_EXCHANGE).
    virtual int Exchange(const QByteArray& a, const QByteArray& b);

    // Removes the item `path` (a backup that must not stay).
    void Remove(const QString& path);

    // Makes a new file `path` holding `content`, with the mode and times of
    // `stamp`: written into an unnamed file of the folder, flushed to disk,
    // then given its name. Never replaces anything that stands there
    // (EEXIST); on failure, or when the program is killed, nothing is left.
    bool WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp, int& err);

    // A second name `to` for the item `from` (a hard link). EEXIST when
    // something stands at `to`.
    bool Link(const QString& from, const QString& to, int& err);

    // Whether anything (file, folder, link, even dangling) has that name.
    // `err` is set when the answer cannot be known (0 otherwise).
    virtual bool Exists(const QString& path, int& err);

    // Makes one folder; false with `err` (EEXIST when something stands there).
    virtual bool MakeFolder(const QString& path, int& err);

private:
    // Exchanges at most this many times to give another program's versions
    // back (each round meets one more save landing between two exchanges).
    static constexpr int kGiveBackRounds = 16;

    // After an exchange took out `out`, not the file that was read, while
    // `target` holds ours (`ours`): puts the other program's newest version
    // back at `target`, ours removed, an earlier version at `aside`.
    // kErrChanged or kErrChangedSetAside.
    int GiveBack(const QByteArray& hidden, const QByteArray& target, const struct stat& ours,
                 struct stat out, const QByteArray& aside);
};

}  // namespace tandemo
