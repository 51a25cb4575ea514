/*
 * Converts small XML files into a Lua table and checks the result by evaluating Lua expressions
 * against it. Each test starts with an empty global "doc"; Convert writes the file and fills that
 * table, and ExpectValues compares the text of expressions such as doc.a.b[1]._value. Text,
 * attributes and the length of a list are kept under _value, _attribs and _count, next to the
 * child elements.
 */
#include "ScriptFixture.h"

#include "kit/TempDeviceRoot.h"
#include "kit/Utf16ByteString.h"

#include "platform/Text.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/XmlDocument.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace scriptref_test {
namespace {

class XmlToLuaTableTest : public ScriptFixture {
protected:
    void SetUp() override { Run("doc = {}"); }

    // Writes the text as a little-endian UTF-16 file with a byte-order mark and converts it into the
    // script table held by the global "doc".
    void Convert(std::u16string_view text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the conversion opens it.
        std::ofstream(device_.path() / "doc.xml", std::ios::binary) << "\xFF\xFE" << testkit::Utf16ByteString(text);
        tarnwell::XmlDocument::ToLuaTable(tarnwell::URL(u"\\doc.xml"), Global("doc"));
    }

    tarnwell::LuaObjectRef Global(const char* name) {
        lua_getglobal(L, name);
        // The reference must be taken before the pop, while the value is still on the stack.
        tarnwell::LuaObjectRef value(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // tostring() of each expression, compared with the expected text.
    void ExpectValues(const std::vector<std::pair<const char*, const char*>>& expectations) {
        for (const auto& [expression, expected] : expectations) {
            // tostring() lets absent values and numbers be compared as text too, as "nil" or "3".
            const std::string chunk = std::string("return tostring(") + expression + ")";
            ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
            EXPECT_STREQ(lua_tostring(L, -1), expected) << expression;
            lua_pop(L, 1);
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }

private:
    testkit::ScopedDeviceRoot device_;
};

TEST_F(XmlToLuaTableTest, ElementsBecomeTablesAndRepeatedNamesBecomeLists) {
    // The three b elements form one list although c stands between the first two; c occurs once,
    // so it stays a plain table without _count.
    Convert(u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
            u"<a x=\"1\" y=\"\u00e9t\u00e9\">t<b/><c k=\"v\">inner</c><b><d/></b><!-- note --><b/></a>");
    ExpectValues({
        {"doc.a._value", "t"},
        {"doc.a._attribs.x", "1"},
        {"doc.a._attribs.y", "\xC3\xA9t\xC3\xA9"},
        {"doc.a._count", "nil"},
        {"doc.a.b._count", "3"},
        {"doc.a.b[1]._value", ""},
        {"doc.a.b[1]._attribs", "nil"},
        {"type(doc.a.b[2].d)", "table"},
        {"type(doc.a.b[3])", "table"},
        {"doc.a.b[4]", "nil"},
        {"doc.a.c._value", "inner"},
        {"doc.a.c._attribs.k", "v"},
        {"doc.a.c._count", "nil"},
    });
}

TEST_F(XmlToLuaTableTest, ElementsNamedLikeTheConversionKeysAreLeftOut) {
    // These elements would overwrite the text, the count or the attributes of their parent. The
    // rule holds at every level: the _count inside the second b is dropped as well, while the
    // three b elements are still counted.
    Convert(u"<a>text<_value>other</_value><_count/><_attribs k=\"v\"/><b/><b><_count/></b><b/></a>");
    ExpectValues({
        {"doc.a._value", "text"},
        {"doc.a._count", "nil"},
        {"doc.a._attribs", "nil"},
        {"doc.a.b._count", "3"},
        {"doc.a.b[2]._count", "nil"},
    });
}

TEST_F(XmlToLuaTableTest, DeeplyNestedDocumentsConvertCompletely) {
    std::u16string text;
    // Far more than the 20 stack slots Lua guarantees to a C function, so a conversion that keeps
    // one value per level on the stack must grow it.
    const int depth = 200;
    for (int i = 0; i < depth; ++i) {
        text += u"<n>";
    }
    text += u"deepest";
    for (int i = 0; i < depth; ++i) {
        text += u"</n>";
    }
    Convert(text);
    // Counting starts at 1 for doc.n and adds one for each nested n, 1 + 199 = 200; the text
    // belongs to the innermost table.
    ExpectValues({{"(function() local t, levels = doc.n, 1\n"
                   "  while t.n do t, levels = t.n, levels + 1 end\n"
                   "  return levels .. ' ' .. t._value end)()",
                   "200 deepest"}});
}

TEST_F(XmlToLuaTableTest, NothingHappensWithoutATableOrADocument) {
    Run("doc.kept = true; notATable = 'text'");
    Convert(u"<a><b/></a>");
    // Convert has left a valid doc.xml on the device and filled the old table. With a fresh table,
    // doc.a stays nil only if none of the three calls below writes to it: a missing file, a target
    // that is a string, and an empty reference.
    Run("doc = {kept = true}");
    tarnwell::XmlDocument::ToLuaTable(tarnwell::URL(u"\\missing.xml"), Global("doc"));
    tarnwell::XmlDocument::ToLuaTable(tarnwell::URL(u"\\doc.xml"), Global("notATable"));
    tarnwell::XmlDocument::ToLuaTable(tarnwell::URL(u"\\doc.xml"), tarnwell::LuaObjectRef());
    ExpectValues({{"doc.kept", "true"}, {"doc.a", "nil"}, {"notATable", "text"}});
}

}  // namespace
}  // namespace scriptref_test
