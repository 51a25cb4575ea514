#pragma once
// The digit function of digit-by-digit number displays.

#include <cstdint>

namespace Parvel::Services {

class NumberUtilities {
public:
    // The decimal digit of n at a position (1 the units digit; positions below 2 count as 1), taking the sign
    // of n: 1234 at 3 gives 2, -57 at 1 gives -7. 0 beyond the number's digits, however far.
    static std::int64_t GetDigit(std::int64_t n, std::int16_t position);
};

}  // namespace Parvel::Services
