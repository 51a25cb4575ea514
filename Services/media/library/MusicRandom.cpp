/*
 * Draws and reseeds share one engine behind one mutex, so a reseed cannot land in the middle of a
 * draw.
 */
#include "library/MusicRandom.h"

#include <mutex>
#include <random>

namespace Parvel::database {
namespace {

struct Source {
    std::mutex mutex;
    std::minstd_rand engine;
};

Source& TheSource() {
    // Built on first use, so callers that run during static initialisation find it ready.
    static Source source;
    return source;
}

}  // namespace

std::uint32_t MusicRandom() {
    Source& source = TheSource();
    std::lock_guard<std::mutex> lock(source.mutex);
    return std::uniform_int_distribution<std::uint32_t>(0, kMusicRandomMax)(source.engine);
}

void SeedMusicRandom(std::uint32_t seed) {
    Source& source = TheSource();
    std::lock_guard<std::mutex> lock(source.mutex);
    source.engine.seed(seed);
}

}  // namespace Parvel::database
