// The in-place changes: insertion, replacement, removal, truncation, trimming and case mapping.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <functional>

using Bstrlib::BString;
using stringtest::Utf8;

namespace {

// One row of a table: the edit is applied to a fresh string, then the text and the debug output
// are compared. An empty message demands that nothing was reported.
struct EditCase {
    const char* name;
    std::function<void(BString&)> edit;
    std::string result;
    std::string message;  // what the debug output must show
};

// Each case gets its own string and its own capture, so neither edits nor messages carry over to
// the next row. The terminator is checked separately, because comparing by length would not notice
// that an edit failed to rewrite it.
void RunEdits(const char16_t* start, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        testkit::DebugOutputCapture capture;
        BString text(start);
        c.edit(text);
        EXPECT_EQ(Utf8(text), c.result) << c.name;
        EXPECT_EQ(text.data()[text.length()], u'\0') << c.name;
        EXPECT_EQ(capture.utf8(), c.message) << c.name;
    }
}

}  // namespace

// A position past the end is legal and the gap is filled with spaces: position 5 in "abc" adds two
// of them. Only a negative position fails, leaving the text alone. Inserting the string into
// itself must use the text as it was before the change, giving a + abc + bc.
TEST(BStringEdit, Insert) {
    RunEdits(u"abc", {
        {"middle", [](BString& s) { s.insert(1, u"XY"); }, "aXYbc", ""},
        {"end", [](BString& s) { s.insert(3, u"!"); }, "abc!", ""},
        {"past the end pads with spaces", [](BString& s) { s.insert(5, u"!"); }, "abc  !", ""},
        {"itself", [](BString& s) { s.insert(1, s); }, "aabcbc", ""},
        {"empty text", [](BString& s) { s.insert(1, u""); }, "abc", ""},
        {"negative position", [](BString& s) { s.insert(-1, u"x"); }, "abc", "BString::Failure in insert\n"},
    });
}

// The gap is filled with the same unit as the insertion, not with spaces: position 5 and count 2
// on "abc" add 2 + 2 = 4 stars. A count of 0 is a silent no-op, a negative one is reported.
TEST(BStringEdit, InsertRepeatedUnits) {
    RunEdits(u"abc", {
        {"middle", [](BString& s) { s.insertchrs(1, 2, u'*'); }, "a**bc", ""},
        {"past the end fills the gap too", [](BString& s) { s.insertchrs(5, 2, u'*'); }, "abc****", ""},
        {"none", [](BString& s) { s.insertchrs(0, 0, u'*'); }, "abc", ""},
        {"negative position", [](BString& s) { s.insertchrs(-1, 2, u'*'); }, "abc",
         "BString::Failure in insertchrs\n"},
        {"negative count", [](BString& s) { s.insertchrs(1, -2, u'*'); }, "abc",
         "BString::Failure in insertchrs\n"},
    });
}

// The length is cut to what the text holds, so replacing 10 units from position 4 affects the last
// two. A position past the end pads with the fill unit: 8 in a text of 6 gives two dots before the
// new text. Replacing with the string itself uses its old contents: a + abcdef + cdef.
TEST(BStringEdit, Replace) {
    RunEdits(u"abcdef", {
        {"longer", [](BString& s) { s.replace(1, 2, u"XYZ"); }, "aXYZdef", ""},
        {"shorter", [](BString& s) { s.replace(1, 2, u""); }, "adef", ""},
        {"reaching the end", [](BString& s) { s.replace(4, 2, u"XY"); }, "abcdXY", ""},
        {"beyond the end", [](BString& s) { s.replace(4, 10, u"X"); }, "abcdX", ""},
        {"gap padded with fill", [](BString& s) { s.replace(8, 0, u"XY", u'.'); }, "abcdef..XY", ""},
        {"zero length inserts", [](BString& s) { s.replace(2, 0, u"--"); }, "ab--cdef", ""},
        {"with itself", [](BString& s) { s.replace(1, 1, s); }, "aabcdefcdef", ""},
        {"negative position", [](BString& s) { s.replace(-1, 1, u"X"); }, "abcdef", "BString::Failure in replace\n"},
        {"negative length", [](BString& s) { s.replace(1, -1, u"X"); }, "abcdef", "BString::Failure in replace\n"},
    });
}

