#include "kit/PeakAllocation.h"

#include <atomic>
#include <cstddef>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PARVEL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARVEL_SANITIZER_ALLOCATOR 1
#endif

#ifdef PARVEL_SANITIZER_ALLOCATOR
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace testkit {
namespace {

// Plain atomics: they need no construction, so allocating functions may use them at any time.
std::atomic<std::int64_t> g_allocated{0};
std::atomic<std::int64_t> g_peak{0};
std::atomic<std::int64_t> g_base{0};

void Count(std::int64_t bytes) {
    const std::int64_t now = g_allocated.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

#ifdef PARVEL_SANITIZER_ALLOCATOR

void OnMalloc(const volatile void*, std::size_t size) { Count(static_cast<std::int64_t>(size)); }
// Called before the block is released, so its size can still be asked.
void OnFree(const volatile void* block) {
    if (block != nullptr) Count(-static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<void*>(block))));
}

#endif

}  // namespace

void StartPeakMeasure() {
#ifdef PARVEL_SANITIZER_ALLOCATOR
    // Hooked on the first measure: a block allocated before that and freed later lowers the count by its size,
    // which is what the program then holds less.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (!hooked) throw std::runtime_error("the sanitizer has no room for more allocator hooks");
#endif
    const std::int64_t now = g_allocated.load(std::memory_order_relaxed);
    g_base.store(now, std::memory_order_relaxed);
    g_peak.store(now, std::memory_order_relaxed);
}

std::uint64_t PeakSinceStart() {
    const std::int64_t over = g_peak.load(std::memory_order_relaxed) - g_base.load(std::memory_order_relaxed);
    return over > 0 ? static_cast<std::uint64_t>(over) : 0;
}

}  // namespace testkit

#ifndef PARVEL_SANITIZER_ALLOCATOR

// The C library's own allocator, under the names it exports for programs that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

void* Counted(void* block) {
    if (block != nullptr) testkit::Count(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}

void Uncount(void* block) {
    if (block != nullptr) testkit::Count(-static_cast<std::int64_t>(malloc_usable_size(block)));
}

}  // namespace

// These take the place of the C library's entry points for the whole program (the shared libraries included).
extern "C" {

void* malloc(std::size_t size) noexcept { return Counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) noexcept { return Counted(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) noexcept {
    const std::int64_t before = block != nullptr ? static_cast<std::int64_t>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved != nullptr || size == 0) {
        testkit::Count(-before);
        Counted(moved);
    }
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void free(void* block) noexcept {
    Uncount(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

void* pvalloc(std::size_t size) noexcept { return Counted(__libc_pvalloc(size)); }

}

#endif
