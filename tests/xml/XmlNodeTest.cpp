/*
 * Checks what XmlNode and XmlAttribute give back from small documents: names, values and
 * attributes as UTF-16, found by name or in document order. Each document is built from a text by
 * LoadText, and the test then goes from the root to children, siblings and attributes, with S
 * making the results comparable. A lookup that finds nothing gives an empty node or attribute that
 * can still be asked further, so calls can be chained. Nodes and attributes keep their document
 * alive, so the root may be dropped before them.
 */
#include "XmlTestFiles.h"

#include <random>
#include <vector>

using tarnwell::XmlAttribute;
using tarnwell::XmlNode;

namespace {

using XmlNodes = XmlFiles;

TEST_F(XmlNodes, TextInEveryScriptSurvivesNamesAttributesAndValues) {
    // Element names, attribute names and values each mix scripts, and some characters lie beyond
    // U+FFFF and take two units, so a conversion that goes wrong in just one of these places
    // shows.
    const XmlNode root = LoadText(
        u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
        u"<\u043A\u043E\u0440\u0435\u043D\u044C \u044F\u0437\u044B\u043A=\"\u0440\u0443\u0441\" "
        u"\u540D\u524D=\"\u6771\u4EAC\" emoji=\"\U0001F600\">"
        u"<\u5B50>\u65E5\u672C\u8A9E</\u5B50>"
        u"<\U0001D4B3 v=\"\U0001F600x\">\U0001F600</\U0001D4B3>"
        u"</\u043A\u043E\u0440\u0435\u043D\u044C>");
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(S(root.GetName()), u"\u043A\u043E\u0440\u0435\u043D\u044C");

    Bstrlib::BString text;
    ASSERT_TRUE(root.GetAttributeText(u"\u044F\u0437\u044B\u043A", text));
    EXPECT_EQ(S(text), u"\u0440\u0443\u0441");
    ASSERT_TRUE(root.GetAttributeText(u"\u540D\u524D", text));
    EXPECT_EQ(S(text), u"\u6771\u4EAC");
    ASSERT_TRUE(root.GetAttributeText(u"emoji", text));
    EXPECT_EQ(S(text), u"\U0001F600");

    const XmlNode cjk = root.GetChild(u"\u5B50");
    EXPECT_EQ(S(cjk.GetValue()), u"\u65E5\u672C\u8A9E");
    // The search by name starts behind the node it is called on, so it goes from the first child
    // to the second.
    const XmlNode astral = cjk.GetNextSibling(u"\U0001D4B3");
    ASSERT_TRUE(astral.IsValid());
    EXPECT_EQ(S(astral.GetName()), u"\U0001D4B3");
    EXPECT_EQ(S(astral.GetValue()), u"\U0001F600");
    EXPECT_EQ(S(astral.GetAttributeAsString(u"v").Value), u"\U0001F600x");
}

// The pieces sit at the edges of the UTF-8 widths: U+007F is the last with one byte, U+0080 and
// U+07FF the first and last with two, U+0800 and U+FFFF with three, and U+1F600 takes four. A lone
// U+D800 may happen to stand before a lone U+DC00 and form a pair, which must also come back as
// the same two units.
TEST_F(XmlNodes, EveryUnitSurvivesTheRoundTripThroughUtf8) {
    // Runs of every length and every width, surrogate pairs and lone surrogates, at every alignment.
    const std::u16string pieces[] = {u"a",      u"bc",     u" d e",   u"\u007F", u"\u0080", u"\u00E9", u"\u07FF",
                                     u"\u0800", u"\u0416", u"\u65E5", u"\uFFFF", u"\U0001F600",
                                     std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00')};
    // The fixed seed gives the same texts on each run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        std::u16string text;
        for (int i = 0; i < 40; ++i) text += pieces[random() % std::size(pieces)];
        // The pieces contain no markup characters or quotes, so the text can go unescaped into
        // both the attribute and the element.
        const XmlNode root = LoadText(u"<r v=\"" + text + u"\">" + text + u"</r>");
        ASSERT_TRUE(root.IsValid()) << "round " << round;
        EXPECT_EQ(S(root.GetValue()), text) << "round " << round;
        EXPECT_EQ(S(root.GetAttributeAsString(u"v").Value), text) << "round " << round;
    }
}

TEST_F(XmlNodes, ReferencesAndEntitiesAreTranslated) {
    // Decimal and hexadecimal references are mixed: 1088 is 0x440, 233 is 0xE9 and 128512 is
    // 0x1F600. U+10FFFF is the largest code point there is and becomes two units.
    const XmlNode root = LoadText(
        u"<r a=\"&#x41F;&#1088;&#x438;\" b='&#xE9;&#233;&quot;&apos;' c=\"&#x1F600;&#x10FFFF;\">"
        u"&lt;&amp;&gt; &#x65E5;&#26412; &#128512;</r>");
    ASSERT_TRUE(root.IsValid());
    const struct {
        const char16_t* attribute;
        std::u16string expected;
    } cases[] = {
        {u"a", u"\u041F\u0440\u0438"},
        {u"b", u"\u00E9\u00E9\"'"},
        {u"c", u"\U0001F600\U0010FFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(root.GetAttributeAsString(c.attribute).Value), c.expected);
    EXPECT_EQ(S(root.GetValue()), u"<&> \u65E5\u672C \U0001F600");
}

TEST_F(XmlNodes, ChildrenAndSiblingsByNameOrInDocumentOrder) {
    const XmlNode root = LoadText(u"<a x=\"1\">t<b n=\"1\"/>\r\n  <B/><c/><b n=\"2\">u</b></a>");
    ASSERT_TRUE(root.IsValid());
    // An element's value is its own text, here the part before the first b; the "u" inside the
    // later b is not added.
    EXPECT_EQ(S(root.GetValue()), u"t");

    // Unnamed: the first child node, which here is the text node.
    const XmlNode text = root.GetChild();
    ASSERT_TRUE(text.IsValid());
    EXPECT_FALSE(text.IsElement());
    EXPECT_EQ(S(text.GetName()), u"");
    EXPECT_EQ(S(text.GetValue()), u"t");

    std::vector<std::u16string> names;
    // Without a name the walk visits each following sibling. It starts behind the text node, so
    // only the elements are collected.
    for (XmlNode node = text.GetNextSibling(); node.IsValid(); node = node.GetNextSibling()) {
        names.push_back(S(node.GetName()));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"b", u"B", u"c", u"b"}));  // white space made no nodes

    const XmlNode first = root.GetChild(u"b");
    Bstrlib::BString n;
    ASSERT_TRUE(first.GetAttributeText(u"n", n));
    EXPECT_EQ(S(n), u"1");
    // The named search passes over B and c, which stand between the two b elements.
    const XmlNode second = first.GetNextSibling(u"b");
    ASSERT_TRUE(second.GetAttributeText(u"n", n));
    EXPECT_EQ(S(n), u"2");
    EXPECT_EQ(S(second.GetValue()), u"u");
    EXPECT_FALSE(second.GetNextSibling(u"b").IsValid());
    EXPECT_EQ(S(root.GetChild(u"B").GetName()), u"B");  // exact case
    EXPECT_FALSE(root.GetChild(u"C").IsValid());
    // "t" is the content of the text node and not a name, so a search for it finds nothing.
    EXPECT_FALSE(root.GetChild(u"t").IsValid());
    EXPECT_EQ(S(root.GetChild(Bstrlib::BString()).GetValue()), u"t");  // an empty name is no name
}

TEST_F(XmlNodes, AttributesAsTextOptionalAndFlag) {
    const XmlNode root = LoadText(u"<r empty=\"\" t1=\"true\" t2=\"TRUE\" t3=\"True\" f1=\"1\" f2=\"yes\" f3=\"truex\" "
                                  u"f4=\"\" dup=\"first\" dup=\"second\"/>");
    ASSERT_TRUE(root.IsValid());

    // The text is given a value first, to show that a failed lookup leaves the caller's string as
    // it was.
    Bstrlib::BString text = u"untouched";
    EXPECT_FALSE(root.GetAttributeText(u"missing", text));
    EXPECT_EQ(S(text), u"untouched");
    // An empty name finds nothing here, unlike in FindAttribute, where it stands for the first
    // attribute.
    EXPECT_FALSE(root.GetAttributeText(Bstrlib::BString(), text));
    // A repeated attribute name does not make the document invalid; the first one in the document
    // is returned.
    EXPECT_TRUE(root.GetAttributeText(u"dup", text));
    EXPECT_EQ(S(text), u"first");

    EXPECT_FALSE(root.GetAttributeAsString(u"missing").HasValue);
    // An attribute that is present but empty still has a value, which sets it apart from a missing
    // one.
    const auto empty = root.GetAttributeAsString(u"empty");
    EXPECT_TRUE(empty.HasValue);
    EXPECT_EQ(S(empty.Value), u"");

    const struct {
        const char16_t* name;
        bool present;
        bool flag;
    } flags[] = {
        {u"t1", true, true},  {u"t2", true, true},  {u"t3", true, true},  {u"f1", true, false},
        {u"f2", true, false}, {u"f3", true, false}, {u"f4", true, false}, {u"none", false, true},
    };
    for (const auto& c : flags) {
        // Starts as true so that both outcomes show. Text other than "true", in whatever case,
        // sets the flag to false, while a missing attribute leaves it true. The returned value
        // says whether the attribute exists, not what it holds.
        bool flag = true;
        EXPECT_EQ(root.GetAttributeAsBool(c.name, flag), c.present) << "case " << &c - flags;
        EXPECT_EQ(flag, c.flag);
    }
}

TEST_F(XmlNodes, AttributesCanBeWalkedInDocumentOrder) {
    const XmlNode root = LoadText(u"<r b=\"2\" a=\"1\" b=\"3\"><c/></r>");
    std::vector<std::u16string> seen;
    // The empty name asks for the first attribute, which is where the walk begins.
    for (XmlAttribute attribute = root.FindAttribute(Bstrlib::BString()); attribute.IsValid();
         attribute = attribute.GetNextAttribute()) {
        seen.push_back(S(attribute.GetName()) + u"=" + S(attribute.GetValue()));
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"b=2", u"a=1", u"b=3"}));
    // GetNextAttribute follows the document order whatever the names are, so behind a comes the
    // second b with 3.
    EXPECT_EQ(S(root.FindAttribute(u"a").GetNextAttribute().GetValue()), u"3");
    EXPECT_FALSE(root.FindAttribute(u"z").IsValid());
    EXPECT_FALSE(root.GetChild(u"c").FindAttribute(Bstrlib::BString()).IsValid());
}