// A negative position uses up part of the length before anything is removed: (-1, 3) covers places
// -1 to 1, so only the first two units go. The reduced length decides the outcome: (-2, 2) leaves
// 0 and does nothing, (-3, 2) leaves -1 and is reported.
TEST(BStringEdit, Remove) {
    RunEdits(u"abcdef", {
        {"negative position shortens", [](BString& s) { s.remove(-1, 3); }, "cdef", ""},
        {"reaching the end truncates", [](BString& s) { s.remove(4, 10); }, "abcd", ""},
        {"middle", [](BString& s) { s.remove(1, 2); }, "adef", ""},
        {"nothing", [](BString& s) { s.remove(2, 0); }, "abcdef", ""},
        {"at the end", [](BString& s) { s.remove(6, 1); }, "abcdef", ""},
        {"shortened to nothing", [](BString& s) { s.remove(-2, 2); }, "abcdef", ""},
        {"shortened below nothing", [](BString& s) { s.remove(-3, 2); }, "abcdef", "BString::Failure in remove\n"},
        {"negative length", [](BString& s) { s.remove(2, -1); }, "abcdef", "BString::Failure in remove\n"},
    });
}

// A length beyond the end is accepted silently and never pads the text; only a negative length
// counts as a failure.
TEST(BStringEdit, Truncate) {
    RunEdits(u"abcdef", {
        {"shorter", [](BString& s) { s.trunc(3); }, "abc", ""},
        {"to nothing", [](BString& s) { s.trunc(0); }, "", ""},
        {"longer", [](BString& s) { s.trunc(10); }, "abcdef", ""},
        {"negative", [](BString& s) { s.trunc(-1); }, "abcdef", "BString::Failure in trunc\n"},
    });
}

// The second argument is a set of units, not a sequence, so any mix of its members is stripped
// until the first unit outside it. Members further inside stay, as in "a b" and "Windows\dir".
TEST(BStringEdit, Trim) {
    struct Case {
        const char16_t* in;
        const char16_t* set;
        std::string left;
        std::string right;
        std::string both;
    };
    const char16_t* const whitespace = u" \t\v\f\r\n";
    const Case cases[] = {
        {u"  a b  ", u" ", "a b  ", "  a b", "a b"},
        {u"    ", u" ", "", "", ""},
        {u"", u" ", "", "", ""},
        {u"\t\n x \r\n", whitespace, "x \r\n", "\t\n x", "x"},
        {u"\\Windows\\dir\\//", u"\\/", "Windows\\dir\\//", "\\Windows\\dir", "Windows\\dir"},
        {u"xax", u"x", "ax", "xa", "a"},
    };
    for (const Case& c : cases) {
        BString left(c.in), right(c.in), both(c.in);
        left.ltrim(c.set);
        right.rtrim(c.set);
        // Both ends are trimmed on one string, so rtrim also has to cope with a text that ltrim
        // has already emptied.
        both.ltrim(c.set);
        both.rtrim(c.set);
        EXPECT_EQ(Utf8(left), c.left) << Utf8(BString(c.in));
        EXPECT_EQ(Utf8(right), c.right) << Utf8(BString(c.in));
        EXPECT_EQ(Utf8(both), c.both) << Utf8(BString(c.in));
    }
}

// The two sides differ: ltrim without a usable set passes on a failure reported under the name of
// remove, while rtrim with an empty set stays silent. The text survives in each case.
TEST(BStringEdit, TrimWithAnEmptySetRemovesNothing) {
    RunEdits(u" a ", {
        {"ltrim empty", [](BString& s) { s.ltrim(u""); }, " a ", "BString::Failure in remove\n"},
        {"ltrim null", [](BString& s) { s.ltrim(nullptr); }, " a ", "BString::Failure in remove\n"},
        {"rtrim empty", [](BString& s) { s.rtrim(u""); }, " a ", ""},
    });
}

TEST(BStringEdit, CaseMapping) {
    BString upper(u"Hello \u041F\u0440\u0438\u0432\u0435\u0442 \u03C3\u03BF\u03C6\u03AF\u03B1 1-2");
    // The copy is taken before either change, so both mappings start from the same mixed-case text
    // and must not affect each other through a shared record.
    BString lower(upper);
    upper.toupper();
    lower.tolower();
    // The mapping goes beyond ASCII: Cyrillic and Greek letters change too, the accented iota
    // keeps its accent (03AF to 038A), and digits and punctuation stay.
    EXPECT_EQ(stringtest::Units(upper), u"HELLO \u041F\u0420\u0418\u0412\u0415\u0422 \u03A3\u039F\u03A6\u038A\u0391 1-2");
    EXPECT_EQ(stringtest::Units(lower), u"hello \u043F\u0440\u0438\u0432\u0435\u0442 \u03C3\u03BF\u03C6\u03AF\u03B1 1-2");
    BString empty;
    // A string without a record has nothing to map and must simply stay empty.
    empty.toupper();
    EXPECT_EQ(empty.length(), 0);
}
