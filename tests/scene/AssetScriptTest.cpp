/*
 * Checks how an asset's script properties run in a Lua state and when onLoad fires afterwards. A
 * test sets the properties, attaches the asset with a context that carries the state, and calls
 * OnLoad or RunScript; it then reads Lua globals, the trace and a LoadCounter. A plain asset fires
 * onLoad even if its script fails, while a behaviour does not.
 */
#include "SceneTestKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/Behavior.h"
#include "ondrel/LuaBind.h"
#include "ondrel/ScriptProperty.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>

namespace {

using scene_test::TestNode;

// Makes the inherited OnLoad public, so that the tests can call it directly.
class ExposedBehavior : public ondrel::Behavior {
public:
    using Behavior::OnLoad;
};

// Counts the firings of an asset's onLoad.
struct LoadCounter {
    // Connects its own address, so the counter must stay in place for as long as the asset may
    // fire.
    explicit LoadCounter(ondrel::Asset& asset) { asset.GetOnLoad_Script().Connect(this, &LoadCounter::OnLoad); }
    void OnLoad(tarnwell::SwigScriptObject /*object*/) { ++count; }
    int count = 0;
};

class AssetScript : public scene_test::SceneTest {
protected:
    // The state is checked before it is used, and the error handler is in place before a script
    // runs. Assets get the state through context, so each test passes that to OnAttached before
    // loading.
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(state);
        ondrel::LuaOpenDiagnostics(state.get());
        lua_getawesomedata(state.get())->SetErrorHandler(&ondrel::LuaError);
        context.state = state.get();
    }

    // The global as a number; -1 when it is not a number.
    double Global(const char* name) {
        // An unset global is pushed as nil and gives -1. lua_isnumber also accepts numeric
        // strings, so "2" would read as 2. The pop leaves the stack as it was.
        lua_getglobal(state.get(), name);
        const double value = lua_isnumber(state.get(), -1) ? lua_tonumber(state.get(), -1) : -1;
        lua_pop(state.get(), 1);
        return value;
    }

    bool Traced(const std::string& text) const {
        const std::vector<std::string> lines = trace.Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    tarnwell::LuaStatePtr state{tarnwell::NewLuaState()};
    ondrel::ObjectContext context;
    TraceCapture trace;
};

TEST_F(AssetScript, InlineScriptRunsOnEveryLoadAndOnLoadFollows) {
    TestNode node("node", nullptr);
    SetText(node, u"Script", u"ran = (ran or 0) + 1");
    ASSERT_TRUE(node.OnAttached(context));
    LoadCounter loads(node);

    node.OnLoad();
    node.OnLoad();
    // The first load turns nil into 0 + 1 = 1, the second makes it 2; both loads use the same
    // state.
    EXPECT_EQ(Global("ran"), 2);
    EXPECT_EQ(loads.count, 2);
}

TEST_F(AssetScript, ScriptErrorsAreReportedAndAPlainAssetStillFiresOnLoad) {
    // The first source fails when compiled; the second compiles and fails when run.
    const struct {
        const char16_t* source;
        const char* traced;
    } cases[] = {
        {u"this is not a script", "Lua Compile Error: "},
        {u"error('boom')", "boom"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.traced);
        TestNode node("node", nullptr);
        SetText(node, u"Script", check.source);
        ASSERT_TRUE(node.OnAttached(context));
        LoadCounter loads(node);

        EXPECT_FALSE(node.RunScript());
        EXPECT_TRUE(Traced(check.traced));
        // OnLoad still fires the event once, although RunScript has just failed for the same
        // script.
        node.OnLoad();
        EXPECT_EQ(loads.count, 1);
        // A failed script must leave nothing on the Lua stack, or leftovers would pile up over
        // repeated loads.
        EXPECT_EQ(lua_gettop(state.get()), 0);
    }
}

TEST_F(AssetScript, BinaryDocumentsCarryTheScriptAsAStoredChunk) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Object").Property(u"Script").Script(u"Value", u"chunk = 7");
    TestNode node("node", nullptr);
    ASSERT_TRUE(node.GetPropertyList()->Load(*Node(builder, u"Object", ondrel::DocumentFormat::Binary)));
    ASSERT_TRUE(node.OnAttached(context));

    EXPECT_TRUE(node.RunScript());
    EXPECT_EQ(Global("chunk"), 7);
}

TEST_F(AssetScript, BehaviourRunsItsScriptFileAfterTheInlineScript) {
    // The file: UTF-16LE behind a byte-order mark.
    std::string file = "\xFF\xFE";
    // Each ASCII character becomes its own byte and a zero high byte, so 'o' is stored as 6F 00.
    for (const char c : std::string("order = (order or '') .. 'file'")) {
        file.push_back(c);
        file.push_back('\0');
    }
    MakeHostFile("scripts/b.lua", file);

    ExposedBehavior behaviour;
    SetText(behaviour, u"Script", u"order = (order or '') .. 'inline,'");
    SetText(behaviour, u"Script File", u"\\scripts\\b.lua");
    ASSERT_TRUE(behaviour.OnAttached(context));
    LoadCounter loads(behaviour);

    // The inline script turns nil into "inline,", and the file then appends "file"; the other
    // order would give "fileinline,".
    behaviour.OnLoad();
    lua_getglobal(state.get(), "order");
    EXPECT_STREQ(lua_tostring(state.get(), -1), "inline,file");
    // Popped only after the comparison, since the pointer from lua_tostring is good only while the
    // value is on the stack.
    lua_pop(state.get(), 1);
    EXPECT_EQ(loads.count, 1);
}

// A failure in either the inline script or the script file must keep onLoad from firing.
TEST_F(AssetScript, BehaviourStopsAtAFailingScript) {
    const struct {
        const char* what;
        const char16_t* inlineScript;
        const char16_t* file;
    } cases[] = {
        {"inline compile error", u"not a script", u""},
        {"missing file", u"", u"\\scripts\\missing.lua"},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.what);
        ExposedBehavior behaviour;
        SetText(behaviour, u"Script", check.inlineScript);
        SetText(behaviour, u"Script File", check.file);
        ASSERT_TRUE(behaviour.OnAttached(context));
        LoadCounter loads(behaviour);

        behaviour.OnLoad();
        EXPECT_EQ(loads.count, 0);
    }
}

}  // namespace
