#include "NumberUtilities.h"

#include <limits>

namespace Parvel::Services {

std::int64_t NumberUtilities::GetDigit(std::int64_t n, std::int16_t position) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::int64_t divisor = 1;
    for (int step = 1; step < position; ++step) {
        if (divisor > kLargest / 10) {
            return 0;  // 10^(position-1) exceeds every 64-bit number: no digit there
        }
        divisor *= 10;
    }
    // When ten times the divisor does not fit, every 64-bit number is already below it.
    const std::int64_t remainder = divisor > kLargest / 10 ? n : n % (divisor * 10);
    return remainder / divisor;
}

}  // namespace Parvel::Services
