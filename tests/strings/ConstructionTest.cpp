// Construction, assignment, access and the conversions into and out of BString.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using Bstrlib::BString;
using Bstrlib::BStringList;
using Bstrlib::tagbstring;
using stringtest::Units;
using stringtest::Utf8;

// A string without a record still hands out a readable pointer to a terminator, and index 0, which
// equals the length here, reads as zero instead of failing. The capacity is checked after data()
// has been called, because a lazily created record would show up there.
TEST(BStringConstruction, DefaultStringIsEmptyWithoutRecordAndReadsAsEmptyText) {
    const BString text;
    EXPECT_EQ(text.length(), 0);
    ASSERT_NE(text.data(), nullptr);
    EXPECT_EQ(text.data()[0], u'\0');
    EXPECT_EQ(text.capacity(), 0) << "reading must not create a record";
    EXPECT_EQ(text[0], u'\0');
}

// A constructor reserves exactly length + 1 units, the extra one for the terminator, unless a
// larger minimum is asked for. "abc" with minimum 20 gives 20, while minimum 2 is too small and
// gives 3 + 1 = 4. Counted units keep embedded NULs, so "a\0b\0" has length 4 and capacity 5.
TEST(BStringConstruction, ConstructorsSizeTheRecord) {
    struct Case {
        const char* name;
        BString text;
        std::u16string units;
        std::int32_t capacity;
    };
    const Case cases[] = {
        {"wide text", BString(u"hello"), u"hello", 6},
        {"empty wide text", BString(u""), u"", 1},
        {"minimum capacity larger", BString(20, u"abc"), u"abc", 20},
        {"minimum capacity smaller", BString(2, u"abc"), u"abc", 4},
        {"units with NULs", BString(u"a\0b\0", 4), std::u16string(u"a\0b\0", 4), 5},
        {"no units", BString(u"xyz", 0), u"", 1},
        {"one unit", BString(u'Q'), u"Q", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Units(c.text), c.units) << c.name;
        EXPECT_EQ(c.text.capacity(), c.capacity) << c.name;
        // The terminator is looked up by length and not by scanning, since a text may hold NUL
        // units before its end.
        EXPECT_EQ(c.text.data()[c.text.length()], u'\0') << c.name << ": terminated";
    }
}

