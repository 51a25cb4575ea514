// XML documents and nodes as page scripts read them: walking a file's elements, attributes as optional values,
// empty nodes from failed look-ups, and a document turned into a table.

#include "ShellScriptFixture.h"

#include "tarnwell/optional.h"
#include "tarnwell/swig/Runtime.h"

namespace shellscript {
namespace {

// Runs short Lua chunks against a small XML file and compares what the script bindings give back,
// mostly as text. SetUp writes the file and leaves its top element in the Lua global root, which
// the tests then read, so every chunk of a test works on the same Lua state. Run answers an empty
// string when the chunk raised nothing, Eval gives the value of an expression, and FailsWith looks
// for an error text. Optional flags have no script methods, so OptionalBoolOf reads them from the
// C++ object behind the proxy.
class XmlClassesTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        // Two feeds followed by a note let the tests tell a search by name from a step to the next
        // element. The live attribute is "TRUE" on one and "no" on the other, which gives a true
        // and a false that are both present.
        testkit::WriteUtf16File(u"\\feeds.xml",
                                "<?xml version=\"1.0\"?>\n"
                                "<feeds version=\"2\"><feed name=\"news\" live=\"TRUE\">Daily</feed>"
                                "<feed name=\"sport\" live=\"no\"/><note>n</note></feeds>");
        // The raw string leaves both backslashes to Lua, whose own escape makes them one, matching
        // the name written above. The variable is global because a local would end with this
        // chunk.
        ASSERT_EQ(Run(R"(root = XmlDocument_Create(URL("\\feeds.xml")))"), "");
    }

    // The flag and value of the optional<bool> that the expression gives, as "<has value> <value>".
    std::string OptionalBoolOf(const std::string& expression) {
        // The height is kept so that one lua_settop at the end drops whatever the chunk left, be
        // it a result or an error message.
        const int top = lua_gettop(state);
        std::string result = "<not an optional>";
        const std::string chunk = "return " + expression;
        if (luaL_dostring(state, chunk.c_str()) == 0) {
            if (const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, -1)) {
                // The proxy's type is not checked here, so the expression must give an
                // optional<bool> and no other wrapped type.
                const auto* value = static_cast<const tarnwell::optional<bool>*>(proxy->ptr);
                // Value is read even when HasValue is false, so "false false" also pins down what
                // a missing flag holds.
                result = std::string(value->HasValue ? "true " : "false ") + (value->Value ? "true" : "false");
            }
        }
        // Comes after the read, since the stack may hold the last reference to the proxy and the
        // collector could then release the flag.
        lua_settop(state, top);
        return result;
    }
};

TEST_F(XmlClassesTest, NodesWalkTheDocument) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // GetChild and GetNextSibling take the next element of any name unless given one. From the
    // first feed, GetNextSibling('feed') gives "sport", while two plain steps pass it and reach
    // the note. The search only goes forward, so no feed is found after the note.
    const Case cases[] = {
        {"root:IsValid()", "true"},
        {"root.Name", "feeds"},
        {"root:GetName()", "feeds"},
        {"root:GetChild('feed').Value", "Daily"},
        {"root:GetChild('feed'):GetValue()", "Daily"},
        {"root:GetChild('note').Value", "n"},
        {"root:GetChild():GetName()", "feed"},
        {"root:GetChild(true):GetAttributeAsString('name'):GetValue()", "news"},
        {"root:GetChild('feed'):GetNextSibling('feed'):GetAttributeAsString('name'):GetValue()", "sport"},
        {"root:GetChild('feed'):GetNextSibling():GetNextSibling().Name", "note"},
        {"root:GetChild('note'):GetNextSibling('feed'):IsValid()", "false"},
        {"root:GetAttributeAsString('version'):HasValue()", "true"},
        {"root:GetAttributeAsString('version'):GetValue()", "2"},
        {"swig_type(root:GetChild('feed'))", "tarnwell::XmlNode *"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.expected) << c.expression;
    }
}

TEST_F(XmlClassesTest, AMissingAttributeHasNoValueAndReadsEmpty) {
    EXPECT_EQ(Eval("tostring(root:GetAttributeAsString('missing'):HasValue())"), "false");
    // Reading the value without asking HasValue first raises nothing; it gives empty text.
    EXPECT_EQ(Eval("root:GetAttributeAsString('missing'):GetValue()"), "");
    EXPECT_EQ(Eval("swig_type(root:GetAttributeAsString('missing'))"), "tarnwell::optional< Parvel::string > *");
    EXPECT_EQ(OptionalBoolOf("root:GetAttributeAsBool('missing')"), "false false");
}

