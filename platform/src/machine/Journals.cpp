/*
 * Holds the one process-wide limit that Journal reads at each append; it starts at the largest
 * size_t, which in effect keeps everything. Relaxed order is enough because no other data is
 * published through it.
 */
#include "platform/Journals.h"

#include <atomic>
#include <limits>

namespace platform::journals {

namespace {

std::atomic<std::size_t>& Limit() {
    static std::atomic<std::size_t> limit{std::numeric_limits<std::size_t>::max()};
    return limit;
}

}  // namespace

// Existing journals shrink only at their next append; 0 empties them then.
void KeepLatest(std::size_t lines) { Limit().store(lines, std::memory_order_relaxed); }
void KeepWhole() { Limit().store(std::numeric_limits<std::size_t>::max(), std::memory_order_relaxed); }
std::size_t Kept() { return Limit().load(std::memory_order_relaxed); }

}  // namespace platform::journals
