#include "engine/device/heap.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void keepFreedHeap() {
#if defined(__GLIBC__)
    constexpr int keptBytes = 16 << 20;
    mallopt(M_TRIM_THRESHOLD, keptBytes);
    mallopt(M_MMAP_THRESHOLD, keptBytes);
    // One arena for every thread: what a worker frees (pictures decoded while the window opens, the embedded
    // service's start) is then kept for the frame loop to reuse, not stranded in that worker's own arena
    // (about 7 MB more resident on the search form).
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace eng
