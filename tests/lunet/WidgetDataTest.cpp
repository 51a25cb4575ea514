// Parsing the widget service's "WIDGETDATA" area: text padding, short areas and hostile counts.

#include "WidgetDataBuilder.h"

#include "WidgetData.h"

#include <gtest/gtest.h>

#include <memory>

namespace lunettest {
namespace {

using Parvel::Services::Lunet::kMaxWidgetRecords;
using Parvel::Services::Lunet::kWidgetDataSize;
using Parvel::Services::Lunet::ParseWidgetData;

// The area the client copies: the built bytes at the start of 5,000 zeroed bytes.
std::vector<std::uint8_t> Area(const WidgetDataBuilder& builder) {
    std::vector<std::uint8_t> area(kWidgetDataSize, 0);
    std::copy(builder.bytes().begin(), builder.bytes().end(), area.begin());
    return area;
}

TEST(WidgetData, TextsTakeTheirPaddedSizes) {
    struct Case {
        std::u16string text;
        std::size_t bytes;
    };
    const Case cases[] = {{u"", 4}, {u"a", 12}, {u"four", 12}, {u"fives", 20}, {u"eightchr", 20}, {u"ninechars", 28}};
    for (const Case& c : cases) {
        EXPECT_EQ(WidgetDataBuilder().text(c.text).size(), c.bytes) << "the builder lays the service's format";
        // The text under test as the name, then a second text and a second record: both are found only if
        // the name consumed exactly its padded size.
        WidgetDataBuilder builder;
        builder.word(2).word(7).word(0).text(c.text).text(u"next");
        for (int i = 0; i < 4; ++i) builder.text(u"");
        builder.record(8, u"second");
        const auto area = Area(builder);
        const auto records = ParseWidgetData(area.data(), area.size());
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].name(), c.text);
        EXPECT_EQ(records[0].m_texts[1], u"next");
        EXPECT_EQ(records[1].m_nWidgetId, 8u);
        EXPECT_EQ(records[1].name(), u"second");
    }
}

TEST(WidgetData, CountZeroGivesNothing) {
    const auto area = Area(WidgetDataBuilder().word(0).record(1, u"ignored"));
    EXPECT_TRUE(ParseWidgetData(area.data(), area.size()).empty());
}

TEST(WidgetData, ShortAreaHonoursTheCountWithinItsBytes) {
    // Two complete records, a third whose name claims more than remains, and a count of five; the area
    // ends right there, on the heap, so a read past it is an error under the address sanitizer.
    WidgetDataBuilder builder;
    builder.word(5).record(11, u"one").record(12, u"two").word(13).word(0).word(1000);
    const std::size_t size = builder.size();
    const auto exact = std::make_unique<std::uint8_t[]>(size);
    std::copy(builder.bytes().begin(), builder.bytes().end(), exact.get());
    const auto records = ParseWidgetData(exact.get(), size);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1].name(), u"two");
    EXPECT_EQ(records[2].m_nWidgetId, 13u);
    EXPECT_EQ(records[2].name(), u"") << "a text that does not fit is empty and consumes nothing";
    EXPECT_EQ(records[3].m_nWidgetId, 1000u) << "the unfitting length word is then read as the next id";
    EXPECT_EQ(records[4].m_nWidgetId, 0u);
    EXPECT_EQ(records[4].name(), u"");
}

TEST(WidgetData, PaddingPastTheEndEndsTheParse) {
    // A one-character name fits, its padding does not: the rest is consumed and nothing more is read.
    WidgetDataBuilder builder;
    builder.word(2).word(5).word(0).word(1).word(u'x');  // length 1, the character and two padding bytes
    std::vector<std::uint8_t> bytes = builder.bytes();
    bytes.resize(bytes.size() - 2);
    const auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), exact.get());
    const auto records = ParseWidgetData(exact.get(), bytes.size());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name(), u"x");
    EXPECT_EQ(records[1].m_nWidgetId, 0u);
}

TEST(WidgetData, HostileCountIsCutToWhatFits) {
    for (const std::uint32_t count : {kMaxWidgetRecords + 1, 0xFFFFFFFFu}) {
        const auto area = Area(WidgetDataBuilder().word(count).record(9, u"first"));
        const auto records = ParseWidgetData(area.data(), area.size());
        ASSERT_EQ(records.size(), 156u) << count;
        EXPECT_EQ(records[0].m_nWidgetId, 9u);
    }
    EXPECT_EQ(ParseWidgetData(nullptr, 0).size(), 0u);
}

}  // namespace
}  // namespace lunettest
