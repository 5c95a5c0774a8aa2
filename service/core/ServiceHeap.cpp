#include "service/core/ServiceHeap.h"

#include <malloc.h>

void TuneServiceHeap()
{
    // Setting either threshold stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

void TrimServiceHeap()
{
    malloc_trim(0);
}
