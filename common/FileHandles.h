#pragma once

#include <sys/types.h>
#include <QByteArray>

namespace tandemo {

// Closes the file descriptor it holds when it goes.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser();
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

    int Get() const { return m_fd; }
    // Hands the descriptor over: it is no longer closed here.
    int Release();
    // Closes now; 0, or the errno of the close (a deferred write error shows
    // there).
    int Close();

private:
    int m_fd;
};

// Writes all of `bytes` to the open file `fd`, again after a short write or
// an interrupted call. False with errno set when a write fails.
bool WriteAll(int fd, const QByteArray& bytes);

// The folder part of an encoded path: "/a/b" gives "/a", "/b" gives "/", a
// bare name ".".
QByteArray FolderOf(const QByteArray& path);

// The start of the hidden names of this program's temporary items.
inline constexpr char kHiddenTemporaryPrefix[] = ".tandemo-tmp-";

// A hidden name in `folder` for a temporary item of this program
// (kHiddenTemporaryPrefix and a random part of digits and lower-case
// letters), new with each call: the caller creates the item exclusively and
// asks again when the name is taken. What a killed run leaves under such a
// name goes with the next write into the folder (HiddenLeftovers).
QByteArray HiddenTemporaryName(const QByteArray& folder);

// A file this program creates, never one that stood there before: it is
// removed again unless it is kept, so that a step that fails on the way
// leaves nothing behind. Each step returns 0 or the errno of its failure.
// Paths may be longer than PATH_MAX (DeepPath.h).
class NewFile {
public:
    NewFile() = default;
    ~NewFile();  // Discard, unless kept
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates `path` for writing, with `mode` less the umask. Refuses
    // anything that stands there, a link too, dangling or not (EEXIST).
    int Create(const QByteArray& path, mode_t mode);
    // Creates a file in `folder` for content that gets its name only once it
    // is whole (Publish): an unnamed file (O_TMPFILE), which nothing can see
    // and which leaves nothing behind when the program is killed; a hidden
    // file at a new name (CreateHidden) where the file system has no unnamed
    // files. Both first sweep the folder's leftovers (HiddenLeftovers).
    int CreateTemporary(const QByteArray& folder, mode_t mode);
    // Creates a hidden file at a new name in `folder`, which the sweeps of
    // this process leave alone, however old, until it is kept, published or
    // discarded. It carries the program's mark (HiddenLeftovers::Mark).
    int CreateHidden(const QByteArray& folder, mode_t mode);

    // Chooses the hidden name in `folder` that the unnamed file will get
    // (LinkHidden) and marks the file for it now, while this process may
    // still write its attributes (before a mode without write permission is
    // set). 0 or the errno of the mark (ENOTSUP: the file system has no
    // user attributes; the name alone then tells).
    int MarkHidden(const QByteArray& folder);
    // Gives the unnamed file its hidden name in `folder` (the one MarkHidden
    // chose, marking it first if it did not), a new one when that name is
    // taken. It is then a named file (Path) that Discard removes.
    int LinkHidden(const QByteArray& folder);
    // Takes the mark off the file, now that it no longer stands at a hidden
    // name (it stays where this process may not write the file's
    // attributes: it names a name the file left, which no sweep takes).
    void DropMark();

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // The file's name; empty for an unnamed file, and once kept or removed.
    const QByteArray& Path() const { return m_path; }

    int Write(const QByteArray& bytes);
    // Closes the file. An unnamed file is gone with it: publish it first.
    int Close();
    // Gives the file the name `target` and closes it; the file is kept there.
    // With `replace` it takes the place of what stands at `target` in one
    // step (a rename); without, it fails with EEXIST when anything stands
    // there. On failure nothing of the file is left and `target` is as it was.
    int Publish(const QByteArray& target, bool replace);
    // The file stays where it is (it is still closed when this goes).
    void Keep();
    // Closes the file and removes it.
    void Discard();

private:
    // A hidden file made here is this process's own while it is named here:
    // no sweep of this process takes it for a leftover (HiddenLeftovers).
    void Unclaim();

    int m_fd = -1;
    QByteArray m_path;    // empty once kept or removed, and for an unnamed file
    QByteArray m_hidden;  // the hidden name the file is marked for, if any
    bool m_claimed = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

}  // namespace tandemo
