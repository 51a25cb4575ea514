// The XML form: files written by hand, the text forms of values, Base64 byte values, and files that are not
// documents.

#include "DocumentFixture.h"

#include "kit/TraceCapture.h"
#include "ondrel/NameHash.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ondrel::DeserializerNodeList;
using ondrel::DeserializerNodePtr;
using ondrel::NameHash;
using tarnwell::fixed;
using Bytes = std::vector<std::uint8_t>;

// Utf16Bytes adds no mark of its own here, so the two bytes FF FE are put in front by hand. The
// "no byte-order mark" case further down passes the bare result of that call for the same reason.
Bytes Utf16File(std::u16string_view text) {
    Bytes bytes = {0xFF, 0xFE};
    const Bytes units = testkit::Utf16Bytes(text, false);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}

// The document is a member, not a local of Values(), so it stays alive while a test works on the
// node that Values() returned.
class XmlDocument : public DocumentFixture {
protected:
    // The root element of the hand-written file data/values.odv.
    DeserializerNodePtr Values() {
        // The copy has to come first, because Open looks for the file under the device root.
        CopyDataFile("value_texts.odv");
        document_ = std::make_unique<ondrel::XmlDeserializerDocument>();
        DeserializerNodePtr values;
        // A function that returns a value can't use the ASSERT macros, so a failure here is
        // recorded and the node is returned all the same. Callers therefore check it with
        // ASSERT_TRUE before using it.
        EXPECT_TRUE(document_->Open(u"\\value_texts.odv"));
        EXPECT_TRUE(document_->GetNode(NameHash(u"Values"), values));
        return values;
    }

    std::unique_ptr<ondrel::XmlDeserializerDocument> document_;
};

// Each text goes through both GetVector2 and GetSize, which must agree on the result and on what
// is stored. Numbers are stored as they are converted, so a failing call can leave the first field
// changed: "Short" puts 5 in x, finds no second number, leaves the 8 in y and returns false.
TEST_F(XmlDocument, ListTextsNeedACommaRightAfterEachNumber) {
    const DeserializerNodePtr values = Values();
    ASSERT_TRUE(values);
    const struct {
        const char16_t* name;
        bool converts;
        ondrel::Vector2 expected;  // starting from (7, 8) raw
    } cases[] = {
        {u"Tight", true, {fixed::FromRaw(1), fixed::FromRaw(2)}},
        {u"Spaced", true, {fixed::FromRaw(1), fixed::FromRaw(2)}},
        {u"Wide", true, {fixed::FromRaw(1), fixed::FromRaw(2)}},
        {u"Leading", true, {fixed::FromRaw(1), fixed::FromRaw(2)}},
        {u"Trailing", true, {fixed::FromRaw(1), fixed::FromRaw(2)}},  // text after the last number is ignored
        {u"SpaceBeforeComma", false, {fixed::FromRaw(1), fixed::FromRaw(8)}},  // the 1 is stored before failing
        {u"Short", false, {fixed::FromRaw(5), fixed::FromRaw(8)}},
        {u"Letters", false, {fixed::FromRaw(7), fixed::FromRaw(8)}},
        {u"Empty", false, {fixed::FromRaw(7), fixed::FromRaw(8)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.name));
        // Made anew for each case, so a field that still holds 7 or 8 afterwards was not written
        // by this call.
        ondrel::Vector2 vector{fixed::FromRaw(7), fixed::FromRaw(8)};
        EXPECT_EQ(values->GetVector2(NameHash(c.name), vector), c.converts);
        EXPECT_EQ(vector, c.expected);
        ondrel::SizePair size{fixed::FromRaw(7), fixed::FromRaw(8)};
        EXPECT_EQ(values->GetSize(NameHash(c.name), size), c.converts);
        // The extra parentheses keep the macro from taking the comma inside the braces as the
        // start of another argument.
        EXPECT_EQ(size, (ondrel::SizePair{c.expected.x, c.expected.y}));
    }

    // The longer lists store what converted in their leading fields.
    ondrel::Vector3 vector(fixed::FromRaw(7), fixed::FromRaw(8), fixed::FromRaw(9));
    // "Tight" holds two numbers and a Vector3 needs three: 1 and 2 are stored, the 9 stays and the
    // call fails.
    EXPECT_FALSE(values->GetVector3(NameHash(u"Tight"), vector));
    EXPECT_EQ(vector, ondrel::Vector3(fixed::FromRaw(1), fixed::FromRaw(2), fixed::FromRaw(9)));
    ondrel::RectF rect{fixed::FromRaw(7), fixed::FromRaw(8), fixed::FromRaw(9), fixed::FromRaw(10)};
    // The space after the 1 stops the list there, so three of the four starting values remain.
    EXPECT_FALSE(values->GetRect(NameHash(u"SpaceBeforeComma"), rect));
    EXPECT_EQ(rect, (ondrel::RectF{fixed::FromRaw(1), fixed::FromRaw(8), fixed::FromRaw(9), fixed::FromRaw(10)}));
}

