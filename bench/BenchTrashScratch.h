#pragma once

// The scratch folder of a benchmark that trashes: HOME and XDG_DATA_HOME
// point into it, so that every trash of the run, the program's and the
// references', lies there and never in the user's.

#include <QString>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "BenchProcess.h"
#include "common/Clock.h"
#include "fileops/Trash.h"
#include "fileops/TrashBatch.h"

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

// Sends `items` to the trash as the program does, in batches; the number of
// items that failed.
inline int TrashInBatches(const IClock& clock, const std::vector<std::string>& items) {
    int failures = 0;
    TrashBatch batch(clock);
    const auto flush = [&] {
        batch.Flush([&failures](const QString&, int error) {
            failures += error == 0 ? 0 : 1;
            return true;
        });
    };
    for (const std::string& item : items) {
        batch.Add(QString::fromStdString(item));
        if (batch.Full()) {
            flush();
        }
    }
    flush();
    return failures;
}

}  // namespace tandemo::bench
