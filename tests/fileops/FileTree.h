#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/FileNames.h"
#include "support/FileChecks.h"

namespace tandemo::test {

// Small helpers that make and read files by their exact name bytes
// (WriteBytes is in support/FileChecks.h).
inline QByteArray ReadBytes(const QString& path) {
    const QByteArray name = EncodeFileName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray data;
    if (fd < 0) {
        return QByteArray("<missing>");
    }
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

inline bool Exists(const QString& path) {
    struct stat st;
    return ::lstat(EncodeFileName(path).constData(), &st) == 0;
}

inline bool MakeDir(const QString& path) {
    return ::mkdir(EncodeFileName(path).constData(), 0755) == 0;
}

inline bool MakeLink(const QString& target, const QString& link) {
    return ::symlink(EncodeFileName(target).constData(), EncodeFileName(link).constData()) == 0;
}

// The text a symbolic link holds, as written (a relative one stays relative);
// "<not a link>" when `path` is none.
inline QString LinkText(const QString& path) {
    char buffer[4096];
    const ssize_t n = ::readlink(EncodeFileName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QStringLiteral("<not a link>") : DecodeFileName(buffer, static_cast<size_t>(n));
}

}  // namespace tandemo::test

#include <QProcess>
#include <QStringList>

#include "common/DirReader.h"

namespace tandemo::test {

// The names of a folder, exact bytes kept (QDir cannot name every file).
inline QStringList ListNames(const QString& folder) {
    QStringList names;
    DirReader reader(EncodeFileName(folder));
    while (reader.Next()) {
        names << DecodeFileName(reader.Name(), reader.NameLength());
    }
    names.sort();
    return names;
}

// What `cat` reads from `path`: the reference for a file of /proc, whose
// size says 0.
inline QByteArray CatOutput(const QString& path) {
    QProcess cat;
    cat.start(QStringLiteral("cat"), {path});
    if (!cat.waitForFinished(30000)) {
        return "<cat failed>";
    }
    return cat.readAllStandardOutput();
}
// `text` less the lines of /proc/cpuinfo that change from one read to the
// next (a processor's present clock speed), so that two reads compare.
inline QByteArray WithoutChangingLines(const QByteArray& text) {
    QByteArray kept;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("cpu MHz")) {
            kept += line + '\n';
        }
    }
    return kept;
}

}  // namespace tandemo::test
