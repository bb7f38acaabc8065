#include "HeapRegime.h"

#include <malloc.h>

namespace pagebell::heap {

void KeepFreedMemory() {
    // 32 MiB is glibc's ceiling for the mmap threshold; every buffer here stays below it.
    constexpr int kLargest = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargest);
    mallopt(M_TRIM_THRESHOLD, kLargest * 4);
}

void ReturnFreedMemory() {
    malloc_trim(0);
}

} // namespace pagebell::heap