TEST_F(XmlNodes, ShortAsciiNamesAndValuesReadLikeAllOthers) {
    // Short ASCII names and values are converted the short way; lengths on both sides of where that ends, with
    // and without a unit beyond ASCII at the end, find and read the same.
    for (const std::size_t length : {2, 31, 32, 33, 63, 64, 65, 200}) {
        for (const std::u16string tail : {u"", u"\u00E9", u"\U0001F600"}) {
            // Name and value have the same length but different letters, so a mix-up between the
            // two would show in the comparisons.
            const std::u16string name = std::u16string(length, u'n') + tail;
            const std::u16string value = std::u16string(length, u'v') + tail;
            // The x stands in front of the two children that carry the long name, so finding the
            // first of them by name means passing over another element.
            const XmlNode root = LoadText(u"<" + name + u" " + name + u"=\"" + value + u"\"><x/><" + name + u"/><" +
                                          name + u"/></" + name + u">");
            ASSERT_TRUE(root.IsValid()) << length;
            EXPECT_EQ(S(root.GetName()), name);
            Bstrlib::BString text;
            ASSERT_TRUE(root.GetAttributeText(Bstrlib::BString(name.data(), static_cast<std::int32_t>(name.size())),
                                              text))
                << length;
            EXPECT_EQ(S(text), value);
            EXPECT_EQ(S(root.FindAttribute(name.c_str()).GetValue()), value);
            // Dropping the last two units removes a whole surrogate pair where there is one, and
            // the added n makes the result exactly one unit shorter than the name. With length 2
            // and no tail, "nn" becomes "n".
            const std::u16string shorter = u"n" + name.substr(0, name.size() - 2);
            EXPECT_FALSE(root.GetAttributeAsString(shorter.c_str()).HasValue) << length;
            // One unit more than the name. Together with the shorter one it shows that a common
            // beginning is not enough for a match.
            EXPECT_FALSE(root.GetAttributeAsString((name + u"n").c_str()).HasValue) << length;
            const XmlNode child = root.GetChild(name.c_str());
            ASSERT_TRUE(child.IsValid()) << length;
            EXPECT_TRUE(child.GetNextSibling(name.c_str()).IsValid()) << length;
            EXPECT_FALSE(root.GetChild(shorter.c_str()).IsValid()) << length;
        }
    }
}

