#pragma once
// Allocation-failure injection for this test program: every operator new and every allocation through the
// system allocator (fast_malloc, and fast_realloc when it grows a block) on the arming thread is counted, and
// the n-th one fails (operator new throws std::bad_alloc, the system allocator answers null). Shrinking never
// fails: the script runtime relies on that.

#include <cstdint>

namespace movieload {

// Makes the n-th allocation from now on this thread fail (n from 1); the failure happens once.
void FailNthAllocation(std::uint64_t n);
// Stops counting on this thread.
void StopFailing();
// Whether the armed failure has happened on this thread.
bool AllocationFailed();

}  // namespace movieload
