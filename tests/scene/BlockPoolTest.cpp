// The pool that holds what scene objects keep apart from themselves: blocks are distinct, aligned and reused,
// chunks go back once empty (one spare kept), and MakePooled's pointer constructs and destroys in place.

#include "ondrel/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using ondrel::BlockPool;

// Blocks of N bytes: each size has a pool of its own (pools live for the process, reachable from BlockPool::For).
template <std::size_t N>
struct Bytes {
    unsigned char bytes[N];
};

template <std::size_t N>
BlockPool& PoolOf() {
    return BlockPool::For<Bytes<N>>();
}

TEST(BlockPoolTest, BlocksAreDistinctAlignedAndChunksGoBackOnceEmpty) {
    struct Case {
        std::size_t size;
        BlockPool* pool;
        bool severalChunks;  // whether 100 blocks take more than one chunk
    };
    for (const auto& [size, poolOfSize, severalChunks] :
         {Case{1, &PoolOf<1>(), false}, Case{24, &PoolOf<24>(), false}, Case{4000, &PoolOf<4000>(), true},
          Case{70000, &PoolOf<70000>(), true}}) {
        BlockPool& pool = *poolOfSize;
        std::vector<void*> blocks;
        std::set<std::uintptr_t> starts;
        for (int i = 0; i < 100; ++i) {
            void* block = pool.Acquire();
            const auto start = reinterpret_cast<std::uintptr_t>(block);
            EXPECT_EQ(start % alignof(std::max_align_t), 0U) << size;
            // Writing the whole block must not reach another one.
            std::fill_n(static_cast<std::uint8_t*>(block), size, std::uint8_t{0xA5});
            starts.insert(start);
            blocks.push_back(block);
        }
        EXPECT_EQ(starts.size(), 100U) << size;
        for (auto a = starts.begin(), b = std::next(a); b != starts.end(); ++a, ++b) {
            if (*b - *a < size) {
                ADD_FAILURE() << "blocks of " << size << " bytes overlap";
            }
        }
        EXPECT_EQ(pool.BlocksInUse(), 100U);
        EXPECT_EQ(pool.ChunkCount() > 1, severalChunks) << size;

        for (void* block : blocks) {
            BlockPool::Release(block);
        }
        EXPECT_EQ(pool.BlocksInUse(), 0U);
        EXPECT_EQ(pool.ChunkCount(), 1U) << size;

        // The spare chunk serves again, and a block released is the next one handed out.
        void* again = pool.Acquire();
        EXPECT_EQ(pool.ChunkCount(), 1U);
        BlockPool::Release(again);
        EXPECT_EQ(pool.Acquire(), again);
        BlockPool::Release(again);
    }
}

TEST(BlockPoolTest, ReleasingIntoAFullChunkMakesItServeAgain) {
    BlockPool& pool = PoolOf<30000>();
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(pool.Acquire());
    }
    const std::size_t chunks = pool.ChunkCount();
    // A block from the first (full) chunk is handed out again before any new chunk is made.
    BlockPool::Release(blocks.front());
    EXPECT_EQ(pool.Acquire(), blocks.front());
    EXPECT_EQ(pool.ChunkCount(), chunks);
    for (void* block : blocks) {
        BlockPool::Release(block);
    }
    EXPECT_EQ(pool.ChunkCount(), 1U);
    BlockPool::Release(nullptr);
}

struct Counted {
    static int alive;
    explicit Counted(int v) : value(v) {
        if (v < 0) {
            throw std::invalid_argument("negative");
        }
        ++alive;
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --alive; }
    int value;
};
int Counted::alive = 0;

TEST(BlockPoolTest, PooledPointersConstructAndDestroyInTheirBlocks) {
    BlockPool& pool = BlockPool::For<Counted>();
    const std::size_t before = pool.BlocksInUse();
    {
        ondrel::PooledPtr<Counted> first = ondrel::MakePooled<Counted>(1);
        ondrel::PooledPtr<Counted> second = ondrel::MakePooled<Counted>(2);
        EXPECT_EQ(first->value, 1);
        EXPECT_EQ(second->value, 2);
        EXPECT_EQ(Counted::alive, 2);
        EXPECT_EQ(pool.BlocksInUse(), before + 2);
        first.reset();
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(pool.BlocksInUse(), before + 1);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(pool.BlocksInUse(), before);
    // A constructor that throws gives its block back.
    EXPECT_THROW(ondrel::MakePooled<Counted>(-1), std::invalid_argument);
    EXPECT_EQ(pool.BlocksInUse(), before);
}

}  // namespace
