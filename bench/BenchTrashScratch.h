#pragma once

// The scratch folder of a benchmark that trashes: HOME and XDG_DATA_HOME
// point into it, so that every trash of the run, the program's and the
// references', lies there and never in the user's.

#include <QString>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "BenchProcess.h"
#include "fileops/Trash.h"

namespace tandemo::bench {

// Makes `folder` (when missing) and points the home trash at `folder`/data/
// Trash; the folder's absolute path. Ends the benchmark when it cannot.
inline std::string TrashScratch(const char* folder) {
    ::mkdir(folder, 0755);
    char* absolute = ::realpath(folder, nullptr);
    if (absolute == nullptr) {
        Fail("cannot use the scratch folder %s", folder);
    }
    const std::string root = absolute;
    ::free(absolute);
    const std::string home = root + "/home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    if (QString::fromStdString(root + "/data/Trash") != HomeTrashFolder()) {
        Fail("the trash is not in the scratch folder");
    }
    return root;
}

}  // namespace tandemo::bench
