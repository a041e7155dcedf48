#include "fileops/Trash.h"

#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "fileops/FaultHooks.h"

namespace tandemo {

namespace {

// Makes `path` and its missing parents as private folders (0700).
bool MakeFolders(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !MakeFolders(path.left(slash))) {
        return false;
    }
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// A folder of ours to trash into: exists (made when missing), is a real
// folder (not a link) and belongs to us.
bool UsableTrashFolder(const QByteArray& path) {
    ::mkdir(path.constData(), 0700);
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// st_dev of the nearest existing folder at or above `path`.
bool DeviceOfNearest(QByteArray path, dev_t& device) {
    struct stat st;
    for (;;) {
        if (::stat(path.constData(), &st) == 0) {
            device = st.st_dev;
            return true;
        }
        const qsizetype slash = path.lastIndexOf('/');
        if (slash < 0) {
            return false;
        }
        path = slash == 0 ? QByteArray("/") : path.left(slash);
    }
}

// The top folder of the file system that holds the folder `folder`
// (canonical): its highest ancestor on the same device.
QByteArray TopFolder(const QByteArray& folder, dev_t device) {
    QByteArray top = folder;
    while (top != "/") {
        const qsizetype slash = top.lastIndexOf('/');
        const QByteArray parent = slash <= 0 ? QByteArray("/") : top.left(slash);
        struct stat st;
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

// The trash of the file system whose top folder is `top`: $top/.Trash/$uid
// when $top/.Trash is a real sticky folder, else $top/.Trash-$uid.
QByteArray TopTrash(const QByteArray& top) {
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::getuid()));
    const QByteArray shared = base + "/.Trash";
    struct stat st;
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray own = shared + '/' + uid;
        if (UsableTrashFolder(own)) {
            return own;
        }
    }
    const QByteArray own = base + "/.Trash-" + uid;
    return UsableTrashFolder(own) ? own : QByteArray();
}

// The name under which the item goes into files/: its own name, cut to leave
// room for the ".trashinfo" of its info file and a number, then with ".2",
// ".3"... before its extension.
QByteArray TrashName(const QByteArray& name, int number) {
    QByteArray base = name;
    if (base.size() > 200) {
        qsizetype cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(base.at(cut)) & 0xC0) == 0x80) {
            --cut;  // do not cut a UTF-8 character in two
        }
        base.truncate(cut);
    }
    if (number < 2) {
        return base;
    }
    const qsizetype dot = base.lastIndexOf('.');
    const QByteArray suffix = '.' + QByteArray::number(number);
    return dot > 0 ? base.left(dot) + suffix + base.mid(dot) : base + suffix;
}

}  // namespace

QString HomeTrashFolder() {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.startsWith('/')) {
        return DecodeFileName(dataHome) + QStringLiteral("/Trash");
    }
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid())) {
            home = pw->pw_dir;
        }
    }
    return DecodeFileName(home) + QStringLiteral("/.local/share/Trash");
}

int TrashItem(const QString& path) {
    QByteArray item = EncodeFileName(path);
    while (item.size() > 1 && item.endsWith('/')) {
        item.chop(1);
    }
    const qsizetype slash = item.lastIndexOf('/');
    const QByteArray name = item.mid(slash + 1);
    if (!item.startsWith('/') || name.isEmpty() || name == "." || name == "..") {
        return EINVAL;
    }
    struct stat st;
    if (::lstat(item.constData(), &st) != 0) {
        return errno;
    }
    // The item's place with its folder resolved, as the info file records it.
    const QByteArray folder = slash == 0 ? QByteArray("/") : item.left(slash);
    char* resolved = ::realpath(folder.constData(), nullptr);
    if (resolved == nullptr) {
        return errno;
    }
    const QByteArray realFolder(resolved);
    ::free(resolved);
    const QByteArray realItem = (realFolder == "/" ? QByteArray() : realFolder) + '/' + name;

    QByteArray trash;
    QByteArray recorded;  // the Path= value before encoding
    const QByteArray home = EncodeFileName(HomeTrashFolder());
    dev_t homeDevice;
    if (DeviceOfNearest(home, homeDevice) && homeDevice == st.st_dev) {
        if (!MakeFolders(home)) {
            return errno != 0 ? errno : ENOTDIR;
        }
        trash = home;
        recorded = realItem;
    } else {
        const QByteArray top = TopFolder(realFolder, st.st_dev);
        trash = TopTrash(top);
        if (trash.isEmpty()) {
            return EACCES;
        }
        recorded = realItem.mid(top == "/" ? 1 : top.size() + 1);
    }
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (!MakeFolders(files) || !MakeFolders(info)) {
        return errno != 0 ? errno : ENOTDIR;
    }

    const QByteArray text =
        "[Trash Info]\nPath=" + recorded.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        '\n';
    for (int number = 1; number < 100000; ++number) {
        const QByteArray trashName = TrashName(name, number);
        const QByteArray infoPath = info + '/' + trashName + ".trashinfo";
        NewFile infoFile;
        if (const int created = infoFile.Create(infoPath, 0600); created != 0) {
            if (created == EEXIST) {
                continue;
            }
            return created;
        }
        const QByteArray filesPath = files + '/' + trashName;
        struct stat taken;
        if (::lstat(filesPath.constData(), &taken) == 0) {
            continue;  // the info file goes with `infoFile`
        }
        int err = infoFile.Write(text);
        if (err == 0) {
            err = infoFile.Close();
        }
        if (err == 0) {
            err = InjectedFault(FaultPoint::TrashRename, path);
        }
        if (err == 0 && ::renameat2(AT_FDCWD, item.constData(), AT_FDCWD, filesPath.constData(),
                                    RENAME_NOREPLACE) != 0) {
            err = errno;
            if (err == EINVAL || err == ENOSYS) {
                err = ::lstat(filesPath.constData(), &taken) == 0              ? EEXIST
                      : ::rename(item.constData(), filesPath.constData()) == 0 ? 0
                                                                               : errno;
            }
        }
        if (err != 0) {
            if (err == EEXIST) {
                continue;  // the info file goes with `infoFile`
            }
            return err;
        }
        infoFile.Keep();
        return 0;
    }
    return EEXIST;
}

bool TrashFile(const QString& path) {
    return TrashItem(path) == 0;
}

}  // namespace tandemo
