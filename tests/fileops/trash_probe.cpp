// Trashes the one path given and prints the errno of the result (0 on
// success): run by the trash test inside a mount namespace where the item's
// folder is mounted read-only.
#include <cstdio>

#include "common/Clock.h"
#include "common/FileNames.h"
#include "fileops/Trash.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const tandemo::SystemClock clock;
    std::printf("%d\n", tandemo::TrashItem(tandemo::DecodeFileName(QByteArray(argv[1])), clock));
    return 0;
}
