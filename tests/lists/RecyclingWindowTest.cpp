// With recycling on, a window that slides over a long list reuses its items: after a hundred pages it has made
// no more items than after two.

#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lists_test {
namespace {

using RecyclingWindowTest = GeneratorTest;

TEST_F(RecyclingWindowTest, ASlidingWindowMakesNoMoreItemsAfterAHundredPagesThanAfterTwo) {
    constexpr std::uint32_t kPage = 12;
    Make(Iota(static_cast<int>(kPage * 120)));
    generator->SetRecycleItems(true);

    // One page on, as a layout moves it: realize the new window, virtualise what left it, let frames pass
    // until the clean-up has run.
    auto showPage = [&](std::uint32_t page) {
        const std::uint32_t first = page * kPage;
        generator->RealizeItems(first, kPage);
        if (first > 0) {
            generator->VirtualizeItemsBefore(first - 1);
        }
        generator->VirtualizeItemsFrom(first + kPage);
        for (int frame = 0; frame < 40 && host.Queued() != 0; ++frame) {
            clock.AdvanceMilliseconds(100);
            host.RunFrame();
        }
        ASSERT_TRUE(generator->GetPendingIndices().empty());
        ASSERT_EQ(generator->GetRecords().size(), kPage);
    };

    for (std::uint32_t page = 0; page < 2; ++page) {
        showPage(page);
    }
    const int afterTwo = generator->items.created;
    for (std::uint32_t page = 2; page < 100; ++page) {
        showPage(page);
    }
    EXPECT_EQ(generator->items.created, afterTwo);
    EXPECT_EQ(generator->items.live, static_cast<int>(2 * kPage));
}

}  // namespace
}  // namespace lists_test
