#pragma once

// Checks of what a benchmark's contenders left on disk: a copied or moved
// tree against its original, and a trash against the items sent to it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace tandemo::bench {

// The names in `folder` but "." and "..", sorted; false when it cannot be read.
inline bool FolderNames(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// Whether two files hold the same bytes.
inline bool SameBytes(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    static std::vector<char> ba(1 << 20), bb(1 << 20);  // made once: checks run per file
    while (same) {
        const ssize_t na = ::read(fa, ba.data(), ba.size());
        ssize_t nb = 0;
        while (na > 0 && nb < na) {  // read as much from b as came from a
            const ssize_t n = ::read(fb, bb.data() + nb, size_t(na - nb));
            if (n <= 0) {
                break;
            }
            nb += n;
        }
        if (na < 0 || na != nb || std::memcmp(ba.data(), bb.data(), size_t(na)) != 0) {
            same = false;
        } else if (na == 0) {
            same = ::read(fb, bb.data(), 1) == 0;  // b ends where a ends
            break;
        }
    }
    if (fa >= 0) {
        ::close(fa);
    }
    if (fb >= 0) {
        ::close(fb);
    }
    return same;
}

// Compares the tree `copy` with the tree `original`: the same names in every
// folder, the same kinds, and for every file the same bytes, mode and
// modification time (to the nanosecond). Folder times are not compared.
// The empty text when they agree, else the first difference.
inline std::string CompareTrees(const std::string& original, const std::string& copy) {
    struct stat so, sc;
    if (::lstat(original.c_str(), &so) != 0) {
        return "missing original " + original;
    }
    if (::lstat(copy.c_str(), &sc) != 0) {
        return "missing " + copy;
    }
    if ((so.st_mode & S_IFMT) != (sc.st_mode & S_IFMT)) {
        return "another kind of item: " + copy;
    }
    if (S_ISDIR(so.st_mode)) {
        std::vector<std::string> a, b;
        if (!FolderNames(original, a) || !FolderNames(copy, b)) {
            return "cannot read " + copy;
        }
        if (a != b) {
            return "other names in " + copy + " (" + std::to_string(b.size()) + " instead of " +
                   std::to_string(a.size()) + ")";
        }
        for (const std::string& name : a) {
            std::string wrong = CompareTrees(original + '/' + name, copy + '/' + name);
            if (!wrong.empty()) {
                return wrong;
            }
        }
        return {};
    }
    if (so.st_mode != sc.st_mode) {
        return "another mode: " + copy;
    }
    if (so.st_mtim.tv_sec != sc.st_mtim.tv_sec || so.st_mtim.tv_nsec != sc.st_mtim.tv_nsec) {
        return "another modification time: " + copy;
    }
    if (so.st_size != sc.st_size || (S_ISREG(so.st_mode) && !SameBytes(original, copy))) {
        return "other bytes: " + copy;
    }
    return {};
}

// Whether nothing is at `path` any more.
inline bool Gone(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Checks the trash folder `trash` (holding files/ and info/) after `items`
// (absolute paths) were sent to it: one info file per item, each naming one
// of the items in its Path line and with its item in files/, and every item
// gone from its place. The empty text when so, else what is wrong.
inline std::string CheckTrash(const std::string& trash, const std::vector<std::string>& items) {
    std::vector<std::string> infos, files;
    if (!FolderNames(trash + "/info", infos) || !FolderNames(trash + "/files", files)) {
        return "no trash in " + trash;
    }
    if (infos.size() != items.size() || files.size() != items.size()) {
        return std::to_string(infos.size()) + " info files and " + std::to_string(files.size()) +
               " items in the trash for " + std::to_string(items.size()) + " items sent";
    }
    const std::set<std::string> wanted(items.begin(), items.end());
    std::set<std::string> recorded;
    const std::string suffix = ".trashinfo";
    static std::vector<char> text(64 * 1024);
    for (const std::string& info : infos) {
        if (info.size() <= suffix.size() ||
            info.compare(info.size() - suffix.size(), suffix.size(), suffix) != 0) {
            return "not an info file: " + info;
        }
        const std::string stem = info.substr(0, info.size() - suffix.size());
        if (!std::binary_search(files.begin(), files.end(), stem)) {
            return "no trashed item for " + info;
        }
        const int fd = ::open((trash + "/info/" + info).c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd >= 0 ? ::read(fd, text.data(), text.size()) : -1;
        if (fd >= 0) {
            ::close(fd);
        }
        const QByteArray content(text.data(), n > 0 ? qsizetype(n) : 0);
        const qsizetype at = content.indexOf("\nPath=");
        if (!content.startsWith("[Trash Info]\n") || at < 0 ||
            !content.contains("\nDeletionDate=")) {
            return "malformed info file " + info;
        }
        const qsizetype end = content.indexOf('\n', at + 6);
        const QByteArray path =
            QByteArray::fromPercentEncoding(content.mid(at + 6, end < 0 ? -1 : end - at - 6));
        if (!wanted.count(path.toStdString()) || !recorded.insert(path.toStdString()).second) {
            return "info file " + info + " names " + path.toStdString();
        }
    }
    for (const std::string& item : items) {
        if (!Gone(item)) {
            return "still in its place: " + item;
        }
    }
    return {};
}

}  // namespace tandemo::bench