// GetInt reads the number a text begins with and ignores the rest: "Tight", which gives the pair
// 1, 2 as a list, gives 1 here. A text with no leading number fails and leaves the variable alone.
TEST_F(XmlDocument, IntegerTexts) {
    const DeserializerNodePtr values = Values();
    ASSERT_TRUE(values);
    const struct {
        const char16_t* name;
        bool converts;
        std::int32_t expected;  // starting from -5
    } cases[] = {
        {u"Short", true, 5},
        {u"Tight", true, 1},
        {u"Plus", true, 12},
        {u"Hex", true, 0},  // decimal only: the 0 before the x
        {u"Big", true, 2147483647},  // beyond the range: saturated
        {u"Letters", false, -5},
        {u"Empty", false, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.name));
        // Starting from -5 tells a stored 0, as for "Hex", apart from nothing being stored.
        std::int32_t number = -5;
        EXPECT_EQ(values->GetInt(NameHash(c.name), number), c.converts);
        EXPECT_EQ(number, c.expected);
    }
}

TEST_F(XmlDocument, ColourAndBooleanTexts) {
    const DeserializerNodePtr values = Values();
    ASSERT_TRUE(values);
    ondrel::Color color(1, 2, 3, 4);
    // The last component is 300 - 256 = 44. A component that is too large wraps like this and is
    // no reason to fail.
    EXPECT_TRUE(values->GetColor(NameHash(u"Color"), color));
    EXPECT_EQ(color, ondrel::Color(255, 128, 0, 44));  // 300 keeps its low byte
    // Colours differ from the number lists above: a text that fails midway leaves all four
    // components as they were, even those before the fault.
    for (const char16_t* name : {u"NegativeColor", u"ShortColor", u"Letters"}) {
        color = ondrel::Color(1, 2, 3, 4);
        EXPECT_FALSE(values->GetColor(NameHash(name), color)) << platform::Utf16ToUtf8(name);
        EXPECT_EQ(color, ondrel::Color(1, 2, 3, 4)) << platform::Utf16ToUtf8(name);  // stores nothing
    }

    const struct {
        const char16_t* name;
        bool expected;
    } flags[] = {{u"Upper", true}, {u"Lower", false}, {u"One", false}, {u"Padded", false}, {u"Empty", false}};
    for (const auto& c : flags) {
        // The flag starts as the opposite of the expected value, so the check fails if GetBool
        // returns true without storing. The call succeeds for all five texts, the empty one
        // included, where GetInt would fail.
        bool flag = !c.expected;
        EXPECT_TRUE(values->GetBool(NameHash(c.name), flag)) << platform::Utf16ToUtf8(c.name);
        EXPECT_EQ(flag, c.expected) << platform::Utf16ToUtf8(c.name);
    }
}

// Four Base64 characters give three bytes, one padding character leaves two and two leave one,
// which is the difference between "Base64", "Padded1" and "Padded2". A text that yields no byte at
// all makes the call fail.
TEST_F(XmlDocument, ByteValuesAreBase64ElementText) {
    const DeserializerNodePtr values = Values();
    ASSERT_TRUE(values);
    const struct {
        const char16_t* element;
        bool decodes;
        Bytes expected;
    } cases[] = {
        {u"Base64", true, {0x41, 0x42, 0x43}},
        {u"Padded1", true, {0x41, 0x42}},
        {u"Padded2", true, {0x41}},
        {u"Blank", true, {0x41, 0x42, 0x43}},  // skipped characters don't count toward a group
        {u"Cut", true, {0x41, 0x42, 0x43}},    // the last group, cut short, is dropped
        {u"Mixed", true, {0x41, 0x42, 0x43}},  // the element's first text
        {u"Noise", false, {}},
        {u"OnlyPadding", false, {}},
        {u"Empty", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.element));
        DeserializerNodePtr element;
        ASSERT_TRUE(values->GetChild(NameHash(c.element), element));
        // A new buffer for each element, so the failing cases must end with it still empty.
        ondrel::ByteBuffer bytes;
        // The name asked for plays no part: the element has one byte value.
        EXPECT_EQ(element->GetBytes(NameHash(u"Anything"), bytes), c.decodes);
        EXPECT_EQ(Bytes(bytes.data(), bytes.data() + bytes.size()), c.expected);
    }
}

