#include "common/MemoryTuning.h"

#include <malloc.h>

namespace tandemo {

void KeepLargeBlocksMapped() {
    // A fixed threshold also turns off the allocator's own adjustment of it.
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
}

}  // namespace tandemo
