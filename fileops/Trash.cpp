#include "fileops/Trash.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/Clock.h"
#include "common/DeepPath.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "fileops/FaultHooks.h"

namespace tandemo {

namespace {

// Past this number the names of one item go random (as other trash tools do),
// so that no item is ever refused for want of a free number.
constexpr int kLastNumber = 99999;
// Random names tried before giving up (each is new: only a failing file
// system makes them all taken).
constexpr int kRandomAttempts = 100;
// Names whose numbering is remembered, at most (the memory starts again
// beyond it).
constexpr qsizetype kRememberedNames = 65536;

// Info-file names tried since the program started (TrashNameAttempts).
quint64 g_attempts = 0;

// Where the numbering of each name stands in each trash: "files folder/name"
// to the next number to try. Only names that met a taken number are
// remembered; a distinct name costs nothing here.
QHash<QByteArray, int>& Numbering() {
    static QHash<QByteArray, int> numbering;
    return numbering;
}

// Makes `path` and its missing parents as private folders (0700); 0 or the
// errno of the failure (ENOTDIR when a file stands in the way).
int MakeFolders(const QByteArray& path) {
    struct stat st;
    if (StatDeep(path, st, true)) {
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0) {
        if (const int err = MakeFolders(path.left(slash)); err != 0) {
            return err;
        }
    }
    const int err = MakeFolderDeep(path, 0700);
    return err == EEXIST ? 0 : err;
}

// A folder of ours to trash into: exists (made when missing), is a real
// folder (not a link) and belongs to us. 0 or the errno of the failure.
int UsableTrashFolder(const QByteArray& path) {
    if (const int err = MakeFolderDeep(path, 0700); err != 0 && err != EEXIST) {
        return err;
    }
    struct stat st;
    if (!StatDeep(path, st, false)) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    return st.st_uid == ::getuid() ? 0 : EACCES;
}

// st_dev of the nearest existing folder at or above `path`.
bool DeviceOfNearest(QByteArray path, dev_t& device) {
    struct stat st;
    for (;;) {
        if (StatDeep(path, st, true)) {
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
        if (!StatDeep(parent, st, true) || st.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

// The trash of the file system whose top folder is `top`, in `trash`:
// $top/.Trash/$uid when $top/.Trash is a real sticky folder, else
// $top/.Trash-$uid. 0 or the errno of the failure to make it (EROFS on a
// read-only file system).
int TopTrash(const QByteArray& top, QByteArray& trash) {
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(static_cast<qulonglong>(::getuid()));
    const QByteArray shared = base + "/.Trash";
    struct stat st;
    if (StatDeep(shared, st, false) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray own = shared + '/' + uid;
        if (UsableTrashFolder(own) == 0) {
            trash = own;
            return 0;
        }
    }
    trash = base + "/.Trash-" + uid;
    return UsableTrashFolder(trash);
}

// The name under which the item goes into files/: its own name, cut to leave
// room for the ".trashinfo" of its info file and a suffix, then with ".2",
// ".3"... before its extension, and past kLastNumber a random suffix.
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
    const QByteArray suffix =
        '.' + (number <= kLastNumber
                   ? QByteArray::number(number)
                   : QByteArray::number(QRandomGenerator::global()->generate64(), 36));
    return dot > 0 ? base.left(dot) + suffix + base.mid(dot) : base + suffix;
}

// Writes the info file `infoPath` (exclusively: EEXIST when it is taken)
// with `text`, on disk before the item moves, then moves `item` to
// `filesPath` without replacing anything there. 0 or an errno; on failure
// the info file is gone again.
int TrashUnder(const QByteArray& item, const QByteArray& infoPath, const QByteArray& filesPath,
               const QByteArray& text, const QString& path) {
    ++g_attempts;
    NewFile infoFile;
    if (const int created = infoFile.Create(infoPath, 0600); created != 0) {
        return created;
    }
    struct stat taken;
    if (StatDeep(filesPath, taken, false)) {
        return EEXIST;  // the info file goes with `infoFile`
    }
    int err = infoFile.Write(text);
    // Flushed before the item moves: a crash never leaves a trashed item
    // without the info file that says where it came from.
    if (err == 0 && ::fsync(infoFile.Fd()) != 0) {
        err = errno;
    }
    if (err == 0) {
        err = infoFile.Close();
    }
    if (err == 0) {
        err = InjectedFault(FaultPoint::TrashRename, path);
    }
    if (err == 0) {
        err = RenameDeep(item, filesPath, RENAME_NOREPLACE);
    }
    if (err == 0) {
        infoFile.Keep();
    }
    return err;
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

int TrashItem(const QString& path, const IClock& clock) {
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
    if (!StatDeep(item, st, false)) {
        return errno;
    }
    // The item's place with its folder resolved, as the info file records it.
    const QByteArray folder = slash == 0 ? QByteArray("/") : item.left(slash);
    QByteArray realFolder;
    if (const int err = RealPathDeep(folder, realFolder); err != 0) {
        return err;
    }
    const QByteArray realItem = (realFolder == "/" ? QByteArray() : realFolder) + '/' + name;

    QByteArray trash;
    QByteArray recorded;  // the Path= value before encoding
    const QByteArray home = EncodeFileName(HomeTrashFolder());
    dev_t homeDevice;
    if (DeviceOfNearest(home, homeDevice) && homeDevice == st.st_dev) {
        if (const int err = MakeFolders(home); err != 0) {
            return err;
        }
        trash = home;
        recorded = realItem;
    } else {
        const QByteArray top = TopFolder(realFolder, st.st_dev);
        if (const int err = TopTrash(top, trash); err != 0) {
            return err;
        }
        recorded = realItem.mid(top == "/" ? 1 : top.size() + 1);
    }
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (const int err = MakeFolders(files); err != 0) {
        return err;
    }
    if (const int err = MakeFolders(info); err != 0) {
        return err;
    }

    const QByteArray text =
        "[Trash Info]\nPath=" + recorded.toPercentEncoding("/") +
        "\nDeletionDate=" + clock.Now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        '\n';
    // The numbering of this name starts where the last item of the same name
    // left it; names taken meanwhile by another program are passed over.
    QHash<QByteArray, int>& numbering = Numbering();
    const QByteArray key = files + '/' + TrashName(name, 1);
    const auto known = numbering.constFind(key);
    int number = known == numbering.cend() ? 1 : *known;
    for (int random = 0; random < kRandomAttempts; number = qMin(number + 1, kLastNumber + 1)) {
        random += number > kLastNumber ? 1 : 0;
        const QByteArray trashName = TrashName(name, number);
        const int err = TrashUnder(item, info + '/' + trashName + ".trashinfo",
                                   files + '/' + trashName, text, path);
        if (err == EEXIST) {
            continue;
        }
        if (err == 0 && (number > 1 || known != numbering.cend())) {
            if (numbering.size() >= kRememberedNames) {
                numbering.clear();
            }
            numbering.insert(key, qMin(number + 1, kLastNumber + 1));
        }
        return err;
    }
    return EEXIST;
}

bool TrashFile(const QString& path, const IClock& clock) {
    return TrashItem(path, clock) == 0;
}

void ResetTrashNumbering() {
    Numbering().clear();
}

quint64 TrashNameAttempts() {
    return g_attempts;
}

}  // namespace tandemo
