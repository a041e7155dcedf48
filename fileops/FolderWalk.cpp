#include "fileops/FolderWalk.h"

#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/DeepPath.h"
#include "common/DirReader.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/Yield.h"
#include "fileops/TransferHost.h"
#include "fileops/TransferProgress.h"

namespace tandemo {

namespace {

// A file found by the walk: its folder relative to the source folder (shared
// by every file of that folder) and its name, kept apart until the end.
struct FoundFile {
    QString folder;
    QString name;
};

// Whether the walk lists an entry: a plain file (read-only ones included) or
// a link, dangling ones included (each is an item of its own, copied, moved
// and trashed as a link); never a fifo, socket or device, nor a link to one.
bool IsListedFile(const EntryInfo& info) {
    if (info.attributes & faSystem) {
        return false;
    }
    return info.isLink || (info.attributes & faDirectory) == 0;
}

}  // namespace

bool Quick_recursive_search(const QString& root, int& count, QStringList& list, int baseLength,
                            const WalkContext& context) {
    count = 0;
    list.clear();
    if (!FolderExists(root)) {
        context.questions.MsgBox(QStringLiteral("Le dossier : \n") + root +
                                     QStringLiteral("\n\n n'existe pas ou n'est pas disponible"),
                                 MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle);
        return false;
    }
    std::deque<QString> queue{AddTrailingBackslash(root)};
    std::unordered_set<FolderId, FolderIdHash> visited;
    std::vector<FoundFile> found;
    bool stopped = false;
    while (!queue.empty() && !stopped) {
        if (context.host.StopRequested()) {
            context.host.ClearStopRequest();
            break;
        }
        while (context.progress.Paused) {
            QThread::msleep(10);
            context.yield.Force();
        }
        const QString folder = queue.front();
        queue.pop_front();
        DirReader reader(EncodeFileName(folder), DirReader::LastLink::Refuse);
        FolderId id;
        if (!reader.IsOpen() || (reader.Identity(id) && !visited.insert(id).second)) {
            continue;  // unreadable, or reached a second time (a bind mount)
        }
        const QString relative = folder.mid(baseLength);
        while (reader.Next()) {
            if (reader.IsRealFolder()) {
                queue.push_back(folder + DecodeFileName(reader.Name(), reader.NameLength()) +
                                QLatin1Char('/'));
                continue;
            }
            context.yield.Yield();
            if (context.host.StopRequested()) {
                stopped = true;
                break;
            }
            if (reader.Name()[0] == '.') {
                continue;
            }
            EntryInfo info;
            if (reader.Stat(info)) {
                if (!IsListedFile(info)) {
                    continue;
                }
                if (!info.isLink) {
                    context.progress.TotalBytes += static_cast<double>(info.size);
                }
            }
            ++count;
            found.push_back({relative, DecodeFileName(reader.Name(), reader.NameLength())});
        }
    }
    context.yield.Force();
    list.reserve(static_cast<qsizetype>(found.size()));
    for (const FoundFile& file : found) {
        list.append(file.folder + file.name);
    }
    context.host.ClearStopRequest();
    return count >= 1;
}

namespace {

// Opens the folder `name` of `parent` without following a link; -1 with
// errno on failure.
int OpenFolder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Opens the folder `path` (of any length) without following a link in its
// last component.
int OpenFolder(const QByteArray& path) {
    return OpenDeep(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
}

// Whether anything but folders lies below the open folder `fd` (which it
// closes): 0 when nothing, 1 when something, or an errno.
int HoldsAnyFile(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    int result = 0;
    while (result == 0) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            result = errno;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
            continue;
        }
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            folder =
                ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (!folder) {
            result = 1;
            break;
        }
        const int sub = OpenFolder(::dirfd(dir), name);
        result = sub < 0 ? errno : HoldsAnyFile(sub);
    }
    ::closedir(dir);
    return result;
}

// Removes the empty folders below the open folder `fd` (which it closes),
// deepest first; 0 or an errno.
int RemoveEmptyFolders(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))) {
            names.emplace_back(name);
        }
    }
    int result = 0;
    for (const QByteArray& name : names) {
        const int sub = OpenFolder(::dirfd(dir), name.constData());
        result = sub < 0 ? errno : RemoveEmptyFolders(sub);
        if (result == 0 && ::unlinkat(::dirfd(dir), name.constData(), AT_REMOVEDIR) != 0) {
            result = errno;
        }
        if (result != 0) {
            break;
        }
    }
    ::closedir(dir);
    return result;
}

// Removes `folder` with its sub-folders when no file lies below it; 0 also
// when it stays because one does; else an errno.
int RemoveWhenEmpty(const QByteArray& folder) {
    const int fd = OpenFolder(folder);
    if (fd < 0) {
        return errno;
    }
    const int holds = HoldsAnyFile(fd);
    if (holds != 0) {
        return holds == 1 ? 0 : holds;
    }
    const int again = OpenFolder(folder);
    if (again < 0) {
        return errno;
    }
    int result = RemoveEmptyFolders(again);
    if (result == 0) {
        result = UnlinkDeep(folder, true);
    }
    // A file that came in meanwhile keeps its folder: not an error.
    return result == ENOTEMPTY || result == EEXIST ? 0 : result;
}

}  // namespace

void supprimerDir(QStringList& list, const QString& base) {
    while (!list.isEmpty()) {
        const int err = RemoveWhenEmpty(EncodeFileName(base + list.first()));
        if (err != 0 && err != EACCES && err != EPERM) {
            return;
        }
        list.removeFirst();
    }
}

}  // namespace tandemo
