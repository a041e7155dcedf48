/*
 * Path helpers that work on "/"-separated text: they split off names and extensions, find a path's
 * parent, test whether anything stands at a path, and find the mount point of the volume that
 * holds a path. DriveRootOf builds on EntryExists and ParentFolder, and uses a device-number climb
 * instead of QStorageInfo for paths that hold escaped bytes.
 */
#include "common/Paths.h"
#include "common/DeepPath.h"

#include <sys/stat.h>
#include <QFile>
#include <QStorageInfo>

#include "common/FileNames.h"
#include "common/FreeNames.h"

namespace tandemo {

namespace {

const QLatin1Char kSeparator('/');

}  // namespace

bool EntryExists(const QString& path) {
    struct stat st;
    // lstat: a dangling link still takes its name.
    return StatDeep(EncodeFileName(path), st, false);
}

QString AddTrailingBackslash(const QString& path) {
    if (path.endsWith(kSeparator)) {
        return path;
    }
    return path + kSeparator;
}

// Only the last dot counts: "archive.tar.gz" gives ".gz", and ".bashrc" gives the whole name.
QString GetExtension(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : text.mid(dot);
}

// "archive.tar.gz" gives "archive.tar", and ".bashrc" gives an empty text.
QString RemoveExtension(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// "/a/b.txt" gives {"/a/", "b.txt"}, and "x" gives {"", "x"}.
PathParts SplitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(kSeparator);
    if (slash < 0) {
        return {QString(), path};
    }
    return {path.left(slash + 1), path.mid(slash + 1)};
}

QString UniqueName(const QString& base, const QString& extension) {
    return FreeNames().UniqueName(base, extension);
}

QString ParentFolder(const QString& path) {
    QString trimmed = path;
    // The loop stops at one character, so "/" and "///" both trim to "/", which then has its slash
    // at index 0.
    while (trimmed.size() > 1 && trimmed.endsWith(kSeparator)) {
        trimmed.chop(1);
    }
    const qsizetype slash = trimmed.lastIndexOf(kSeparator);
    if (slash < 0) {
        return path;  // no folder part: the path comes back unchanged
    }
    if (slash == 0) {
        return QString(kSeparator);
    }
    QString parent = trimmed.left(slash);
    // "/a//b" has the parent "/a".
    while (parent.size() > 1 && parent.endsWith(kSeparator)) {
        parent.chop(1);
    }
    return parent;
}

// This walks up from `path` until some entry exists. A bare name that does not exist comes back
// unchanged from ParentFolder, and that ends the walk with an empty result.
QString DriveRootOf(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    QString probe = path;
    while (!EntryExists(probe)) {
        const QString parent = ParentFolder(probe);
        if (parent.isEmpty() || parent == probe) {
            return QString();
        }
        probe = parent;
    }
    if (HasEscapedBytes(probe)) {
        // Qt's storage lookup would re-encode such a path: the mount point is
        // the highest folder above it on the same device.
        struct stat st;
        // This follows links, so the device is that of the item the probe leads to.
        if (!StatDeep(EncodeFileName(probe), st, true)) {
            return QString();
        }
        QString root = probe;
        // The climb continues while the parent is on the same device. The last folder before a
        // device change, or "/" (whose parent is itself), is the mount point.
        for (;;) {
            const QString parent = ParentFolder(root);
            struct stat up;
            if (parent.isEmpty() || parent == root || !StatDeep(EncodeFileName(parent), up, true) ||
                up.st_dev != st.st_dev) {
                return root;
            }
            root = parent;
        }
    }
    const QStorageInfo storage(probe);
    return storage.isValid() ? storage.rootPath() : QString();
}

}  // namespace tandemo
