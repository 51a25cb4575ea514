// The contacts and call-log modules' script surface against the listing kept in data/surface.txt, and a sweep of
// every member of their classes, and of the contacts module's two functions, with awkward arguments (each call
// returns or raises a text error; the sanitizers watch memory).

#include "ListsState.h"

#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include "Parvel/ShellScriptModule.h"
#include "CallLogModule.h"
#include "ContactsModule.h"
#include "PoomDatabase.h"
#include "ondrel/ScriptModule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace contactsscript {
namespace {

// The two modules, each found by a class it declares.
std::vector<const swig_module_info*> ServiceModules(lua_State* L) {
    // An entry is null if no module declares the class, so callers check each one before use.
    return {testkit::ModuleDeclaringClass(L, "ContactDatabase"), testkit::ModuleDeclaringClass(L, "CallLogDatabase")};
}

class SurfaceTest : public ListsState {
protected:
    // The database is started before the contact is added, so that Pump has its change message to
    // deliver. The first call carries Ann's number and the second is made without one, which gives
    // the sweep both kinds of entry. Ann is not marked a favourite.
    void SetUp() override {
        ListsState::SetUp();
        Parvel::services::contacts::PoomDatabase::Instance();
        store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann").Text(kMobile, u"5550101"));
        Pump();
        calllog::AddCall(Call(CallDirection::Incoming, 1, u"5550101"));
        calllog::AddCall(Call(CallDirection::Missed, 2));
    }
};

TEST_F(SurfaceTest, MatchesTheKeptListing) {
    // A fresh state, so that each module's globals are told apart by opening them one after the other.
    const tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* const L = state.get();
    luaL_openlibs(L);
    // The core modules are opened before the first set of names is taken, so their globals are not
    // listed as the service modules' own.
    luaopen_ondrel(L);
    luaopen_shell(L);
    std::string listing;
    for (const auto& [name, open, declared] : {std::tuple{"contacts_database_svc", &luaopen_contacts_database_svc,
                                                          "ContactDatabase"},
                                               std::tuple{"call_log_database_svc", &luaopen_call_log_database_svc,
                                                          "CallLogDatabase"}}) {
        // Taken anew for each module: in the second round it already holds the contacts module's
        // globals, so only those added by the call log module count as new.
        const std::set<std::string> before = testkit::GlobalNames(L);
        lua_pushcfunction(L, open);
        // The open function gets the module's name as its one argument, as `require` would pass
        // it.
        lua_pushstring(L, name);
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
        const swig_module_info* module = testkit::ModuleDeclaringClass(L, declared);
        ASSERT_NE(module, nullptr);
        listing += testkit::ScriptSurfaceListing(L, *module, before, true);
    }
    // Both modules go into one text, so the order of the table above is part of what the kept file
    // must match.
    testkit::ExpectKeptListing(listing, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

// A Lua chunk that returns the sweep's settings. Each maker is a function, so an object can be
// made afresh whenever one is needed. Base classes use the maker of a derived object, which is how
// members of an interface such as IDatabasePoomContact get a real receiver. `favorites` gives an
// empty result, as SetUp marks no favourite, and item 0 of `calls` is the newest call, the one
// without a number. `other` supplies an object of the wrong class: Vector3 for every class but
// Vector3 itself, which gets the movie.
const char* const kSettings = R"lua(
local contact = function() return ContactDatabase_Instance():GetContactByID("1") end
local favorites = function() return ContactDatabase_Instance():GetFavorite() end
local properties = function()
    local c = ContactPropertyCollection_CreateInstance()
    c:AddProperty(ContactProperty(ContactPropertyID_FileAs))
    return c
end
local calls = function() return CallLogDatabase():Select(nil, nil) end
local makers = {
    ContactDatabase = ContactDatabase_Instance,
    IDatabasePoomContact = ContactDatabase_Instance,
    PoomContact = contact,
    ICollectionPoomContact = favorites,
    IQueryResultPoomContact = favorites,
    ContactPropertyCollection = properties,
    icollection_contactproperty = properties,
    ContactProperty = function() return ContactProperty(ContactPropertyID_FileAs) end,
    optionalstring = function() return contact():GetFileAs() end,
    optionalcontactpicture = function() return contact():GetPicture() end,
    ContactPicture = function() return contact():GetPicture():GetValue() end,
    ItemGeneratorBaseContactProperty = function() return LibraryGeneratorContactProperty(properties(), movie, "", 0) end,
    LibraryGeneratorContactProperty = function() return LibraryGeneratorContactProperty(properties(), movie, "", 0) end,
    ItemGeneratorBasePoomContact = function() return LibraryGeneratorPoomContact(favorites(), movie, "", 0) end,
    LibraryGeneratorPoomContact = function() return LibraryGeneratorPoomContact(favorites(), movie, "", 0) end,
    CallLogDatabase = CallLogDatabase,
    IDatabaseCallLogContact = CallLogDatabase,
    CallLogContact = function() return calls():GetItem(0) end,
    ICollectionCallLogContact = calls,
    IQueryResultCallLogContact = calls,
    CallLogQueryResult = calls,
    vectorCallLogContact_p = calls,
    optionalPoomContact_p = function() return calls():GetItem(0):GetPoomContact() end,
    ItemGeneratorBaseCallLogContact = function() return LibraryGeneratorCallLogContact(calls(), movie, "", 0) end,
    LibraryGeneratorCallLogContact = function() return LibraryGeneratorCallLogContact(calls(), movie, "", 0) end,
}
return {
    makers = makers,
    other = function(class) return class == "Vector3" and movie or Vector3() end,
    functions = {"ContactDatabase_Instance", "ContactPropertyCollection_CreateInstance"},
}
)lua";

// The Lua state also holds the core module's classes, so the names declared by the two service
// modules are gathered first and used to limit the sweep to them.
TEST_F(SurfaceTest, EveryMemberAndFunctionTakesAwkwardArguments) {
    std::set<std::string> serviceClasses;
    for (const swig_module_info* module : ServiceModules(L())) {
        ASSERT_NE(module, nullptr);
        const std::set<std::string> declared = testkit::DeclaredClassNames(*module);
        serviceClasses.insert(declared.begin(), declared.end());
    }
    // Guards the filter: with a set that lacked the service classes, the sweep would pass them
    // over and could succeed without having tried them.
    ASSERT_EQ(serviceClasses.count("LibraryGeneratorPoomContact"), 1U);
    // Holds the debug output that the awkward calls cause, for as long as the sweep runs.
    const testkit::DebugOutputCapture quiet;
    EXPECT_EQ(testkit::SweepWithSettings(L(), kSettings,
                                         [&](const std::string& name) { return serviceClasses.count(name) != 0; }),
              "");
    // Runs the finalisers of the objects the sweep left behind while the fixture is still whole,
    // so a fault in one shows up within this test.
    Collect();
}

}  // namespace
}  // namespace contactsscript
