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
#endif
}

} // namespace eng
