#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "tools/ToolFiles.h"

namespace tandemo {

// The files of the replace go into place batch by batch, so that the
// flushes to disk of a whole batch are paid together (a flush costs more
// than the work on a small file) and a run killed at any moment leaves each
// file old or new and each backup whole:
// 1. Add: the new content of each file is written into an unnamed file
//    beside it (and, where its backup cannot be a hard link, the backup's
//    copy into one in the backup folder); nothing can see them yet, and
//    nothing is left of them if the program is killed (where the file
//    system has no unnamed files, hidden ones: HiddenTemporaryName).
// 2. Commit: their flushes, issued together (FlushFiles), put them all on
//    disk; then, file by file, the file is checked to be still as it was
//    read, its backup is made (a hard link to the very file that was read,
//    or the copy gets its name), and the new content takes the file's
//    place (ToolFiles::PutInPlace). A file that changed meanwhile is left
//    with its change and gets no backup.
// A batch holds at most kFiles files and about kBytes bytes of new content
// and copies, so that open descriptors and the data of one flush stay flat.
class ReplaceBatch {
public:
    static constexpr int kFiles = 64;
    static constexpr qint64 kBytes = 32 << 20;

    // What became of one file at the commit: `err` 0 when it was replaced
    // (`made` is then its new file, `backup` its backup).
    struct Outcome {
        int row = 0;
        QString path;
        QString backup;
        FileId made;
        int err = 0;
    };

    ReplaceBatch(ToolFiles& files, const QString& base, const QString& backupFolder);
    ~ReplaceBatch();
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    // Adds the file of `row` at `path` (below the base), read as `content`
    // with `stamp` and still open as `readFd` (which the batch now closes),
    // with its new content `replaced`; `notALink` when the caller has just
    // seen that `path` is not a link (the new content then goes to `path`
    // without another look). 0, or the errno of the failure, and then
    // nothing of the file is kept and the file is as it was.
    int Add(int row, const QString& path, int readFd, const FileStamp& stamp,
            const QByteArray& content, const QByteArray& replaced, bool notALink = false);

    // Whether the file read as `id` waits in the batch.
    bool Holds(const FileId& id) const;
    bool Full() const;

    // Flushes the batch to disk, then backs up and puts in place each of its
    // files in the order they were added, telling `done` about each; the
    // batch is then empty. A file whose new content or backup copy could
    // not be flushed fails and stays as it was.
    void Commit(const std::function<void(const Outcome&)>& done);

private:
    struct Pending;

    ToolFiles& m_files;
    QString m_base;
    QString m_backupFolder;
    dev_t m_backupDevice = 0;  // the backup folder's file system, 0 when unknown
    // The folders of the base whose backup folder this run has made: each
    // is made once, before its first file's backup.
    QSet<QString> m_backupFolders;
    std::vector<std::unique_ptr<Pending>> m_pending;
    qint64 m_bytes = 0;
};

}  // namespace tandemo
