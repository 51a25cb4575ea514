#pragma once
// Named shared memory: file mappings backed by the paging file, and views of them. Two parties that create
// a mapping of the same name share the same bytes, as two programs do on the device; here the parties are
// in one process (the system and a simulated device program). A region lives while a mapping handle or a
// view of it is open. Failures are reported through the calling thread's last error. Thread-safe.

#include "platform/Handles.h"
#include "platform/Types.h"

#include <cstddef>

namespace platform {

constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD SEC_COMMIT = 0x08000000;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

// Creates the named region of maximumSizeLow bytes (zeroed), or opens the existing one of that name (its size
// stays; last error ERROR_ALREADY_EXISTS). Only the paging file backs mappings: file must be
// INVALID_HANDLE_VALUE. Null on failure (a size of 0, a size above 4 GiB, another file).
HANDLE CreateFileMapping(HANDLE file, const void* attributes, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, const char16_t* name);
// The region's bytes from the offset; bytes 0 maps the rest of the region. Null for a handle that is not a
// mapping or a range outside the region.
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
// False (ERROR_INVALID_PARAMETER) for an address that MapViewOfFile did not return.
BOOL UnmapViewOfFile(const void* view);

namespace file_mapping_simulation {

// The nth next CreateFileMapping or MapViewOfFile fails (ERROR_NOT_ENOUGH_MEMORY).
void FailCreate(int nth = 1);
void FailMap(int nth = 1);
// Views mapped and not yet unmapped.
std::size_t OpenViewCount();
// Forgets the failures still queued.
void Reset();

}  // namespace file_mapping_simulation

}  // namespace platform
