#include "tools/ReplaceBatch.h"

#include <sys/stat.h>
#include <algorithm>

#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "tools/Backups.h"

namespace tandemo {

struct ReplaceBatch::Pending {
    explicit Pending(int fd) : read(fd) {}

    int row = 0;
    QString path;
    QByteArray target;  // where the new content goes: the file a link leads to
    FileStamp stamp;
    FdCloser read;    // the very file that was read, for its backup's link
    NewFile content;  // the new content, unnamed until it takes its place
    NewFile copy;     // the backup's copy, where the backup cannot be a link
};

ReplaceBatch::ReplaceBatch(ToolFiles& files, const QString& base, const QString& backupFolder)
    : m_files(files), m_base(base), m_backupFolder(backupFolder) {
    FileId folder;
    if (m_files.Identify(backupFolder, folder)) {
        m_backupDevice = folder.dev;
    }
}

ReplaceBatch::~ReplaceBatch() = default;

int ReplaceBatch::Add(int row, const QString& path, int readFd, const FileStamp& stamp,
                      const QByteArray& content, const QByteArray& replaced, bool notALink) {
    auto pending = std::make_unique<Pending>(readFd);
    pending->row = row;
    pending->path = path;
    pending->stamp = stamp;
    if (notALink) {
        // A link put there since is no regular file at the commit's look.
        pending->target = EncodeFileName(path);
    } else if (const int err = m_files.RewriteTarget(path, pending->target); err != 0) {
        return err;
    }
    if (const int err = m_files.WriteUnnamed(FolderOf(pending->target), replaced, stamp,
                                             NewContent::Replacement, pending->content);
        err != 0) {
        return err;
    }
    // Its backup's folder is made now, once for the folder's files, rather
    // than found missing at its first backup.
    if (const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        !m_backupFolders.contains(folder)) {
        int err = 0;
        if (!MakeBackupFolderOf(path, m_base, m_backupFolder, m_files, err)) {
            return err;
        }
        m_backupFolders.insert(folder);
    }
    qint64 bytes = replaced.size();
    // The backup is a hard link only to a file with no other name (a backup
    // sharing its content with a name still in use would change with it),
    // on the backup folder's file system; other files get a copy.
    if (stamp.links != 1 || stamp.dev != m_backupDevice) {
        int err = 0;
        if (!StageBackupCopy(path, m_base, m_backupFolder, content, stamp, m_files, pending->copy,
                             err)) {
            return err;
        }
        bytes += content.size();
    }
    m_bytes += bytes;
    m_pending.push_back(std::move(pending));
    return 0;
}

bool ReplaceBatch::Holds(const FileId& id) const {
    return std::any_of(m_pending.begin(), m_pending.end(), [&id](const auto& pending) {
        return pending->stamp.dev == id.dev && pending->stamp.ino == id.ino;
    });
}

bool ReplaceBatch::Full() const {
    return m_pending.size() >= size_t(kFiles) || m_bytes >= kBytes;
}

void ReplaceBatch::Commit(const std::function<void(const Outcome&)>& done) {
    // The new contents and the backups' copies go to disk together; a file
    // whose flush failed is neither backed up nor replaced.
    std::vector<int> fds;
    std::vector<size_t> owners;  // the pending file of each descriptor
    for (size_t p = 0; p < m_pending.size(); ++p) {
        for (const NewFile* file : {&m_pending[p]->content, &m_pending[p]->copy}) {
            if (file->IsOpen()) {
                fds.push_back(file->Fd());
                owners.push_back(p);
            }
        }
    }
    const std::vector<int> flushed = m_files.Flush(fds);
    std::vector<int> unflushed(m_pending.size(), 0);
    for (size_t k = 0; k < flushed.size() && k < owners.size(); ++k) {
        if (unflushed[owners[k]] == 0) {
            unflushed[owners[k]] = flushed[k];
        }
    }
    for (size_t p = 0; p < m_pending.size(); ++p) {
        const auto& pending = m_pending[p];
        Outcome outcome;
        outcome.row = pending->row;
        outcome.path = pending->path;
        outcome.backup = BackupPath(pending->path, m_base, m_backupFolder);
        int& err = outcome.err;
        err = unflushed[p];
        if (err == 0) {
            err = m_files.StillAsRead(pending->target, pending->stamp);
        }
        if (err == 0) {
            BackUpFichier(pending->path, m_base, m_backupFolder, pending->read.Get(), pending->copy,
                          pending->stamp, m_files, err);
        }
        if (err == 0) {
            err = m_files.PutInPlace(pending->content, pending->target, pending->stamp,
                                     pending->read.Get(), EncodeFileName(outcome.backup),
                                     outcome.made);
            if (err != 0 && err != kErrChangedSetAside) {
                // The file keeps what it holds: no backup may pretend that
                // it was replaced, nor share its inode.
                m_files.Remove(outcome.backup);
            }
        }
        done(outcome);
    }
    m_pending.clear();
    m_bytes = 0;
}

}  // namespace tandemo
