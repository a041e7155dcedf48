#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <csignal>

#include "common/FileNames.h"

namespace tandemo::test {

// Writes `data` as the whole content of the file named by the exact name
// bytes of `path`, made when missing.
inline bool WriteBytes(const QString& path, const QByteArray& data) {
    const QByteArray name = EncodeFileName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, data.constData(), data.size()) == data.size();
    return ::close(fd) == 0 && ok;
}

// The items of `folder` named as the program's hidden temporary items,
// whatever their kind, in name order.
inline QStringList HiddenTemporaryItems(const QString& folder) {
    return QDir(folder).entryList({".tandemo-tmp-*"},
                                  QDir::Hidden | QDir::AllEntries | QDir::System, QDir::Name);
}

// The whole content of `path`; "<unreadable>" when it cannot be opened.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry of `folder`, hidden ones too (a leftover temporary file shows).
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// While it lives, a write past `bytes` in any file fails (EFBIG) instead of
// raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    struct rlimit m_old {};
    sighandler_t m_oldHandler;
    bool m_ok = false;
};

}  // namespace tandemo::test
