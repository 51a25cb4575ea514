// The module's script surface against the listing kept in data/surface.txt, a sweep of every member of its
// classes and of its functions with awkward arguments (each call returns or raises a text error; the sanitizers
// watch memory), and base classes resolved only against modules opened before it.

#include "MessagingMovie.h"

#include "MessagingScriptModule.h"

#include "Parvel/ShellScriptModule.h"
#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "ondrel/ScriptModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace messagingscript {
namespace {

// The functions (constructors among them) that opening the module adds to a state with the engine's and the
// core module.
std::vector<std::string> ModuleFunctions() {
    const tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    luaopen_shell(L);
    const std::set<std::string> base = testkit::GlobalNames(L);
    luaopen_messaging_svc(L);
    std::vector<std::string> functions;
    for (const std::string& name : testkit::GlobalNames(L)) {
        lua_getglobal(L, name.c_str());
        if (base.count(name) == 0 && lua_isfunction(L, -1)) functions.push_back(name);
        lua_pop(L, 1);
    }
    return functions;
}

using SurfaceTest = MessagingMovie;

TEST(MessagingSurface, MatchesTheKeptListing) {
    const tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    luaopen_shell(L);
    const std::set<std::string> base = testkit::GlobalNames(L);
    luaopen_messaging_svc(L);
    testkit::ExpectModuleListing(L, "MailDatabase", base, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// Objects of the classes that no constructor without arguments gives, reached as pages reach them.
const char* const kSettings = R"lua(
local result = MailDatabase("SMS", nil):Select(nil, nil)
local accounts = MailAccountDatabase(nil):Select(nil, nil)
local conversation = MessageThreader("Anna", "+4611111", nil)
local function messages() return MailDatabase("SMS", nil):Select(nil, nil) end
local function accountList() return MailAccountDatabase(nil):Select(nil, nil) end
local function messageGenerator() return LibraryGeneratorMailMessage(messages(), movie, "home", 3) end
local function accountGenerator() return LibraryGeneratorMailAccount(accountList(), movie, "home", 3) end
local function entryGenerator() return SequentialLibraryGeneratorIThreadedMessage(conversation, movie, "home", 3) end
return {
    makers = {
        MailDatabase = function() return MailDatabase("SMS", nil) end,
        IDatabaseMailMessage = function() return MailDatabase("SMS", nil) end,
        MailAccountDatabase = function() return MailAccountDatabase(nil) end,
        IDatabaseMailAccount = function() return MailAccountDatabase(nil) end,
        IQueryResultMailMessage = messages,
        ICollectionMailMessage = messages,
        MailQueryResult = messages,
        IQueryResultMailAccount = accountList,
        ICollectionMailAccount = accountList,
        MailMessage = function() return result:GetItem(0) end,
        MailAccount = function() return accounts:GetItem(0) end,
        MessageThreader = function() return conversation end,
        ICollectionIThreadedMessage = function() return conversation end,
        IThreadedMessage = function() return conversation:GetItem(0) end,
        ItemGeneratorBaseMailMessage = messageGenerator,
        LibraryGeneratorMailMessage = messageGenerator,
        ItemGeneratorBaseMailAccount = accountGenerator,
        LibraryGeneratorMailAccount = accountGenerator,
        SequentialItemGeneratorBaseIThreadedMessage = entryGenerator,
        SequentialLibraryGeneratorIThreadedMessage = entryGenerator,
        LUASequentialGeneratorIThreadedMessage = function()
            return LUASequentialGeneratorIThreadedMessage(conversation)
        end,
    },
    other = function(class) return class == "MessageID" and MailSortBy() or MessageID() end,
}
)lua";

TEST_F(SurfaceTest, EveryMemberAndFunctionTakesAwkwardArguments) {
    Deliver(store_sim::Inbox(sms), Text(u"+4611111", u"first", 10));
    Deliver(store_sim::SentItems(sms), Text(u"+4611111", u"reply", 20));
    Deliver(store_sim::Inbox(work), store_sim::MessageSpec(Text(u"a@example.com", u"mail", 1)).Class(u"IPM.Note"));
    store_sim::DeliverNotifications();
    const std::vector<std::string> functions = ModuleFunctions();
    ASSERT_FALSE(functions.empty());
    const testkit::DebugOutputCapture quiet;  // the actions' own debug lines
    EXPECT_EQ(testkit::SweepModule(L(), "MailDatabase", kSettings, functions), "");
    Settle();
}

// Opened first in a process, before the core module, the module finds no class for the query interfaces, so a
// condition made by its constructor has no SetCondition (TheQueryObjectsAnswerThroughTheCoreModulesBases shows
// the other order). Class records are the process's, so this runs in a process of its own.
void OpenBeforeTheCoreModule() {
    const tarnwell::LuaStatePtr alone(tarnwell::NewLuaState());
    luaL_openlibs(alone.get());
    luaopen_messaging_svc(alone.get());
    const bool missing = luaL_dostring(alone.get(),
                                       "return MailWhereCondition().SetCondition == nil and "
                                       "MailSortBy().SORTBY == nil") == 0 &&
                         lua_toboolean(alone.get(), -1) != 0;
    std::_Exit(missing ? 0 : 1);
}

TEST(MessagingModuleBases, StayUnresolvedWhenTheCoreModuleComesLater) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(OpenBeforeTheCoreModule(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace messagingscript
