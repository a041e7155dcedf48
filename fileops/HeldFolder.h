#pragma once

#include <QByteArray>

namespace tandemo {

// A folder held open from one file to the next. The walk lists the files of
// a folder together, so the transfer opens each folder once and looks at,
// opens and creates its files relative to it, instead of each system call
// walking the whole path again.
class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The open folder of the encoded path `path` (its text before the last
    // "/"): the one held when it is the same folder, else that folder opened
    // now in its place. -1 when it cannot be opened (the caller then goes by
    // path).
    int FolderOf(const QByteArray& path);
    // Lets the folder go: the next call opens it again by its path (after a
    // pause or a question, another folder may stand there).
    void Release();

private:
    QByteArray m_folder;
    int m_fd = -1;
};

}  // namespace tandemo