// "Mixed" has text, an element, text and another element, in that order. Text nodes take part when
// all children are listed and carry the name hash 0, but asking for the hash 0 does not find them.
TEST_F(XmlDocument, TextBetweenElementsIsANamelessChild) {
    const DeserializerNodePtr values = Values();
    ASSERT_TRUE(values);
    DeserializerNodePtr mixed;
    ASSERT_TRUE(values->GetChild(NameHash(u"Mixed"), mixed));
    DeserializerNodeList children;
    EXPECT_TRUE(mixed->GetAllChildren(children));
    // An assertion, because the lines below index the list up to 3.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->GetNameHash(), 0u);
    EXPECT_EQ(children[1]->GetNameHash(), NameHash(u"First"));
    EXPECT_EQ(children[2]->GetNameHash(), 0u);
    EXPECT_EQ(children[3]->GetNameHash(), NameHash(u"Second"));
    ondrel::ByteBuffer bytes;
    EXPECT_TRUE(children[0]->GetBytes(0, bytes));  // the text node's own text
    DeserializerNodePtr named;
    EXPECT_FALSE(mixed->GetChild(0, named));  // lookups by name find elements only
    DeserializerNodeList none;
    // Asking for a list succeeds with nothing in it, while GetChild above reports the same absence
    // as a failure.
    EXPECT_TRUE(mixed->GetChildren(0, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(XmlDocument, TheDocumentNodeHoldsTheRootElements) {
    // Two elements at the top are accepted here. The line break between them must not become a
    // child, since the count below is exactly 2.
    WriteFile(u"\\two.odv", Utf16File(u"<Movie/>\n<Other A=\"1\"/>"));
    ondrel::XmlDeserializerDocument document;
    ASSERT_TRUE(document.Open(u"\\two.odv"));
    DeserializerNodePtr whole;
    ASSERT_TRUE(document.GetDocumentNode(whole));
    EXPECT_EQ(whole->GetNameHash(), 0u);
    EXPECT_EQ(whole->GetFormat(), ondrel::DocumentFormat::Xml);
    DeserializerNodeList roots;
    EXPECT_TRUE(whole->GetAllChildren(roots));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->GetNameHash(), NameHash(u"Other"));
    DeserializerNodePtr movie;
    ASSERT_TRUE(document.GetNode(NameHash(u"Movie"), movie));
    DeserializerNodeList children;
    // An element without content gives true and an empty list, so callers can't take an empty list
    // for a failed call.
    EXPECT_TRUE(movie->GetAllChildren(children));
    EXPECT_TRUE(children.empty());
}

TEST_F(XmlDocument, FilesThatAreNoDocumentFailToOpenWithATrace) {
    const std::u16string movie = u"<Movie Platform=\"GLESPlatform\"/>";
    // Written out with the high byte first: '<' is 0x003C and becomes 00 3C. The mark FE FF agrees
    // with that order, so the file is well marked and is still refused.
    Bytes bigEndian = {0xFE, 0xFF};
    for (const char16_t unit : movie) {
        bigEndian.push_back(static_cast<std::uint8_t>(unit >> 8));
        bigEndian.push_back(static_cast<std::uint8_t>(unit));
    }
    std::string utf8 = "\xEF\xBB\xBF" + platform::Utf16ToUtf8(movie);
    std::u16string deep;
    for (int i = 0; i < 300; ++i) deep.insert(deep.size() / 2, u"<a></a>");
    const struct {
        const char* label;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"only the mark", {0xFF, 0xFE}},
        {"no byte-order mark", testkit::Utf16Bytes(movie, false)},
        {"UTF-8 with its mark", Bytes(utf8.begin(), utf8.end())},
        {"big-endian", bigEndian},
        {"unclosed element", Utf16File(u"<Movie><Scene></Movie>")},
        {"cut short", Utf16File(u"<Movie Platform=\"GLES")},
        {"unquoted attribute", Utf16File(u"<Movie Platform=GLESPlatform/>")},
        {"character reference without ;", Utf16File(u"<Movie Platform=\"&#65\"/>")},
        {"text at the top", Utf16File(u"Movie")},
        {"too deep", Utf16File(deep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(u"\\bad.odv", c.file);
        // The capture must exist before Open runs, since the line it checks is written during that
        // call.
        TraceCapture trace;
        ondrel::XmlDeserializerDocument document;
        EXPECT_FALSE(document.Open(u"\\bad.odv"));
        // Exactly one line for each failure, and the assertion also guards the index 0 below.
        ASSERT_EQ(trace.Lines().size(), 1u);
        EXPECT_NE(trace.Lines()[0].find("\\bad.odv"), std::string::npos) << trace.Lines()[0];
        DeserializerNodeList nodes;
        // A document whose Open failed gives out no nodes, neither as a list nor as the document
        // node.
        EXPECT_FALSE(document.GetAllNodes(nodes));
        DeserializerNodePtr node;
        EXPECT_FALSE(document.GetDocumentNode(node));
    }
    ondrel::XmlDeserializerDocument document;
    // A null path is refused by the return value as well. It runs outside the capture, so no trace
    // is asked of it.
    EXPECT_FALSE(document.Open(nullptr));
}

}  // namespace
