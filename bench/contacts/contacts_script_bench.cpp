// What "contacts_database_svc" costs a page script: a page of 20 contacts, each looked up by id and read through
// three getters (file-as name, first name, mobile number) with their values, from Lua against the same native
// calls in C++ (goal: within 2x). The contacts are made anew on every page, as a page that opens does; the
// script's page is measured with the collector left alone (0) and with a full collection after each page (1).

#include "ContactsModule.h"
#include "PoomDatabase.h"
#include "platform/ContactStore.h"
#include "platform/Text.h"

#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace contacts = Parvel::services::contacts;
namespace store = platform::contact_store_simulation;

constexpr platform::pim::CEPROPID kFirstName = 0x0082001F;
constexpr platform::pim::CEPROPID kFileAs = 0x0080001F;
constexpr platform::pim::CEPROPID kMobile = 0x0096001F;
constexpr int kPage = 20;

// A store of 1,000 contacts, the database started on it.
void FillStore() {
    contacts::PoomDatabase::Shutdown();
    store::Reset();
    std::vector<store::ContactSpec> specs(1000);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        specs[i]
            .Text(kFileAs, u"Person " + platform::Utf8ToUtf16(std::to_string(i)))
            .Text(kFirstName, u"First")
            .Text(kMobile, platform::Utf8ToUtf16(std::to_string(5550000 + i)));
    }
    store::AddContactsQuietly(specs);
    contacts::PoomDatabase::Instance();
    store::ClearJournal();
}

const char* const kPageScript = R"(
local database = ContactDatabase_Instance()
local ids = {}
for i = 1, 20 do ids[i] = tostring(100 + i) end
return function()
    local total = 0
    for i = 1, 20 do
        local contact = database:GetContactByID(ids[i])
        total = total + #contact:GetFileAs():GetValue() + #contact:GetFirstName():GetValue() +
                #contact:GetMobileTelephoneNumber():GetValue()
    end
    return total
end
)";

// One page from the script (its function on top of the stack), with a full collection after it when `collect`.
// Out of line, as is NativePage, so that instruction counts can be taken of exactly one page
// (callgrind --toggle-collect='*ScriptPage*').
[[gnu::noinline]] lua_Integer ScriptPage(lua_State* L, bool collect) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 1, 0) != 0) std::abort();
    const lua_Integer total = lua_tointeger(L, -1);
    lua_pop(L, 1);
    // With a collection the page's contacts go when it does, as the native page's do at the end of each loop;
    // without, they wait for the collector, connected to the database's change event, among which each new
    // contact connects.
    if (collect) lua_gc(L, LUA_GCCOLLECT, 0);
    return total;
}

void BM_PageFromScript(benchmark::State& state) {
    FillStore();
    const tarnwell::LuaStatePtr lua(tarnwell::NewLuaState());
    lua_State* L = lua.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    lua_pushcfunction(L, luaopen_contacts_database_svc);
    lua_pushstring(L, "contacts_database_svc");
    lua_call(L, 1, 0);
    if (luaL_dostring(L, kPageScript) != 0) std::abort();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScriptPage(L, state.range(0) != 0));
        store::ClearJournal();
    }
    lua_settop(L, 0);
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_PageFromScript)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] int NativePage(contacts::PoomDatabase& database, const std::vector<Bstrlib::BString>& ids) {
    int total = 0;
    for (const Bstrlib::BString& id : ids) {
        const contacts::PoomContactPtr contact = database.GetContactByID(id);
        total += contact->GetFileAs().Value.length() + contact->GetFirstName().Value.length() +
                 contact->GetMobileTelephoneNumber().Value.length();
    }
    return total;
}

void BM_PageNative(benchmark::State& state) {
    FillStore();
    contacts::PoomDatabase& database = *contacts::PoomDatabase::Instance();
    std::vector<Bstrlib::BString> ids;
    for (int i = 1; i <= kPage; ++i) ids.emplace_back(platform::Utf8ToUtf16(std::to_string(100 + i)).c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(NativePage(database, ids));
        store::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_PageNative)->Unit(benchmark::kMicrosecond);

}  // namespace
