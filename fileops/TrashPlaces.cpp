#include "fileops/TrashPlaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/Clock.h"
#include "common/DeepPath.h"
#include "common/FileNames.h"
#include "fileops/Trash.h"

namespace tandemo {

namespace {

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

}  // namespace

TrashPlaces::Place TrashPlaces::Find(const QByteArray& folder) {
    Place place;
    struct stat st;
    if (!StatDeep(folder, st, true)) {
        place.error = errno;
        return place;
    }
    const dev_t device = st.st_dev;
    // The item's place with its folder resolved, as the info file records it.
    QByteArray realFolder;
    if ((place.error = RealPathDeep(folder, realFolder)) != 0) {
        return place;
    }
    const QByteArray resolved = realFolder == "/" ? QByteArray() : realFolder;
    const QByteArray home = EncodeFileName(HomeTrashFolder());
    if (!m_homeKnown) {
        dev_t homeDevice = 0;
        m_homeFound = DeviceOfNearest(home, homeDevice);
        m_homeDevice = homeDevice;
        m_homeKnown = true;
    }
    if (m_homeFound && m_homeDevice == device) {
        place.error = MakeFolders(home);
        place.home = true;
        place.trash = home;
        place.recorded = resolved;
        return place;
    }
    const QByteArray top = TopFolder(realFolder, device);
    place.error = TopTrash(top, place.trash);
    // Relative to the top folder: "a/b" for the folder /top/a/b.
    place.recorded = top == "/" ? resolved.mid(1) : resolved.mid(top.size() + 1);
    return place;
}

int TrashPlaces::Locate(const QByteArray& path, const IClock& clock, TrashTarget& target) {
    QByteArray item = path;
    while (item.size() > 1 && item.endsWith('/')) {
        item.chop(1);
    }
    const qsizetype slash = item.lastIndexOf('/');
    target.name = item.mid(slash + 1);
    if (!item.startsWith('/') || target.name.isEmpty() || target.name == "." ||
        target.name == "..") {
        return EINVAL;
    }
    // The item lies on its folder's file system (a mount point, which is
    // not, cannot be moved anyway); the folder is looked at once a batch.
    const QByteArray folder = slash == 0 ? QByteArray("/") : item.left(slash);
    auto known = m_places.constFind(folder);
    if (known == m_places.cend()) {
        known = m_places.insert(folder, Find(folder));
    }
    if (known->error != 0) {
        return known->error;
    }
    target.files = known->trash + "/files";
    target.info = known->trash + "/info";
    auto made = m_made.constFind(known->trash);
    if (made == m_made.cend()) {
        int err = MakeFolders(target.files);
        if (err == 0) {
            err = MakeFolders(target.info);
        }
        made = m_made.insert(known->trash, err);
    }
    if (*made != 0) {
        return *made;
    }
    // An absolute path in the home trash, a path relative to the top folder
    // in a file system's own trash.
    const QByteArray recorded =
        (known->home || !known->recorded.isEmpty() ? known->recorded + '/' : QByteArray()) +
        target.name;
    // The date's text is made again only when the clock has moved on.
    const double now = clock.Seconds();
    if (m_dateText.isEmpty() || now - m_dateTaken >= 0.25 || now < m_dateTaken) {
        m_dateText = clock.Now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
        m_dateTaken = now;
    }
    target.text = "[Trash Info]\nPath=" + recorded.toPercentEncoding("/") +
                  "\nDeletionDate=" + m_dateText + '\n';
    return 0;
}

}  // namespace tandemo