// Null text does not throw: the string comes out empty and the failure goes to the debug output.
// Each constructor has its own message, compared to the last character including the newline.
TEST(BStringConstruction, NullTextIsReportedAndLeavesTheStringEmpty) {
    testkit::DebugOutputCapture capture;
    const BString plain(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(plain.length(), 0);
    EXPECT_EQ(capture.utf8(), "BString::Failure in (char *) constructor\n");

    // Without clearing, the second comparison would also see the first constructor's message.
    capture.clear();
    const BString sized(12, nullptr);
    EXPECT_EQ(sized.length(), 0);
    EXPECT_EQ(capture.utf8(), "BString::Failure in (int len, char *) constructor\n");
}

// The record describes an array of 7 units, terminator included, but claims a length of 3. Only
// those 3 units are taken, and the new capacity is 3 + 1 = 4, not the source's 7.
TEST(BStringConstruction, FromRecordCopiesItsLengthUnits) {
    char16_t units[] = u"abcdef";
    const tagbstring record{7, 3, units, 1};
    const BString text(record);
    EXPECT_EQ(Utf8(text), "abc");
    EXPECT_EQ(text.capacity(), 4);
    // Changing the source array afterwards shows whether the string still points into it.
    units[0] = u'z';
    EXPECT_EQ(Utf8(text), "abc") << "the string must own a copy";
}

// A separator stands between neighbouring pieces only, so n pieces give n - 1 of them. Empty
// pieces still count: "", "x", "" gives "|x|", while an empty list gives empty text.
TEST(BStringConstruction, JoinsAListWithTheSeparator) {
    struct Case {
        BStringList pieces;
        std::string joined;
    };
    const Case cases[] = {
        {{}, ""},
        {{u"one"}, "one"},
        {{u"a", u"b", u"c"}, "a|b|c"},
        {{u"", u"x", u""}, "|x|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(BString(c.pieces, u'|')), c.joined);
    }
}

TEST(BStringConstruction, JoinReservesTheWholeResultOnce) {
    // 1 + (8 + 1) + (2 + 1) = 13 units are reserved up front, which the growth rule rounds to 16.
    const BString joined(BStringList{u"abcdefgh", u"ij"}, u'|');
    EXPECT_EQ(Utf8(joined), "abcdefgh|ij");
    EXPECT_EQ(joined.capacity(), 16);
}

// Assignment sizes by the growth rule, unlike construction. "previous" was built with capacity 9,
// so the 8 seen after assigning "next" shows that the old size was not simply kept.
TEST(BStringAssignment, AssignsTextUnitsAndRecords) {
    BString text(u"previous");
    text = u"next";
    EXPECT_EQ(Utf8(text), "next");
    EXPECT_EQ(text.capacity(), 8);

    // The cast selects the text overload, as a bare nullptr names no particular pointer type.
    text = static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(text.length(), 0) << "null text counts as empty";

    text = u'z';
    EXPECT_EQ(Utf8(text), "z");

    char16_t units[] = u"record";
    text = tagbstring{7, 6, units, 1};
    EXPECT_EQ(Utf8(text), "record");
}

// A negative length makes a record badly formed. The old text "keep" is lost as well, so a failed
// assignment does not leave the target as it was.
TEST(BStringAssignment, BadlyFormedRecordIsReportedAndEmptiesTheString) {
    testkit::DebugOutputCapture capture;
    char16_t units[] = u"abc";
    BString text(u"keep");
    text = tagbstring{4, -1, units, 1};
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(capture.utf8(), "BString::Failure in =(tagbstring) operator, badly formed tagbstring\n");
}

TEST(BStringAssignment, TextFromInsideTheStringItselfIsCopiedBeforeTheOldRecordGoes) {
    BString text(u"abcdef");
    // The source pointer lies two units into the very record being replaced. Releasing that record
    // before reading from it would leave the pointer dangling.
    text = text.data() + 2;
    EXPECT_EQ(Utf8(text), "cdef");
}

TEST(BStringAssignment, SelfAssignmentChangesNothing) {
    BString text(u"same");
    const BString& alias = text;
    // The source and the target are one object here, so dropping the target's record before taking
    // the source's share would lose the text.
    text = alias;
    EXPECT_EQ(Utf8(text), "same");
    BString& self = text;
    // A move that empties its source without noticing that it is also the target would leave the
    // string empty.
    text = std::move(self);
    EXPECT_EQ(Utf8(text), "same");
}

// The writable at() hands out a reference into the record, so a shared record has to be separated
// before the reference is returned. The cast to const selects the read-only overload.
TEST(BStringAccess, AtReadsAndWritesInRange) {
    BString text(u"abc");
    const BString copy(text);
    text.at(1) = u'X';
    EXPECT_EQ(Utf8(text), "aXc");
    EXPECT_EQ(Utf8(copy), "abc") << "writing through at() must not reach a copy";
    EXPECT_EQ(text[2], u'c');
    EXPECT_EQ(static_cast<const BString&>(text).at(0), u'a');
}

// Index 3 is the interesting one: it is the terminator's place in "abc", yet at() treats it as out
// of range because valid indexes end at length - 1.
TEST(BStringAccess, OutOfRangeIndexIsReportedReadsZeroAndDropsWrites) {
    for (const std::int32_t index : {-1, 3, 1000}) {
        testkit::DebugOutputCapture capture;
        BString text(u"abc");
        char16_t& unit = text.at(index);
        EXPECT_EQ(unit, u'\0') << index;
        // The write must land in a unit outside the text. If it reached the terminator at index 3,
        // the text would no longer end there.
        unit = u'!';
        // The second call has to deliver zero again even though the unit behind the first
        // reference was just overwritten.
        EXPECT_EQ(text.at(index), u'\0') << index << ": a write must not be read back";
        EXPECT_EQ(Utf8(text), "abc") << index;
        EXPECT_EQ(static_cast<const BString&>(text).at(index), u'\0') << index;
        // The index operator also reads zero but reports nothing. That is why four further reads
        // and the first at() do not add up to more than three messages: only the three at() calls
        // report.
        EXPECT_EQ(text[index], u'\0') << index;
        EXPECT_EQ(capture.utf8(), "BString::character index out of bounds\n"
                                  "BString::character index out of bounds\n"
                                  "BString::character index out of bounds\n")
            << index;
    }
}

// Without a byte count the input ends at its NUL; with one, exactly that many bytes are read, so a
// count of 0 gives empty text and a NUL inside is kept. One bad sequence discards everything:
// "ab\xC3(" yields an empty string, not "ab", because "(" cannot continue the sequence that C3
// opens.
TEST(BStringConversion, Utf8ToBString) {
    struct Case {
        const char* name;
        BString converted;
        std::u16string units;
    };
    const Case cases[] = {
        {"plain", Bstrlib::__UTF8ToBString("plain"), u"plain"},
        {"Cyrillic", Bstrlib::__UTF8ToBString("\xD0\x9F\xD1\x80\xD0\xB8"), u"\u041F\u0440\u0438"},
        {"outside the BMP", Bstrlib::__UTF8ToBString("a\xF0\x9F\x98\x80z"), u"a\xD83D\xDE00z"},
        {"byte count", Bstrlib::__UTF8ToBString("abcdef", 3), u"abc"},
        {"byte count with NUL", Bstrlib::__UTF8ToBString("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"byte count 0", Bstrlib::__UTF8ToBString("abc", 0), u""},
        {"empty", Bstrlib::__UTF8ToBString(""), u""},
        {"not UTF-8", Bstrlib::__UTF8ToBString("ab\xC3("), u""},
        {"cut sequence", Bstrlib::__UTF8ToBString("\xF0\x9F\x98\x80", 2), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Units(c.converted), c.units) << c.name;
    // Capacity follows the UTF-16 units, not the bytes: the 6 bytes become a, a surrogate pair and
    // z, which is 4 units plus the terminator.
    EXPECT_EQ(Bstrlib::__UTF8ToBString("a\xF0\x9F\x98\x80z").capacity(), 5);
}

// UTF-8 is written straight into the string's record: ASCII of every length around the widths taken in one
// step, other text behind and before ASCII runs of those lengths, and bytes that are not UTF-8 after a long ASCII run. The
// record is made at the text's exact length either way; text that is not UTF-8 gives no record.
TEST(BStringConversion, Utf8ToBStringAroundAsciiRunsAndAtLength) {
    const auto ascii = [](std::size_t count) {
        std::string text;
        // The letters repeat every 26 units, so a block copied from 8, 16 or 32 places away shows
        // up as wrong letters.
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
        return text;
    };
    // Widening byte by byte is right for ASCII only, where the byte and the UTF-16 unit have the
    // same value.
    const auto widened = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    struct Case {
        std::string name;
        std::string utf8;
        std::u16string units;  // empty: the bytes are not UTF-8
    };
    std::vector<Case> cases;
    for (const std::size_t count : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 1000}) {
        cases.push_back({"ASCII of " + std::to_string(count), ascii(count), widened(ascii(count))});
        // Two bytes shrink to one unit here. After 7 letters, 10 bytes give 9 units and thus
        // capacity 10, so sizing by bytes would fail the capacity check.
        cases.push_back({"e acute after ASCII of " + std::to_string(count), ascii(count) + "\xC3\xA9z",
                         widened(ascii(count)) + u"\u00E9z"});
        cases.push_back({"not UTF-8 after ASCII of " + std::to_string(count), ascii(count) + "\xC3(", u""});
        cases.push_back({"e acute before ASCII of " + std::to_string(count), "\xC3\xA9" + ascii(count),
                         u"\u00E9" + widened(ascii(count))});
    }
    // The explicit length 5 keeps the NUL and what follows it; building from the literal alone
    // would stop after "ab".
    const std::string nulInside("ab\0cd", 5);
    cases.push_back({"NUL inside", nulInside + ascii(40), widened(nulInside) + widened(ascii(40))});
    cases.push_back({"DEL, the last ASCII unit", ascii(20) + "\x7F", widened(ascii(20)) + u"\x7F"});
    cases.push_back({"lone continuation byte at the end", ascii(40) + "\x80", u""});
    cases.push_back({"byte FF at the end", ascii(40) + "\xFF", u""});
    // C0 AF would decode to 2F, a slash, but UTF-8 requires the shortest form, which is a single
    // byte.
    cases.push_back({"overlong slash", "\xC0\xAF", u""});
    cases.push_back({"cut four-byte sequence at the end", ascii(40) + "\xF0\x9F\x98", u""});
    // ED A0 80 decodes to D800. Strict UTF-8 forbids surrogates, yet this conversion is expected
    // to let a lone one through as a unit.
    cases.push_back({"lone surrogate in three-byte form", "ab\xED\xA0\x80", std::u16string(u"ab\xD800")});
    std::string cyrillic;
    std::string faces;
    for (int i = 0; i < 500; ++i) {
        cyrillic += "\xD0\x9F";
        faces += "\xF0\x9F\x98\x80";
    }
    cases.push_back({"long two-byte text", cyrillic, std::u16string(500, u'\u041F')});
    std::u16string pairs;
    for (int i = 0; i < 500; ++i) pairs += u"\xD83D\xDE00";
    cases.push_back({"long text of pairs", faces, pairs});

    for (const Case& c : cases) {
        const BString converted = Bstrlib::__UTF8ToBString(c.utf8.data(), c.utf8.size());
        EXPECT_EQ(Units(converted), c.units) << c.name;
        // Empty expected units stand for rejected input and so for no record at all. The table
        // therefore must not contain valid empty text, unless this check is changed too.
        EXPECT_EQ(converted.capacity(), c.units.empty() ? 0 : static_cast<std::int32_t>(c.units.size()) + 1) << c.name;
        EXPECT_EQ(converted.data()[converted.length()], u'\0') << c.name;
    }
}

// Bytes above 7F are accepted despite the function's name: 80 becomes the euro sign U+20AC, as in
// Windows-1252, where Latin-1 would give a control character.
TEST(BStringConversion, NarrowTextToBString) {
    EXPECT_EQ(Units(Bstrlib::__ASCIIToBString("caf\xE9")), u"caf\u00E9");
    EXPECT_EQ(Units(Bstrlib::__ASCIIToBString("\x80 5")), u"\u20AC 5");
    EXPECT_EQ(Units(Bstrlib::__ASCIIToBString("abcdef", 2)), u"ab");
    EXPECT_EQ(Bstrlib::__ASCIIToBString("").length(), 0);
}

TEST(BStringConversion, NullPointersAndUndecodableTextThrow) {
    // Runs the conversion and returns the exception's text, or a marker if nothing was thrown. An
    // exception of another type is not caught here and fails the test.
    const auto messageOf = [](auto convert) -> std::string {
        try {
            convert();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "<no exception>";
    };
    EXPECT_EQ(messageOf([] { Bstrlib::__UTF8ToBString(nullptr); }), "BString::__UTF8ToBString -- null pointer passed.");
    EXPECT_EQ(messageOf([] { Bstrlib::__UTF8ToBString(nullptr, 4); }),
              "BString::__UTF8ToBString -- null pointer passed.");
    EXPECT_EQ(messageOf([] { Bstrlib::__ASCIIToBString(nullptr); }),
              "BString::__ASCIIToBString -- null pointer passed.");
    // Byte 81 has no character in Windows-1252. Undecodable narrow text throws, whereas malformed
    // UTF-8 yields an empty string.
    EXPECT_THROW(Bstrlib::__ASCIIToBString("a\x81"), std::invalid_argument);
}

// Output goes by length: stopping at the NUL would give "ac" in place of the four units expected.
// An empty string adds nothing to the stream.
TEST(BStringConversion, StreamsAllLengthUnits) {
    std::basic_ostringstream<char16_t> stream;
    stream << stringtest::Make(std::u16string(u"a\0b", 3)) << BString() << BString(u"c");
    EXPECT_EQ(stream.str(), std::u16string(u"a\0bc", 4));
}
