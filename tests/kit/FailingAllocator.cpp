#include "kit/FailingAllocator.h"

#include "platform/FastAlloc.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace testkit {

namespace {

// Plain thread-locals: they need no construction, so allocating functions may use them at any time.
thread_local std::uint64_t t_countdown = 0;  // 0: not armed
thread_local bool t_failed = false;

// Counts one allocation; true when it is the one to fail.
bool FailThisOne() {
    if (t_countdown == 0) {
        return false;
    }
    if (--t_countdown == 0) {
        t_failed = true;
        return true;
    }
    return false;
}

void* NewOrThrow(std::size_t size) {
    void* block = FailThisOne() ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* NewOrNull(std::size_t size) noexcept {
    return FailThisOne() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void FailNthAllocation(std::uint64_t n) {
    t_countdown = n;
    t_failed = false;
}

void StopFailing() { t_countdown = 0; }

bool AllocationFailed() { return t_failed; }

}  // namespace testkit

void* operator new(std::size_t size) { return testkit::NewOrThrow(size); }
void* operator new[](std::size_t size) { return testkit::NewOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return testkit::NewOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return testkit::NewOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

extern "C" {

// These take the place of the system allocator's own definitions for the whole program.
void* fast_malloc(std::size_t size) { return testkit::NewOrNull(size); }

void* fast_realloc(void* block, std::size_t size) {
    const bool grows = block == nullptr || size > malloc_usable_size(block);
    if (grows && testkit::FailThisOne()) {
        return nullptr;
    }
    return std::realloc(block, size);
}

void fast_free(void* block) { std::free(block); }

}
