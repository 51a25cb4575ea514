// The endings of process-wide objects: newest first, each once, those registered meanwhile too; a holder makes
// its object again after it ended, and a holder gone before the endings leaves its ending nothing to do.

#include "tarnwell/ProcessWide.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

namespace process_wide = tarnwell::process_wide;

// Appends its name to the record when it is destroyed.
struct Recorded {
    Recorded(std::string* record, char name) : record(record), name(name) {}
    ~Recorded() { record->push_back(name); }
    std::string* record;
    char name;
};

TEST(ProcessWideTest, EndingsRunNewestFirstEachOnceWithThoseAddedMeanwhile) {
    std::string ended;
    process_wide::AddEnding([&] { ended += 'a'; });
    process_wide::AddEnding([&] {
        ended += 'b';
        process_wide::AddEnding([&] { ended += 'c'; });
    });
    process_wide::EndAll();
    EXPECT_EQ(ended, "bca");
    process_wide::EndAll();
    EXPECT_EQ(ended, "bca") << "an ending runs once";
}

TEST(ProcessWideTest, AHolderEndsItsObjectAndMakesItAgainWhenUsed) {
    std::string destroyed;
    int made = 0;
    process_wide::Holder<std::unique_ptr<Recorded>> holder;
    const auto make = [&] {
        ++made;
        return std::make_unique<Recorded>(&destroyed, static_cast<char>('0' + made));
    };
    Recorded* first = holder.Get(make).get();
    EXPECT_EQ(holder.Get(make).get(), first);
    EXPECT_EQ(made, 1);
    process_wide::EndAll();
    EXPECT_EQ(destroyed, "1");
    EXPECT_EQ(holder.Get(make)->name, '2');
    process_wide::EndAll();
    EXPECT_EQ(destroyed, "12");
}

TEST(ProcessWideTest, AHolderGoneBeforeTheEndingsLeavesItsEndingNothing) {
    std::string destroyed;
    {
        process_wide::Holder<std::shared_ptr<Recorded>> holder;
        holder.Get([&] { return std::make_shared<Recorded>(&destroyed, 'x'); });
    }
    EXPECT_EQ(destroyed, "x");
    process_wide::EndAll();
    EXPECT_EQ(destroyed, "x");
}

}  // namespace
