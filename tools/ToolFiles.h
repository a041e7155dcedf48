#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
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
};

// The file operations of the find and the replace, over the paths' exact
// bytes. One real implementation; tests derive from it to make a step fail.
class ToolFiles {
public:
    virtual ~ToolFiles() = default;

    // The whole content of a regular file (a link to one is followed). Any
    // other kind of item is refused before it is opened, so a fifo never
    // blocks and a device never acts; a file longer than a 32-bit signed
    // count is refused too. On failure `err` holds the reason.
    virtual bool Read(const QString& path, QByteArray& content, FileStamp& stamp, int& err);

    // Makes a new file `path` holding `content`, with the mode and times of
    // `stamp`. Never replaces anything that stands there (EEXIST); on failure
    // nothing is left at `path`.
    virtual bool WriteNew(const QString& path, const QByteArray& content, const FileStamp& stamp,
                          int& err);

    // Replaces the content of `path` in one step: the new content goes into a
    // temporary file in the same folder, which takes the file's place by a
    // rename once it is complete, with the file's mode (and owner, where we
    // may set it). A link is written through: the file it leads to gets the
    // content and the link stays. `read` is the stamp that Read gave: a file
    // that changed since (another program wrote it meanwhile) is left with
    // that change (kErrChanged). On failure the file is as it was.
    virtual bool Rewrite(const QString& path, const QByteArray& content, const FileStamp& read,
                         int& err);

    // Whether anything (file, folder, link, even dangling) has that name.
    // `err` is set when the answer cannot be known (0 otherwise).
    virtual bool Exists(const QString& path, int& err);

    // Makes one folder; false with `err` (EEXIST when something stands there).
    virtual bool MakeFolder(const QString& path, int& err);
};

}  // namespace tandemo
