/*
 * Checks the text that reaches a sink after being written to a message's stream: formatting,
 * failed writes, growth and the length limit. Most tests go through the fixture, which composes
 * one message on a real logger and returns what its sink recorded. The last test drives the buffer
 * directly, to see capacities and the counts that partial writes return.
 */
#include "RecordingSink.h"

#include "Log/Logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using logtest::RecordingSink;

class MessageStreamTest : public testing::Test {
protected:
    MessageStreamTest() : log_(new Log::Logger(manager_, u"Shell")) { log_->AddSink(&sink_); }

    // The text that one message composed by write reaches the sink with.
    std::u16string Compose(const std::function<void(Log::MessageStream&)>& write) {
        const std::size_t before = sink_.entries().size();
        // The temporary message lives until the semicolon, so it is dispatched after write returns
        // and before the entries are read. Keeping it in a variable would delay delivery past the
        // checks.
        write(log_->Stream(0)->GetStream());
        const auto entries = sink_.entries();
        EXPECT_EQ(entries.size(), before + 1);
        return entries.back().text;
    }

    // Declaration order matters: the logger is built from the manager and registers the sink, so
    // both must exist first and outlive it.
    Log::LogManager manager_;
    RecordingSink sink_;
    Log::ScopedLogPtr log_;
};

TEST_F(MessageStreamTest, WritesTextAndNumbersAsTheCLocaleDoes) {
    // Adjacent inserts get no separator, so -3 and 65535 give "-365535". In hexadecimal a short of
    // -1 shows its own 16 bits, "ffff", not those of a wider int.
    const struct {
        std::function<void(Log::MessageStream&)> write;
        std::u16string expected;
    } cases[] = {
        {[](Log::MessageStream& s) { s << u"started"; }, u"started"},
        {[](Log::MessageStream& s) { s << Bstrlib::BString(u"B") << u'-' << u"\u65E5\u00E9"; }, u"B-\u65E5\u00E9"},
        {[](Log::MessageStream& s) { s << 42 << u' ' << -7 << u' ' << 0u; }, u"42 -7 0"},
        {[](Log::MessageStream& s) { s << static_cast<short>(-3) << static_cast<unsigned short>(65535); }, u"-365535"},
        {[](Log::MessageStream& s) { s << -9000000000LL << u' ' << 18446744073709551615ULL; },
         u"-9000000000 18446744073709551615"},
        {[](Log::MessageStream& s) { s << 4000000000UL << u' ' << -5L; }, u"4000000000 -5"},
        {[](Log::MessageStream& s) { s << 1.5 << u' ' << 0.1f << u' ' << 1e20 << u' ' << 2.5L; }, u"1.5 0.1 1e+20 2.5"},
        {[](Log::MessageStream& s) { s << true << false; }, u"10"},
        {[](Log::MessageStream& s) { s << std::boolalpha << true; }, u"true"},
        {[](Log::MessageStream& s) { s << std::hex << 255 << u' ' << std::uppercase << 255 << std::dec << u' ' << 255; },
         u"ff FF 255"},
        {[](Log::MessageStream& s) { s << std::hex << static_cast<short>(-1); }, u"ffff"},
        {[](Log::MessageStream& s) { s << std::fixed << 2.0 / 3; }, u"0.666667"},
        {[](Log::MessageStream& s) {
             s.width(5);
             // A width holds for one formatted insert only: the first 42 is padded to five units,
             // the second is not.
             s << 42 << u'|' << 42;
         },
         u"   42|42"},
        {[](Log::MessageStream&) {}, u""},
    };
    // Each case composes a new message, so flags such as std::hex do not leak into later cases.
    for (const auto& c : cases) {
        EXPECT_EQ(Compose(c.write), c.expected) << platform::Utf16ToUtf8(c.expected);
    }
}

TEST_F(MessageStreamTest, ANullTextMarksTheStreamAndLeavesTheText) {
    bool bad = false;
    EXPECT_EQ(Compose([&](Log::MessageStream& s) {
                  s << u"a" << static_cast<const char16_t*>(nullptr) << u"b";
                  // Read inside the callback, while the message and its stream still exist. The
                  // null pointer sets badbit, after which u"b" writes nothing, but the "a" before
                  // it is still delivered.
                  bad = s.bad();
              }),
              u"a");
    EXPECT_TRUE(bad);
}

TEST_F(MessageStreamTest, LongMessagesArriveWholeUpToTheLimit) {
    // One unit more than the buffer's starting capacity of 32, so a single write has to make it
    // grow.
    const std::u16string longer(33, u'x');
    EXPECT_EQ(Compose([&](Log::MessageStream& s) { s << longer.c_str(); }), longer);

    // Grown one unit at a time across many doublings.
    std::u16string expected;
    const std::u16string composed = Compose([&](Log::MessageStream& s) {
        for (int i = 0; i < 5000; ++i) {
            // Cycling through the alphabet makes a lost, repeated or misplaced unit show up in the
            // comparison.
            const char16_t unit = static_cast<char16_t>(u'a' + i % 26);
            s << unit;
            expected += unit;
        }
    });
    EXPECT_EQ(composed, expected);
}

TEST_F(MessageStreamTest, AMessageIsCutAtFiveMillionCharacters) {
    const std::u16string chunk(1'000'000, u'z');
    bool goodAtLimit = false;
    bool badPastLimit = false;
    const std::u16string composed = Compose([&](Log::MessageStream& s) {
        for (int i = 0; i < 5; ++i) s << chunk.c_str();
        goodAtLimit = s.good();
        // Five chunks filled the limit exactly and left the stream good. The "!" finds no room and
        // marks it bad, so the number is not written either.
        s << u"!" << 12345;
        badPastLimit = s.bad();
    });
    EXPECT_TRUE(goodAtLimit);
    EXPECT_TRUE(badPastLimit);
    ASSERT_EQ(composed.size(), 5'000'000u);
    EXPECT_EQ(composed.back(), u'z');

    // A single write that crosses the limit is cut, not refused: the first 5,000,000 units arrive
    // and the last 100 are lost.
    const std::u16string overlong(5'000'100, u'y');
    EXPECT_EQ(Compose([&](Log::MessageStream& s) { s << overlong.c_str(); }).size(), 5'000'000u);
}

TEST(MessageBuffer, StartsAt32AndDoublesUpToTheLimit) {
    Log::MessageBuffer buffer;
    EXPECT_EQ(buffer.Capacity(), 32);
    const std::u16string text(33, u'q');
    EXPECT_EQ(buffer.sputn(text.data(), 33), 33);
    EXPECT_EQ(buffer.Capacity(), 64);
    EXPECT_EQ(buffer.sputc(u'r'), u'r');
    EXPECT_EQ(buffer.Text().length(), 34);

    const std::u16string big(Log::MessageBuffer::kMaximumCapacity, u'b');
    // The 34 units already held leave room for all but 34 of these; sputn returns the number it
    // took.
    EXPECT_EQ(buffer.sputn(big.data(), static_cast<std::streamsize>(big.size())),
              Log::MessageBuffer::kMaximumCapacity - 34);
    // The last growth stops at the maximum instead of doubling past it.
    EXPECT_EQ(buffer.Capacity(), Log::MessageBuffer::kMaximumCapacity);
    EXPECT_EQ(buffer.sputc(u'c'), std::char_traits<char16_t>::eof());
    EXPECT_EQ(buffer.Text().length(), Log::MessageBuffer::kMaximumCapacity);
}

}  // namespace
