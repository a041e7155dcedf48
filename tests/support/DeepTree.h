#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <climits>

namespace tandemo::test {

// Makes `levels` nested folders of 200-character names below `base` (25
// levels make a path of about 5,000 bytes, deeper than PATH_MAX) by
// descriptors, and returns the deepest folder's path; empty on failure.
inline QByteArray MakeDeepFolder(const QString& base, int levels = 25) {
    const QByteArray component(200, 'd');
    QByteArray path = base.toUtf8();
    int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        if (::mkdirat(fd, component.constData(), 0755) != 0 && errno != EEXIST) {
            ::close(fd);
            return {};
        }
        const int next = ::openat(fd, component.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += '/' + component;
    }
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return path;
}

// An open descriptor of `folder`, walked into by descriptors (the whole path
// may be too long for open(2)); -1 on failure.
inline int OpenFolderByParts(const QByteArray& folder) {
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : folder.split('/')) {
        if (part.isEmpty() || fd < 0) {
            continue;
        }
        const int next = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

// Writes `bytes` into the file `name` of the deep folder `folder`.
inline bool WriteDeepFile(const QByteArray& folder, const QByteArray& name,
                          const QByteArray& bytes) {
    const int fd = OpenFolderByParts(folder);
    if (fd < 0) {
        return false;
    }
    const int file = ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(fd);
    if (file < 0) {
        return false;
    }
    const bool ok = ::write(file, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(file) == 0 && ok;
}

// The content of the file `name` of the deep folder `folder`;
// "<unreadable>" when it cannot be opened.
inline QByteArray ReadDeepFile(const QByteArray& folder, const QByteArray& name) {
    const int fd = OpenFolderByParts(folder);
    const int file = fd < 0 ? -1 : ::openat(fd, name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    }
    if (file < 0) {
        return QByteArrayLiteral("<unreadable>");
    }
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, n);
    }
    ::close(file);
    return bytes;
}

// Removes a tree that may be deeper than PATH_MAX (QTemporaryDir removes by
// paths, which stop there; rm walks by descriptors).
inline bool RemoveTree(const QString& path) {
    return QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path}) == 0;
}

}  // namespace tandemo::test
