#pragma once
// The music service's one pseudo-random source for the process (shuffles and the helpers' random numbers).
// Seedable, so tests and reproductions get the same sequence; thread-safe.

#include <cstdint>

namespace Parvel::database {

inline constexpr std::uint32_t kMusicRandomMax = 0x7FFF;

// The next number, 0 to kMusicRandomMax.
std::uint32_t MusicRandom();
// Restarts the sequence from the seed.
void SeedMusicRandom(std::uint32_t seed);

}  // namespace Parvel::database
