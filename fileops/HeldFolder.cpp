#include "fileops/HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/DeepPath.h"

namespace tandemo {

HeldFolder::~HeldFolder() {
    Release();
}

int HeldFolder::FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return -1;  // a bare name: no folder of its own to hold
    }
    const qsizetype length = slash == 0 ? 1 : slash;  // "/name" lies in "/"
    const QByteArrayView folder(path.constData(), length);
    if (m_fd >= 0 && folder == m_folder) {
        return m_fd;
    }
    Release();
    // O_PATH: only looked up in, never read; any folder the path reaches.
    m_fd = OpenDeep(folder.toByteArray(), O_PATH | O_DIRECTORY);
    if (m_fd >= 0) {
        m_folder = folder.toByteArray();
    }
    return m_fd;
}

void HeldFolder::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_folder.clear();
}

}  // namespace tandemo
