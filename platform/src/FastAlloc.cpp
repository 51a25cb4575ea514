#include "platform/FastAlloc.h"

#include <cstdlib>
#include <malloc.h>

namespace {

// Freed memory stays in the heap until the shell compacts it (fast_compact), as with the device's allocator.
// Left to itself the C library trims the top of the heap on every free over a threshold that moves with what
// the process freed before, and maps larger blocks afresh each time: a renderer that takes and frees a few
// hundred kilobytes per frame then pays new page faults every frame, ten times over in a process that has
// never freed a large block. The two fixed thresholds are the ones a process converges to once it has.
constexpr int kMapThreshold = 32 << 20;
constexpr int kTrimThreshold = 2 * kMapThreshold;

[[maybe_unused]] const bool g_heapKept = [] {
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    return true;
}();

}  // namespace

extern "C" {

void* fast_malloc(std::size_t size) { return std::malloc(size); }

void* fast_realloc(void* block, std::size_t size) { return std::realloc(block, size); }

void fast_free(void* block) { std::free(block); }

void fast_compact() { malloc_trim(0); }

}
