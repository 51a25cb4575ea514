/*
 * Loads Lua source from UTF-16 files below a temporary device root, and from UTF-8 text in memory.
 * LuaLoadFile checks how the file begins, converts the text to UTF-8 and leaves the compiled chunk
 * on the stack, which LoadAndRun then calls. Loaded files are served from the cache under their
 * path in any letter case, so changing a file after its first load has no effect. A refused file
 * gives false, leaves the stack as it was and traces one line, except that an empty file traces
 * nothing.
 */
#include "ScriptState.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TraceCapture.h"
#include "kit/Utf16ByteString.h"

#include "ondrel/LuaBind.h"
#include "ondrel/NameHash.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The script-file cache lives as long as the process, so every test names its own files.

namespace {

using Lines = std::vector<std::string>;

// A script file as the tools write it: the byte-order mark FF FE, then UTF-16 little-endian units.
std::string Utf16File(std::u16string_view text) { return "\xFF\xFE" + testkit::Utf16ByteString(text); }

class LuaLoadFile : public TempDeviceRoot {
protected:
    // Loads the file and, when that worked, runs the chunk and returns its first result as text.
    std::string LoadAndRun(const char16_t* path) {
        // Both the check after a failed load and the clean-up at the end are relative to this
        // height, so a test may call this repeatedly on one state.
        const int top = lua_gettop(script_.get());
        if (!ondrel::LuaLoadFile(script_.get(), path)) {
            EXPECT_EQ(lua_gettop(script_.get()), top) << "a failed load left something on the stack";
            return "<not loaded>";
        }
        // Exactly one result is asked for, so a chunk that returns nothing yields nil, which
        // becomes "<no text>" below.
        EXPECT_EQ(lua_pcall(script_.get(), 0, 1, 0), 0) << lua_tostring(script_.get(), -1);
        const char* result = lua_tostring(script_.get(), -1);
        // Copied before the stack is cut back, because Lua may free the string once it is off the
        // stack.
        const std::string text = result != nullptr ? result : "<no text>";
        lua_settop(script_.get(), top);
        return text;
    }

