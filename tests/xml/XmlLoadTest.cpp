/*
 * Checks which files XmlDocument turns into a tree and which it refuses. A refusal covers the
 * whole document and shows as an invalid node, not as an exception or a partial tree. The cases go
 * through byte-order marks, malformed markup, truncation and the limits kMaxDepth and
 * kMaxFileBytes, each tried at the limit and just beyond it. Load takes raw bytes, so that damaged
 * encodings can be written, while LoadText takes the text itself.
 */
#include "XmlTestFiles.h"

#include <filesystem>
#include <string>

using tarnwell::XmlDocument;
using tarnwell::XmlNode;

namespace {

// Elements nested depth levels deep, each opened by open and closed by close.
std::u16string NestedUtf16(std::size_t depth, std::u16string_view open = u"<a>", std::u16string_view close = u"</a>") {
    // With an empty close the elements are never closed, which makes a text that is both too deep
    // and malformed.
    std::u16string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

using XmlLoad = XmlFiles;

TEST_F(XmlLoad, AcceptsEitherByteOrderMarkReadingLittleEndian) {
    const std::u16string document = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<root a=\"1\"/>";
    EXPECT_EQ(S(Load("le.xml", "\xFF\xFE" + testkit::Utf16ByteString(document)).GetName()), u"root");
    // 0xFFFE passes the mark test; the text is still read little-endian.
    EXPECT_EQ(S(Load("swapped.xml", "\xFE\xFF" + testkit::Utf16ByteString(document)).GetName()), u"root");
    // A trailing odd byte is ignored.
    EXPECT_EQ(S(Load("odd.xml", Utf16File(document) + "x").GetName()), u"root");
}

TEST_F(XmlLoad, RefusesFilesThatAreNotLittleEndianUtf16Xml) {
    const std::u16string document = u"<root a=\"1\"><b>t</b></root>";
    const struct {
        const char* name;
        // The file's raw content, mark included. In the big-endian case the mark is accepted but
        // the units are still read low byte first: '<' is stored as 00 3C and read as U+3C00, so
        // no root element is found. The NUL case passes its length, 6 + 1 + 7 = 14 units, because
        // the literal would otherwise end at the NUL.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"mark only", "\xFF\xFE"},
        {"one byte", "\xFF"},
        {"white space only", Utf16File(u" \r\n\t ")},
        {"no byte-order mark", testkit::Utf16ByteString(document)},
        {"big-endian", "\xFE\xFF" + testkit::Utf16ByteString(document, true)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<root/>"},
        {"text before the root", Utf16File(u"x<root/>")},
        {"unclosed element", Utf16File(u"<root><b></root")},
        {"mismatched closing tag", Utf16File(u"<root><b></c></root>")},
        {"unclosed attribute text", Utf16File(u"<root a=\"1/>")},
        {"attribute without quotes", Utf16File(u"<root a=1/>")},
        {"character reference beyond Unicode", Utf16File(u"<root>&#x110000;</root>")},
        {"reference without semicolon", Utf16File(u"<root>&#65</root>")},
        {"unterminated comment", Utf16File(u"<root><!-- x </root>")},
        {"unterminated CDATA", Utf16File(u"<root><![CDATA[ x </root>")},
        {"element without name", Utf16File(u"<root>< /></root>")},
        {"NUL inside the root", Utf16File(std::u16string(u"<root>\0</root>", 14))},
    };
    for (const auto& c : cases) {
        const XmlNode node = Load("bad.xml", c.bytes);
        EXPECT_FALSE(node.IsValid()) << c.name;
        // A refused load still gives a node that can be asked for its name and children; the
        // answers are empty.
        EXPECT_EQ(S(node.GetName()), u"") << c.name;
        EXPECT_FALSE(node.GetChild().IsValid()) << c.name;
    }
    EXPECT_FALSE(XmlDocument::Create(tarnwell::URL(u"\\missing.xml")).IsValid());
    EXPECT_FALSE(XmlDocument::Create(tarnwell::URL()).IsValid());
    // This path climbs above the root folder and must give no document.
    EXPECT_FALSE(XmlDocument::Load(tarnwell::URL(u"\\..\\outside.xml")).IsValid());
}

TEST_F(XmlLoad, EveryTruncationOfADocumentFailsCleanly) {
    // Nothing follows the root's closing tag, so each shorter prefix lacks at least its final '>'
    // and has to fail. The prefixes are cut by UTF-16 unit, so some end in the middle of the
    // surrogate pair in the element name.
    const std::u16string document =
        u"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e 'x'>]><!-- c -->"
        u"<r a=\"&#x41F;&amp;\" b='2'><x>\u0422\u0435\u043A\u0441\u0442 &#128512; &lt;</x>"
        u"<![CDATA[<raw>]]><?pi data?><y/><\U0001F600 z=\"1\">\u65E5</\U0001F600></r>";
    ASSERT_TRUE(LoadText(document).IsValid());
    for (std::size_t length = 0; length < document.size(); ++length) {
        EXPECT_FALSE(LoadText(document.substr(0, length)).IsValid()) << "length " << length;
    }
}

TEST_F(XmlLoad, NestingIsCappedAtTheMaximumDepth) {
    const std::size_t cap = XmlDocument::kMaxDepth;
    EXPECT_TRUE(LoadText(NestedUtf16(cap)).IsValid());
    EXPECT_FALSE(LoadText(NestedUtf16(cap + 1)).IsValid());
    EXPECT_FALSE(LoadText(NestedUtf16(200000)).IsValid());                    // far beyond: refused, no stack overflow
    EXPECT_FALSE(LoadText(NestedUtf16(200000, u"<a>", u"")).IsValid());       // unclosed
    // Were the "/>" inside the quotes taken as the end of the tag, the elements would count as
    // self-closed and the depth would go unnoticed.
    EXPECT_FALSE(LoadText(NestedUtf16(cap + 1, u"<a x='>' y=\"/>\">")).IsValid());  // '>' inside attribute texts
    // Quotes are legal in names here, so they must not hide the elements that follow them.
    EXPECT_TRUE(LoadText(NestedUtf16(cap, u"<a\"b>", u"</a\"b>")).IsValid());
    EXPECT_FALSE(LoadText(NestedUtf16(cap + 1, u"<a\"b>", u"</a\"b>")).IsValid());
    // The '[' is never closed. A depth count that waited for ']' here would miss the elements that
    // follow.
    EXPECT_FALSE(LoadText(u"<r><!x [ >" + NestedUtf16(cap + 1) + u"</r>").IsValid());
}

TEST_F(XmlLoad, MarkupThatOnlyLooksLikeElementsDoesNotCount) {
    // Collects 300 openings each in a comment, a CDATA section, a processing instruction and an
    // attribute text. None of them opens an element; the one real element in it is the self-closed
    // b.
    std::u16string noise = u"<!-- ";
    for (int i = 0; i < 300; ++i) noise += u"<a>";
    noise += u" --><![CDATA[";
    for (int i = 0; i < 300; ++i) noise += u"<a>";
    noise += u"]]><?pi ";
    for (int i = 0; i < 300; ++i) noise += u"<a>";
    noise += u"?><b c='";
    for (int i = 0; i < 300; ++i) noise += u"<a>";
    noise += u"'/>";
    const std::u16string doctype = u"<!DOCTYPE a [<!ENTITY e '<a><a><a>'> [<a>]]>";
    // The noise is part of the closing text, so it appears at each level. At the innermost one, b
    // sits inside kMaxDepth - 1 elements and reaches the cap exactly, so a single opening wrongly
    // counted there would have the document refused.
    const XmlNode root = LoadText(doctype + NestedUtf16(XmlDocument::kMaxDepth - 1, u"<a>", noise + u"</a>") + u" ");
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(S(root.GetName()), u"a");
}

TEST_F(XmlLoad, FilesBeyondTheSizeLimitAreRefused) {
    const std::string small = Utf16File(u"<a/>");
    // Adding 2 keeps the file at a whole number of UTF-16 units, so the size alone decides the
    // result.
    for (const std::size_t size : {XmlDocument::kMaxFileBytes, XmlDocument::kMaxFileBytes + 2}) {
        // Written anew in each round, since the round before left the file enlarged.
        Write("big.xml", small);
        std::filesystem::resize_file(HostPath("big.xml"), size);  // the rest reads as NUL units: the text ends
        EXPECT_EQ(XmlDocument::Create(tarnwell::URL(u"\\big.xml")).IsValid(), size == XmlDocument::kMaxFileBytes)
            << size;
    }
}

}  // namespace
