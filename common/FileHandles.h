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

// A file this program creates, never one that stood there before: it is
// removed again unless it is kept, so that a step that fails on the way
// leaves nothing behind. Each step returns 0 or the errno of its failure.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();  // Discard, unless kept
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates `path` for writing, with `mode` less the umask. Refuses
    // anything that stands there, a link too, dangling or not (EEXIST).
    int Create(const QByteArray& path, mode_t mode);
    // Creates a hidden file at a new name in `folder`, for content that then
    // takes another file's place (RenameOver).
    int CreateTemporary(const QByteArray& folder, mode_t mode);

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const QByteArray& Path() const { return m_path; }

    int Write(const QByteArray& bytes);
    int Close();
    // Closes the file if it is open and renames it to `target`, which it
    // replaces; the file is kept there.
    int RenameOver(const QByteArray& target);
    // The file stays where it is (it is still closed when this goes).
    void Keep() { m_path.clear(); }
    // Closes the file and removes it.
    void Discard();

private:
    int m_fd = -1;
    QByteArray m_path;  // empty once kept or removed
};

}  // namespace tandemo
