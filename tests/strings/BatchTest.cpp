// Strings made in a batch: the same texts and capacities as strings made alone, records carved in a row that
// never overlap, and blocks that live exactly as long as the batch or a string carved from them (the sanitizers
// report a block freed early or never freed).

#include "StringTestSupport.h"

#include "Bstrlib/BStringBatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using Bstrlib::BString;
using Bstrlib::BStringBatch;
using stringtest::Units;
using stringtest::Utf8;

namespace {

BString Alone(const std::string& utf8) { return Bstrlib::__UTF8ToBString(utf8.data(), utf8.size()); }

// Texts that make, between them, several blocks: short and long ASCII, non-ASCII, bytes that are not UTF-8
// (whose record is taken back), and texts too long to be carved.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        texts.push_back("Site number " + n);
        texts.push_back(i % 7 == 0 ? "caf\xC3\xA9 \xF0\x9F\x98\x80 " + n : "http://www.site" + n + ".example/");
        if (i % 50 == 0) texts.push_back("bad \xC3 " + n);
        if (i % 100 == 0) texts.push_back("");
        if (i % 250 == 0) texts.push_back(std::string(5000, static_cast<char>('a' + i % 26)));
        if (i % 250 == 1) texts.push_back(std::string(1500, 'm'));  // carved, but into a larger block than due
    }
    return texts;
}

}  // namespace

TEST(BStringBatch, MakesTheTextsAndCapacitiesOfStringsMadeAlone) {
    const std::vector<std::string> texts = Texts();
    std::vector<BString> made;
    {
        BStringBatch batch;
        for (const std::string& text : texts) made.push_back(batch.FromUTF8(text));
    }
    ASSERT_EQ(made.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const BString alone = Alone(texts[i]);
        EXPECT_EQ(Units(made[i]), Units(alone)) << i;
        EXPECT_EQ(made[i].capacity(), alone.capacity()) << i;
    }
}

TEST(BStringBatch, StringsOutliveTheBatchAndTheirNeighboursInAnyOrder) {
    const std::vector<std::string> texts = Texts();
    std::vector<BString> made;
    std::optional<BStringBatch> batch(std::in_place);
    for (const std::string& text : texts) made.push_back(batch->FromUTF8(text));
    // Every other string goes while the batch still carves; a copy keeps one of the first block's records.
    for (std::size_t i = 0; i < made.size(); i += 2) made[i] = BString();
    const BString kept = made[1];
    batch.reset();
    for (std::size_t i = made.size(); i-- > 1;) made[i] = BString();
    EXPECT_EQ(Utf8(kept), texts[1]);
    EXPECT_EQ(Units(made[0]), u"");
}

TEST(BStringBatch, CarvedStringsChangeLikeOthers) {
    BStringBatch batch;
    BString grown = batch.FromUTF8("carved");
    BString shared = batch.FromUTF8("shared");
    BString copy = shared;
    const BString neighbour = batch.FromUTF8("neighbour");

    grown += u" and grown out of its block";  // moves to a block of its own
    copy.toupper();                            // unshares into a record of its own
    shared.trunc(3);                           // changes the carved record in place

    EXPECT_EQ(Utf8(grown), "carved and grown out of its block");
    EXPECT_EQ(Utf8(copy), "SHARED");
    EXPECT_EQ(Utf8(shared), "sha");
    EXPECT_EQ(Utf8(neighbour), "neighbour");
}

TEST(BStringBatch, StringsReleasedOnOtherThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<BString>> parts(kThreads);
    {
        BStringBatch batch;
        for (int i = 0; i < kThreads * kPerThread; ++i) {
            parts[i % kThreads].push_back(batch.FromUTF8("text " + std::to_string(i)));
        }
    }
    std::vector<std::thread> threads;
    for (std::vector<BString>& part : parts) {
        threads.emplace_back([&part] { part.clear(); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<BString>& part : parts) EXPECT_TRUE(part.empty());
}