TEST_F(XmlClassesTest, ABooleanAttributeIsAnOptionalThatScriptsOnlyHold) {
    EXPECT_EQ(OptionalBoolOf("root:GetChild('feed'):GetAttributeAsBool('live')"), "true true")
        << "\"TRUE\" is true, ignoring case";
    // An attribute that is there but not true still has a value, which sets it apart from a
    // missing one, "false false".
    EXPECT_EQ(OptionalBoolOf("root:GetChild('feed'):GetNextSibling():GetAttributeAsBool('live')"), "true false");
    EXPECT_EQ(Eval("swig_type(root:GetAttributeAsBool('version'))"), "tarnwell::optional< bool > *");
    EXPECT_NE(Run("local flag = root:GetAttributeAsBool('version'); return flag:HasValue()"), "")
        << "the optional flag has no class, so no methods";
    EXPECT_EQ(Run("for i = 1, 50 do root:GetAttributeAsBool('version') end collectgarbage()"), "")
        << "collected flags are released";
}

TEST_F(XmlClassesTest, AnEmptyNodeReadsEmptyTextAndGivesEmptyNodes) {
    // A failed look-up gives a node object and not nil, which is why the chained calls below can
    // go on without a check at each step.
    ASSERT_EQ(Run("empty = root:GetChild('nothing')"), "");
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"empty:IsValid()", "false"},
        {"empty.Name", ""},
        {"empty:GetName()", ""},
        {"empty.Value", ""},
        {"empty:GetValue()", ""},
        {"empty:GetChild():IsValid()", "false"},
        {"empty:GetChild('feed'):IsValid()", "false"},
        {"empty:GetNextSibling():IsValid()", "false"},
        {"empty:GetChild():GetChild().Name", ""},
        {"empty:GetAttributeAsString('version'):HasValue()", "false"},
        {"XmlDocument_Create(URL('\\\\missing.xml')):IsValid()", "false"},
        {"XmlDocument_Create(URL('\\\\missing.xml')).Value", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.expected) << c.expression;
    }
    EXPECT_EQ(OptionalBoolOf("empty:GetAttributeAsBool('live')"), "false false");
}

TEST_F(XmlClassesTest, ANodeKeepsItsDocument) {
    // Only the child is kept in a global; the document node is a temporary that nothing in the
    // script refers to afterwards.
    EXPECT_EQ(Run("note = XmlDocument_Create(URL('\\\\feeds.xml')):GetChild('note')"), "");
    // Lua finalises an unreachable userdata in one collection and frees its memory in a later one,
    // hence two.
    EXPECT_EQ(Run("collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("note.Value"), "n");
}

TEST_F(XmlClassesTest, WrongArgumentsRaise) {
    EXPECT_TRUE(FailsWith("root:GetChild('feed', 'note')", "No matching function for overloaded 'XmlNode_GetChild'"));
    EXPECT_TRUE(FailsWith("root:GetNextSibling('feed', 'note')",
                          "No matching function for overloaded 'XmlNode_GetNextSibling'"));
    // A dot call passes no self, so the overloads see no arguments at all. Functions without
    // overloads, such as GetName below, name the bad argument instead.
    EXPECT_TRUE(FailsWith("root.GetChild()", "No matching function for overloaded 'XmlNode_GetChild'"));
    EXPECT_TRUE(FailsWith("root.GetName(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("XmlDocument_Create(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("XmlDocument_Create(root)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("root.Name = 'x'", "Attempt to set immutable variable: Name"));
}

TEST_F(XmlClassesTest, ADocumentFillsATable) {
    // Children are keyed by element name, attributes lie under _attribs and text under _value. A
    // repeated name becomes a list with _count: the two feeds give 2, then feed[1] and feed[2].
    // The single note is reached without an index.
    ASSERT_EQ(Run("t = {} XmlDocument_ToLuaTable(URL('\\\\feeds.xml'), t)"), "");
    EXPECT_EQ(Eval("t.feeds._attribs.version"), "2");
    EXPECT_EQ(Eval("t.feeds.feed._count"), "2");
    EXPECT_EQ(Eval("t.feeds.feed[1]._value"), "Daily");
    EXPECT_EQ(Eval("t.feeds.feed[2]._attribs.name"), "sport");
    EXPECT_EQ(Eval("t.feeds.note._value"), "n");
    EXPECT_EQ(Run("XmlDocument_ToLuaTable(URL('\\\\feeds.xml'), 5)"), "") << "a value that is no table is left alone";
}

}  // namespace
}  // namespace shellscript
