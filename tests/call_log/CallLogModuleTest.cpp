// The "call_log_database_svc" script module in a fresh state with the engine's module, as a page script uses
// it: constants, Select with a filter, the entries' getters, the vector base and the lifetime of entries.

#include "CallLogFixture.h"

#include "CallLogModule.h"
#include "CoreStandIn.h"
#include "kit/LuaEval.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/LuaState.h"

namespace call_log_test {
namespace {

class CallLogModuleTest : public CallLogFixture {
protected:
    void SetUp() override {
        CallLogFixture::SetUp();
        state_.reset(tarnwell::NewLuaState());
        luaL_openlibs(L());
        luaopen_ondrel(L());
        OpenCoreStandIn(L());
        lua_getglobal(L(), "package");
        lua_getfield(L(), -1, "preload");
        lua_pushcfunction(L(), luaopen_call_log_database_svc);
        lua_setfield(L(), -2, "call_log_database_svc");
        lua_pop(L(), 2);
        ASSERT_EQ(Eval("return require('call_log_database_svc')"), "call_log_database_svc");
        // Oldest first: a missed call without number, an incoming one, an outgoing one, a missed one.
        calllog::AddCall(Call(CallDirection::Missed, 1));
        calllog::AddCall(Call(CallDirection::Incoming, 2, u"5550101"));
        calllog::AddCall(Call(CallDirection::Outgoing, 3, u"5550102"));
        calllog::AddCall(Call(CallDirection::Missed, 4, u"5550103"));
    }
    void TearDown() override {
        state_.reset();
        CallLogFixture::TearDown();
    }

    lua_State* L() const { return state_.get(); }
    std::string Eval(const std::string& script) { return testkit::Eval(L(), script); }

    tarnwell::LuaStatePtr state_;
};

TEST_F(CallLogModuleTest, ScriptsSelectFilterAndReadEntries) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"return CallLogWhereCondition_All .. CallLogWhereCondition_Missed .. CallLogWhereCondition_Incoming .. "
         "CallLogWhereCondition_Outgoing",
         "0123"},
        {"local r = CallLogDatabase():Select(nil, nil) return r:GetCount()", "4"},
        // A filter on "Filter" with Equals and Missed keeps the missed calls, newest first.
        {"local c = CallLogWhereCondition() c:SetCondition('Filter', 0, CallLogWhereCondition_Missed) "
         "local r = CallLogDatabase():Select(c, nil) "
         "return r:GetCount() .. ' ' .. tostring(r:GetItem(0):IOMMissedCall()) .. ' ' .. r:GetItem(0):GetNumber():GetValue()",
         "2 true 5550103"},
        {"local c = CallLogWhereCondition() c:SetCondition('filter', 0, 2) "
         "return tostring(CallLogDatabase():Select(c, nil):GetItem(0):GetName():HasValue())",
         "false"},
        {"local c = CallLogWhereCondition() local ok, e = pcall(c.SetCondition, c, 'Filter', 4, 1) return e",
         "Unexpected Operator in Parvel::database::CallLogWhereCondition::SetCondition (22)"},
        // The cap is read as an integer: 2.9 is 2.
        {"local d = CallLogDatabase() d.LastNumberOfCalls = 2.9 return d.LastNumberOfCalls .. ' ' .. "
         "d:Select(nil, nil):GetCount()",
         "2 2"},
        {"local d = CallLogDatabase() d:SetLastNumberOfCalls(-3) return d:GetLastNumberOfCalls()", "0"},
        // An entry without a number has an empty number and no contact.
        {"local e = CallLogDatabase():Select(nil, nil):GetItem(3) "
         "return tostring(e:GetNumber():HasValue()) .. ' ' .. tostring(e:GetPoomContact():HasValue())",
         "false false"},
        {"local r = CallLogDatabase():Select(nil, nil) return tostring(r:GetItem(4)) .. ' ' .. tostring(r:GetItem(-1))",
         "nil nil"},
        {"local d = CallLogDatabase() local e = d:Select(nil, nil):GetItem(0) return d:Insert(e) .. d:Update(e)",
         "55"},
        {"local d = CallLogDatabase() local ok, e = pcall(d.Delete, d, nil) return e", "Invalid argument 2"},
        {"local ok, e = pcall(CallLogDatabase().GetLastNumberOfCalls, CallLogWhereCondition()) return e",
         "Invalid argument 1"},
        {"local r = CallLogDatabase():Select(nil, nil) return tostring(r:GetItem(1):GetStartTime() ~= nil)", "true"},
        {"local d = CallLogDatabase() local r = d:Select(nil, nil) local e = r:GetItem(0) "
         "return d:Delete(e) .. d:Delete(e) .. ' ' .. d:Select(nil, nil):GetCount()",
         "06 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;
    }
}

