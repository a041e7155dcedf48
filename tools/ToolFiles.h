#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <compare>
#include <ctime>

namespace tandemo {

// Error codes of our own beside errno values, for ErrorDescription.
enum ToolError : int {
    kErrNotRegularFile = -1,  // a fifo, socket, device or dangling link: never opened
    kErrTooLarge = -2,        // longer than a 32-bit signed count
    kErrOutsideBase = -3,     // the file does not lie below the base folder
    kErrInvalidBase = -4,     // the base folder is empty or not an absolute path
    kErrChanged = -5,         // the file changed on disk after it was read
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

// The file operations of the find and the replace, over the paths' exact
// bytes and at any depth (paths longer than PATH_MAX are walked by the
// descriptor-relative calls of DeepPath.h). One real implementation; tests
// derive from it to make a step fail.
class ToolFiles {
public:
    virtual ~ToolFiles() = default;

    // The whole content of a regular file (a link to one is followed). Any
    // other kind of item is refused before it is opened, so a fifo never
    // blocks and a device never acts; a file longer than a 32-bit signed
    // count is refused too. On failure `err` holds the reason.
    virtual bool Read(const QString& path, QByteArray& content, FileStamp& stamp, int& err);

    // The file that `path` leads to (links followed); false when there is none.
    bool Identify(const QString& path, FileId& id);

    // Saves the file `original`, read as `content` with `stamp`, as the new
    // item `backup`; never replaces anything that stands there (EEXIST). A
    // file with a single name that is still as it was read becomes a hard
    // link: nothing to copy, and its content is on disk already. Then
    // `linked` is set and `stamp` takes the new change time that the link
    // gives the file, so that Rewrite does not take it for a change. Other
    // files, and where no hard link can be made (another file system), get
    // a copy written with WriteNew. ENOENT when the backup's folder is missing.
    virtual bool BackUp(const QString& original, const QString& backup, const QByteArray& content,
                        FileStamp& stamp, bool& linked, int& err);

    // Makes a new file `path` holding `content`, with the mode and times of
    // `stamp`: written into an unnamed file of the folder, flushed to disk,
    // then given its name. Never replaces anything that stands there
    // (EEXIST); on failure, or when the program is killed, nothing is left.
    bool WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp, int& err);

    // Turns the linked backup `backup` into a copy of its own holding
    // `content` (for a file that was not rewritten after all, whose backup
    // would otherwise follow the changes made to it); removes the backup
    // when no copy can be made.
    void Unshare(const QString& backup, const QByteArray& content, const FileStamp& stamp);

    // A second name `to` for the item `from` (a hard link). EEXIST when
    // something stands at `to`.
    bool Link(const QString& from, const QString& to, int& err);

    // Replaces the content of `path` in one step: the new content goes into
    // an unnamed file of the same folder, flushed to disk, which takes the
    // file's place once complete, with the file's mode (and owner, where we
    // may set it). A link is written through: the file it leads to gets the
    // content and the link stays. `read` is the stamp that Read gave: a file
    // that changed since (another program wrote it meanwhile) is left with
    // that change (kErrChanged). `written` is the file that now has the
    // name. On failure the file is as it was.
    virtual bool Rewrite(const QString& path, const QByteArray& content, const FileStamp& read,
                         FileId& written, int& err);

    // Whether anything (file, folder, link, even dangling) has that name.
    // `err` is set when the answer cannot be known (0 otherwise).
    virtual bool Exists(const QString& path, int& err);

    // Makes one folder; false with `err` (EEXIST when something stands there).
    virtual bool MakeFolder(const QString& path, int& err);
};

}  // namespace tandemo
