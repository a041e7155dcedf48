// libFuzzer target of the shortcut reader: any bytes, read in full, must
// neither crash nor read outside the buffer nor hang.
#include <cstddef>
#include <cstdint>

#include "fileops/ShellLinkReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto link = tandemo::ReadShellLink(data, size);
    if (link) {
        // Touch every string, so that a bad one shows.
        volatile qsizetype total = link->target.size() + link->description.size() +
                                   link->relativePath.size() + link->workingDirectory.size() +
                                   link->arguments.size() + link->iconLocation.size();
        (void)total;
    }
    return 0;
}