    ScriptState script_;
};

TEST_F(LuaLoadFile, RunsUtf16SourceWithCyrillicAndNonBmpText) {
    MakeHostFile("Scripts/greeting.lua",
                 Utf16File(u"-- приветствие\r\nlocal text = \"Привет, мир \U0001F600\"\r\nreturn text .. ' ' .. #text\r\n"));
    // The length operator counts UTF-8 bytes: 12 for the first word, 2 for comma and space, 6 for
    // the second word, 1 for the space and 4 for the emoji make 25.
    EXPECT_EQ(LoadAndRun(u"\\Scripts\\greeting.lua"), "Привет, мир 😀 25");
}

TEST_F(LuaLoadFile, ChunkIsNamedByThePath) {
    MakeHostFile("Scripts/failing.lua", Utf16File(u"\nerror('stop')"));
    ASSERT_TRUE(ondrel::LuaLoadFile(script_.get(), u"\\Scripts\\failing.lua"));
    ASSERT_NE(lua_pcall(script_.get(), 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(script_.get(), -1), "[string \"\\Scripts\\failing.lua\"]:2: stop");
}

TEST_F(LuaLoadFile, ReadsEachFileOnceWhateverTheLetterCase) {
    MakeHostFile("Scripts/once.lua", Utf16File(u"return 'first'"));
    EXPECT_EQ(LoadAndRun(u"\\Scripts\\once.lua"), "first");

    MakeHostFile("Scripts/once.lua", Utf16File(u"return 'changed'"));
    EXPECT_EQ(LoadAndRun(u"\\SCRIPTS\\ONCE.LUA"), "first");
    // Even with the file gone the first content is returned, so a cached path does not need the
    // file any more.
    std::filesystem::remove(root() / "Scripts" / "once.lua");
    EXPECT_EQ(LoadAndRun(u"\\Scripts\\Once.lua"), "first");
}

TEST_F(LuaLoadFile, PathsWhoseHashesCollideKeepTheirOwnCode) {
    // One more in the second-to-last unit and 33 less in the last give the same hash.
    ASSERT_EQ(ondrel::NameHash(u"\\COLLIDE\\AZ.LUA"), ondrel::NameHash(u"\\COLLIDE\\B9.LUA"));
    MakeHostFile("Collide/AZ.lua", Utf16File(u"return 'AZ'"));
    MakeHostFile("Collide/B9.lua", Utf16File(u"return 'B9'"));

    EXPECT_EQ(LoadAndRun(u"\\Collide\\AZ.lua"), "AZ");
    // A cache that compared hashes alone would return "AZ" here.
    EXPECT_EQ(LoadAndRun(u"\\Collide\\B9.lua"), "B9");
}

TEST_F(LuaLoadFile, RefusesWhatIsNotUtf16Source) {
    // The first units of precompiled code as written with 16-bit units, and as Lua itself writes it.
    const std::string compiled16("\x1B\0L\0u\0a\0\x51\0\0\0", 12);
    ScriptState other;
    ASSERT_EQ(luaL_loadstring(other.get(), "return 1"), 0);
    std::string dumped;
    // lua_dump hands over the chunk in pieces, so the writer appends each one; returning 0 tells
    // it to go on.
    lua_dump(
        other.get(),
        [](lua_State*, const void* piece, std::size_t size, void* target) {
            static_cast<std::string*>(target)->append(static_cast<const char*>(piece), size);
            return 0;
        },
        &dumped);

    // The refusals come at two stages. The first five files are turned down by their opening
    // bytes, with a message of their own for precompiled code in 16-bit units. The last has a
    // proper mark and passes that check, and is stopped only when its converted text is about to
    // be compiled.
    const struct {
        const char* file;
        std::string content;
        const char* traced;
    } cases[] = {
        {"utf8bom.lua", "\xEF\xBB\xBFreturn 1", "External Lua file \"\\Refused\\utf8bom.lua\" is not a valid unicode file type\n"},
        {"plain.lua", "return 1", "External Lua file \"\\Refused\\plain.lua\" is not a valid unicode file type\n"},
        {"bigendian.lua", std::string("\xFE\xFF\0r", 4), "External Lua file \"\\Refused\\bigendian.lua\" is not a valid unicode file type\n"},
        {"dumped.luac", dumped, "External Lua file \"\\Refused\\dumped.luac\" is not a valid unicode file type\n"},
        {"compiled.luac", compiled16,
         "External Lua file \"\\Refused\\compiled.luac\" is a precompiled chunk; only source files are run\n"},
        // Text that would reach the compiler as precompiled code.
        {"escape.lua", Utf16File(u"\x1BLua"),
         "Lua Compile Error: \\Refused\\escape.lua: precompiled chunks are not run\n"},
    };
    for (const auto& c : cases) {
        MakeHostFile(std::string("Refused/") + c.file, c.content);
        TraceCapture trace;
        const std::u16string path = u"\\Refused\\" + platform::Utf8ToUtf16(c.file);
        EXPECT_EQ(LoadAndRun(path.c_str()), "<not loaded>") << c.file;
        EXPECT_EQ(trace.Lines(), Lines{c.traced}) << c.file;
    }
}

TEST_F(LuaLoadFile, MissingEmptyAndBrokenFiles) {
    MakeHostFile("Broken/empty.lua", "");
    MakeHostFile("Broken/syntax.lua", Utf16File(u"return +"));
    MakeHostFile("Broken/markonly.lua", Utf16File(u""));
    // A folder under a script's name must be reported as not found, like a missing file.
    MakeHostFolder("Broken/folder.lua");

    const struct {
        const char16_t* path;
        Lines traced;
    } cases[] = {
        {u"\\Broken\\missing.lua", {"External Lua file \"\\Broken\\missing.lua\" not found\n"}},
        {u"\\Nowhere\\missing.lua", {"External Lua file \"\\Nowhere\\missing.lua\" not found\n"}},
        {u"\\Broken\\folder.lua", {"External Lua file \"\\Broken\\folder.lua\" not found\n"}},
        {u"\\Broken\\empty.lua", {}},
        {u"\\Broken\\syntax.lua",
         {"Lua Compile Error: [string \"\\Broken\\syntax.lua\"]:1: unexpected symbol near '+'\n"}},
    };
    for (const auto& c : cases) {
        TraceCapture trace;
        EXPECT_EQ(LoadAndRun(c.path), "<not loaded>") << platform::Utf16ToUtf8(c.path);
        EXPECT_EQ(trace.Lines(), c.traced) << platform::Utf16ToUtf8(c.path);
    }

    // A file holding only the byte-order mark is an empty script.
    EXPECT_EQ(LoadAndRun(u"\\Broken\\markonly.lua"), "<no text>");
}

TEST_F(LuaLoadFile, MissingFilesAreNotCached) {
    // A name of this run's own: the cache still holds the file a repeated run of this test made arrive.
    static int run = 0;
    // A first run uses arrives1.lua and a repeat in the same process arrives2.lua.
    const std::string name = "arrives" + std::to_string(++run) + ".lua";
    const std::u16string path = u"\\Later\\" + platform::Utf8ToUtf16(name);
    // Were this miss remembered, the load after the file is written would fail too.
    EXPECT_FALSE(ondrel::LuaLoadFile(script_.get(), path.c_str()));
    MakeHostFile("Later/" + name, Utf16File(u"return 'here'"));
    EXPECT_EQ(LoadAndRun(path.c_str()), "here");
}

// Unlike LuaLoadFile, this returns Lua's own status codes and leaves the error message on the
// stack for the caller, which is why the test clears the stack between the cases.
TEST(LuaLoadBuffer, LoadsSourceAndRefusesPrecompiledChunks) {
    ScriptState script;
    ASSERT_EQ(ondrel::LuaLoadBuffer(script.get(), "return 'ок'", "ondrelScript"), 0);
    ASSERT_EQ(lua_pcall(script.get(), 0, 1, 0), 0);
    EXPECT_STREQ(lua_tostring(script.get(), -1), "ок");
    lua_settop(script.get(), 0);

    // The explicit length of 6 keeps the final zero byte in the view.
    EXPECT_EQ(ondrel::LuaLoadBuffer(script.get(), std::string_view("\x1BLua\x51\0", 6), "ondrelScript"), LUA_ERRSYNTAX);
    EXPECT_STREQ(lua_tostring(script.get(), -1), "ondrelScript: precompiled chunks are not run");
    lua_settop(script.get(), 0);

    EXPECT_EQ(ondrel::LuaLoadBuffer(script.get(), "return (", "ondrelScript"), LUA_ERRSYNTAX);
    EXPECT_EQ(lua_gettop(script.get()), 1);
}

}  // namespace
