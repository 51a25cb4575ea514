#pragma once
// The one general allocator of the system. The script runtime allocates through it and so does
// every record that may be created on one side of a library boundary and released on the other.

#include <cstddef>

extern "C" {
void* fast_malloc(std::size_t size);
void* fast_realloc(void* block, std::size_t size);
void fast_free(void* block);
// Returns unused heap memory to the operating system; freeing alone keeps it in the heap (up to 64 MiB at its
// top) for the next allocations.
void fast_compact();
}
