#pragma once

// The trees of files that the listing benchmark lists (see bench_listing.cpp):
// empty files with sparse sizes and spread dates, named "fichier_%08d" or as
// users name them (MixedNames). Deterministic.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSet>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "BenchNames.h"

namespace tandemo::bench {

namespace trees {

inline quint64 NextRandom() {
    static quint64 g_seed = 0x9E3779B97F4A7C15ull;
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

inline bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// One empty file with a sparse size and a modification time spread over six
// years, so that no two rows share their texts by chance.
inline bool MakeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return false;
    }
    const quint64 r = NextRandom();
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1'500'000'000 + static_cast<time_t>(r % 200'000'000);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    const bool ok = ::ftruncate(fd, static_cast<off_t>((r >> 32) % 50'000'000)) == 0 &&
                    ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

// Makes the files and folders of one folder. ASCII names: "fichier_%08d"
// with mixed extensions (half of them .txt, one in ten without a dot). Mixed
// names: drawn from MixedNames, each once in its folder.
class TreeMaker {
public:
    explicit TreeMaker(bool mixed) : m_mixed(mixed) {}

    bool Files(const std::string& folder, int count) {
        m_taken.clear();
        for (int i = 0; i < count; ++i) {
            if (!MakeFile(folder + "/" + FreshName())) {
                return false;
            }
        }
        return true;
    }
    // A sub-folder of `parent` named `ascii` in the ASCII tree, else a fresh
    // mixed name; its path, empty on failure.
    std::string Folder(const std::string& parent, const std::string& ascii) {
        for (;;) {
            const std::string path =
                parent + "/" + (m_mixed ? m_names.Stem().toUtf8().toStdString() : ascii);
            if (::mkdir(path.c_str(), 0755) == 0) {
                return path;
            }
            if (errno != EEXIST || !m_mixed) {
                return {};
            }
        }
    }
    // `count` empty folders with mixed names in `parent` (rows of a folder listing).
    bool EmptyFolders(const std::string& parent, int count) {
        for (int i = 0; i < count; ++i) {
            if (!MakeFolder(parent + "/" + FreshName())) {
                return false;
            }
        }
        return true;
    }

private:
    std::string FreshName() {
        if (!m_mixed) {
            static const char* const kExtensions[] = {".txt", ".jpg", ".txt",    ".pdf", ".TXT",
                                                      ".odt", ".txt", ".tar.gz", ".txt", ""};
            char name[64];
            const int serial = m_serial++;
            std::snprintf(name, sizeof name, "%s%08d%s", serial % 10 == 9 ? "README_" : "fichier_",
                          serial, kExtensions[serial % 10]);
            return name;
        }
        for (;;) {
            const QString name = m_names.Next();
            if (!m_taken.contains(name)) {
                m_taken.insert(name);
                return name.toUtf8().toStdString();
            }
        }
    }

    const bool m_mixed;
    int m_serial = 0;
    MixedNames m_names;
    QSet<QString> m_taken;  // the names of the folder being filled
};

// One kind of tree under `root`: flat20k and flat100k (one folder; the mixed
// ones also hold a few empty sub-folders, listed as rows), tree200k (200,000
// files, 20 in each of 10,000 folders two levels deep) and million
// (1,000,000 files, 1,000 in each of 1,000 folders two levels deep).
inline bool GenerateTree(const std::string& root, bool mixed) {
    TreeMaker make(mixed);
    if (!MakeFolder(root)) {
        return false;
    }
    for (const int size : {20'000, 100'000}) {
        const std::string flat = root + "/flat" + std::to_string(size / 1000) + "k";
        if (!MakeFolder(flat) || !make.Files(flat, size) ||
            (mixed && !make.EmptyFolders(flat, size / 500))) {
            return false;
        }
    }
    const std::string tree = root + "/tree200k";
    if (!MakeFolder(tree)) {
        return false;
    }
    char name[32];
    for (int a = 0; a < 100; ++a) {
        std::snprintf(name, sizeof name, "dossier_%03d", a);
        const std::string top = make.Folder(tree, name);
        if (top.empty() || !make.Files(top, 20)) {
            return false;
        }
        for (int b = 0; b < 99; ++b) {
            std::snprintf(name, sizeof name, "sous_%03d", b);
            const std::string sub = make.Folder(top, name);
            if (sub.empty() || !make.Files(sub, 20)) {
                return false;
            }
        }
    }
    const std::string million = root + "/million";
    if (!MakeFolder(million)) {
        return false;
    }
    for (int a = 0; a < 50; ++a) {
        std::snprintf(name, sizeof name, "d%02d", a);
        const std::string top = make.Folder(million, name);
        for (int b = 0; b < 20 && !top.empty(); ++b) {
            std::snprintf(name, sizeof name, "d%02d%02d", a, b);
            const std::string sub = make.Folder(top, name);
            if (sub.empty() || !make.Files(sub, 1000)) {
                return false;
            }
        }
        if (top.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace trees

// Both kinds of tree, once, in a new folder `root`: a finished generation
// leaves a mark there, and is not made again. Then one folder of a million
// mixed names (mixed/flat1m), with a mark of its own beside the trees' (so
// that trees made before it was added are kept).
inline bool GenerateTrees(const std::string& root) {
    const std::string mark = root + "/.complete";
    struct stat st;
    if (::stat(mark.c_str(), &st) != 0) {
        if (::mkdir(root.c_str(), 0755) != 0) {
            std::fprintf(stderr, "%s: %s (an unfinished tree is made again once removed)\n",
                         root.c_str(), std::strerror(errno));
            return false;
        }
        if (!trees::GenerateTree(root + "/ascii", false) ||
            !trees::GenerateTree(root + "/mixed", true) || !trees::MakeFile(mark)) {
            return false;
        }
    }
    const std::string flatMark = root + "/.complete-flat1m";
    if (::stat(flatMark.c_str(), &st) == 0) {
        return true;
    }
    const std::string flat = root + "/mixed/flat1m";
    if (::mkdir(flat.c_str(), 0755) != 0) {
        std::fprintf(stderr, "%s: %s (an unfinished folder is made again once removed)\n",
                     flat.c_str(), std::strerror(errno));
        return false;
    }
    trees::TreeMaker make(true);
    return make.Files(flat, 1'000'000) && trees::MakeFile(flatMark);
}

}  // namespace tandemo::bench
