#pragma once
// The most heap bytes a test program holds at once. Every allocation of every thread counts: operator new, the C
// allocator, and what libraries (FreeImage, libpng, zlib) take through it. Under a sanitizer the count comes from
// its allocator's hooks; in a plain build PeakAllocation.cpp takes the place of the C allocator's entry points
// and hands each call on to the C library's own allocator. Either way the program's allocation functions are
// involved, so it stays out of the kit library: an area adds it to its own sources.

#include <cstdint>

namespace testkit {

// Starts a measure: from now on the highest count is kept, starting from what is allocated now.
void StartPeakMeasure();
// The most bytes allocated at once since StartPeakMeasure, over what was allocated when it was called.
std::uint64_t PeakSinceStart();

}  // namespace testkit
