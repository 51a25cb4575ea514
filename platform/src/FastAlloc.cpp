#include "platform/FastAlloc.h"

#include <cstdlib>
#include <malloc.h>

extern "C" {

void* fast_malloc(std::size_t size) { return std::malloc(size); }

void* fast_realloc(void* block, std::size_t size) { return std::realloc(block, size); }

void fast_free(void* block) { std::free(block); }

void fast_compact() { malloc_trim(0); }

}
