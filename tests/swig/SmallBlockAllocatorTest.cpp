// The script state's allocator: blocks keep their contents across every kind of resize (within a class,
// between classes, between small blocks and the system allocator, both ways), freed blocks are reused, and
// nothing overlaps while many blocks of all sizes are live.

#include "tarnwell/lua/SmallBlockAllocator.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using tarnwell::lua::SmallBlockAllocator;
constexpr std::size_t kSmall = SmallBlockAllocator::kLargestSmallBlock;

void Fill(void* block, std::size_t size, std::uint8_t seed) {
    auto* bytes = static_cast<std::uint8_t*>(block);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
}

bool Holds(const void* block, std::size_t size, std::uint8_t seed) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(seed + i * 7)) return false;
    }
    return true;
}

TEST(SmallBlockAllocator, ResizesKeepTheirContents) {
    struct Case {
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {1, 8},                      // within one class
        {8, 9},                      // to the next class
        {200, 24},                   // small, shrinking across classes
        {24, kSmall},                // to the largest small block
        {kSmall, kSmall + 1},        // small to the system allocator
        {kSmall + 1, kSmall},        // and back
        {4000, 16},                  // a large block shrunk to a small one
        {16, 5000},                  // a small block grown to a large one
        {3000, 6000},                // within the system allocator
    };
    SmallBlockAllocator allocator;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        void* block = allocator.Reallocate(nullptr, 0, c.from);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        Fill(block, c.from, 3);
        void* resized = allocator.Reallocate(block, c.from, c.to);
        ASSERT_NE(resized, nullptr);
        EXPECT_TRUE(Holds(resized, std::min(c.from, c.to), 3));
        Fill(resized, c.to, 5);
        EXPECT_EQ(allocator.Reallocate(resized, c.to, 0), nullptr);
    }
}

TEST(SmallBlockAllocator, FreedBlocksAreReusedAndLiveBlocksNeverOverlap) {
    SmallBlockAllocator allocator;
    void* first = allocator.Reallocate(nullptr, 0, 112);
    allocator.Reallocate(first, 112, 0);
    // A block of the same class is the one just freed.
    EXPECT_EQ(allocator.Reallocate(nullptr, 0, 110), first);

    // Thousands of blocks of every small size and some large ones, spread over many chunks, each filled with
    // its own pattern; half of them are freed and made again, then all are checked.
    struct Live {
        void* block;
        std::size_t size;
        std::uint8_t seed;
    };
    std::vector<Live> live;
    for (std::size_t i = 0; i < 6000; ++i) {
        const std::size_t size = i % 7 == 0 ? 300 + i % 500 : 1 + i % kSmall;
        void* block = allocator.Reallocate(nullptr, 0, size);
        ASSERT_NE(block, nullptr);
        Fill(block, size, static_cast<std::uint8_t>(i));
        live.push_back({block, size, static_cast<std::uint8_t>(i)});
    }
    for (std::size_t i = 0; i < live.size(); i += 2) {
        allocator.Reallocate(live[i].block, live[i].size, 0);
        const std::size_t size = 1 + (i * 13) % kSmall;
        live[i] = {allocator.Reallocate(nullptr, 0, size), size, static_cast<std::uint8_t>(i + 1)};
        ASSERT_NE(live[i].block, nullptr);
        Fill(live[i].block, size, live[i].seed);
    }
    for (const Live& entry : live) {
        EXPECT_TRUE(Holds(entry.block, entry.size, entry.seed));
    }
    for (const Live& entry : live) allocator.Reallocate(entry.block, entry.size, 0);
}

TEST(SmallBlockAllocator, ServesAScriptStateThroughItsLife) {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    ASSERT_NE(state, nullptr);
    luaL_openlibs(state.get());
    const char* script = R"(
        local kept = {}
        for round = 1, 50 do
            local t = {}
            for i = 1, 200 do t[i] = { i, tostring(i * round), string.rep("x", i % 300) } end
            kept[round % 5] = t
            collectgarbage("step")
        end
        local total = 0
        for _, t in pairs(kept) do for i = 1, #t do total = total + #t[i][3] end end
        return total
    )";
    ASSERT_EQ(luaL_dostring(state.get(), script), 0) << lua_tostring(state.get(), -1);
    // Each of the five kept rounds holds strings of i % 300 characters for i = 1..200.
    EXPECT_EQ(lua_tointeger(state.get(), -1), 5 * (200 * 201 / 2));
}

}  // namespace
