// The per-state cache of registry references: a reference given to it is either found again by its key or
// handed back exactly once when another key takes its slot, so the caller can release every reference.

#include "tarnwell/lua/ReferenceCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

namespace {

TEST(ReferenceCache, EveryReferenceIsFoundOrHandedBackOnce) {
    tarnwell::lua::ReferenceCache cache;
    std::array<std::uint64_t, 300> keys{};
    EXPECT_EQ(cache.Find(&keys[0]), LUA_NOREF);

    std::map<int, int> handedBack;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(cache.Find(&keys[i]), LUA_NOREF);
        const int evicted = cache.Store(&keys[i], static_cast<int>(i) + 1);
        if (evicted != LUA_NOREF) {
            ++handedBack[evicted];
        }
        EXPECT_EQ(cache.Find(&keys[i]), static_cast<int>(i) + 1);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int reference = static_cast<int>(i) + 1;
        const bool found = cache.Find(&keys[i]) == reference;
        const int times = handedBack.count(reference) != 0 ? handedBack[reference] : 0;
        EXPECT_EQ((found ? 1 : 0) + times, 1) << "reference " << reference;
    }
}

}  // namespace