TEST_F(CallLogModuleTest, TheVectorBaseChecksItsIndexAndEntriesOutliveTheirResult) {
    // Select's result is an IQueryResultCallLogContact; a result whose vector base scripts reach is one that
    // native code hands out as a CallLogQueryResult.
    const Parvel::database::CallLogQueryResultPtr result(new Parvel::database::CallLogQueryResult);
    CallLogDatabase database;
    const auto selected = database.Select(nullptr, nullptr);
    for (std::uint32_t i = 0; i < selected->GetCount(); ++i) result->AddItem(selected->GetItemHandle(i));
    tarnwell::PushCountedObject(L(), result.get(), static_cast<swig_type_info*>(
                                                       Parvel::database::CallLogQueryResult::s_pvSwigType));
    lua_setglobal(L(), "result");
    EXPECT_EQ(Eval("return result:size()"), "4");
    EXPECT_EQ(Eval("return tostring(result:__getitem(3):IOMMissedCall())"), "true");
    EXPECT_EQ(Eval("local ok, e = pcall(result.__getitem, result, 4) return e"),
              "SWIG_IndexError:in vector::__getitem__()");
    EXPECT_EQ(Eval("local ok, e = pcall(result.__setitem, result, 4, result:front()) return e"),
              "SWIG_IndexError:in vector::__setitem__()");
    // An entry the script keeps lives on after the results drop it.
    EXPECT_EQ(Eval("kept = result:GetItem(1) result:clear() collectgarbage() return result:size()"), "0");
    EXPECT_EQ(Eval("return kept:GetNumber():GetValue()"), "5550102");
    EXPECT_EQ(Eval("result:AddItem(kept) result:AddItem(nil) return result:GetCount()"), "1");
    EXPECT_EQ(Eval("result:push_back(kept) result:pop_back() return result:back():GetNumber():GetValue()"), "5550102");
}

TEST_F(CallLogModuleTest, AnEntryHandsOutItsContactAsACountedReference) {
    const platform::pim::CEOID oid = store::AddContact(store::ContactSpec().Text(0x0096001F, u"555-0102"));
    EXPECT_EQ(Eval("local c = CallLogDatabase():Select(nil, nil):GetItem(1):GetPoomContact() "
                   "contact = c:GetValue() return tostring(c:HasValue()) .. ' ' .. tostring(contact ~= nil)"),
              "true true");
    // The script's contact holds its own reference: it outlives the entry, the result and the database.
    EXPECT_EQ(Eval("collectgarbage() return swig_type(contact)"), "Parvel::services::contacts::PoomContact *");
    Parvel::services::contacts::PoomDatabase::Shutdown();
    EXPECT_EQ(Eval("return swig_type(contact)"), "Parvel::services::contacts::PoomContact *");
    EXPECT_TRUE(store::HasContact(oid));
    EXPECT_EQ(Eval("contact = nil collectgarbage() return 'released'"), "released");
}

TEST_F(CallLogModuleTest, AStoreFailureUnderSelectIsAScriptError) {
    calllog::InjectFailure(calllog::Call::Read, static_cast<platform::HRESULT>(0x80004005u));
    EXPECT_EQ(Eval("local ok, e = pcall(function() return CallLogDatabase():Select(nil, nil) end) return e"),
              "0x80004005 in Parvel::database::CallLogDatabase::Select (66)");
}

}  // namespace
}  // namespace call_log_test