TEST_F(XmlNodes, EmptyNodesAnswerEverythingEmpty) {
    // A default-made node has no document behind it, yet each of these calls must return an empty
    // result.
    const XmlNode empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsElement());
    EXPECT_FALSE(empty.GetChild().IsValid());
    EXPECT_FALSE(empty.GetChild(u"a").IsValid());
    EXPECT_FALSE(empty.GetNextSibling().IsValid());
    EXPECT_FALSE(empty.GetNextSibling(u"a").IsValid());
    EXPECT_EQ(S(empty.GetName()), u"");
    EXPECT_EQ(S(empty.GetValue()), u"");
    EXPECT_FALSE(empty.GetAttributeAsString(u"a").HasValue);
    bool flag = false;
    EXPECT_FALSE(empty.GetAttributeAsBool(u"a", flag));
    EXPECT_FALSE(empty.FindAttribute(Bstrlib::BString()).IsValid());
    EXPECT_FALSE(XmlAttribute().GetNextAttribute().IsValid());
}

TEST_F(XmlNodes, NodesKeepTheirDocumentAlive) {
    XmlNode child;
    XmlAttribute attribute;
    {
        const XmlNode root = LoadText(u"<r><c k=\"v\">text</c></r>");
        // Both are taken from the root's tree and outlive the root variable, so from the end of
        // this block they alone hold the document.
        child = root.GetChild(u"c");
        attribute = child.FindAttribute(u"k");
    }
    EXPECT_EQ(S(child.GetValue()), u"text");
    EXPECT_EQ(S(attribute.GetValue()), u"v");
    const XmlNode copy = child;
    // Resetting child must not take the document away from copy, which holds it in its own right.
    child = XmlNode();
    EXPECT_EQ(S(copy.GetName()), u"c");
}

TEST_F(XmlNodes, ElementsNamedLikeScriptTableKeysAreOrdinaryElements) {
    // The root and one of its children share the name _value, and _attribs is both an attribute
    // and an element. Each lookup must find its own kind, and GetChild must return the inner
    // _value with the text "v".
    const XmlNode root = LoadText(u"<_value _attribs=\"1\"><_count>2</_count><_attribs/><_value>v</_value></_value>");
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(S(root.GetName()), u"_value");
    EXPECT_EQ(S(root.GetChild(u"_count").GetValue()), u"2");
    EXPECT_TRUE(root.GetChild(u"_attribs").IsElement());
    EXPECT_EQ(S(root.GetChild(u"_value").GetValue()), u"v");
    EXPECT_EQ(S(root.GetAttributeAsString(u"_attribs").Value), u"1");
}

}  // namespace
