#pragma once
// Allocation-failure injection for a test program: every operator new and every allocation through the system
// allocator (fast_malloc, and fast_realloc when it grows a block) on the arming thread is counted, and the n-th
// one fails (operator new throws std::bad_alloc, the nothrow forms and the system allocator answer null).
// Shrinking never fails: the script runtime relies on that. FailingAllocator.cpp replaces the program's
// allocation functions, so it stays out of the kit library: an area adds it to its own sources.

#include <cstdint>

namespace testkit {

// Makes the n-th allocation from now on this thread fail (n from 1); the failure happens once.
void FailNthAllocation(std::uint64_t n);
// Stops counting on this thread.
void StopFailing();
// Whether the armed failure has happened on this thread.
bool AllocationFailed();

}  // namespace testkit
