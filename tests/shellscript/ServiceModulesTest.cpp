// The core module's opening, as the application and the composition root use it: constants, the preload table
// of the service modules, the type handles filled once for the process, and the one type ring that the engine's
// module, the core module and the service modules of a state share.

#include "ShellScriptFixture.h"

#include "Time.h"

#include "Parvel/RequestURL.h"
#include "Parvel/ShellScriptModule.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"
#include "tarnwell/timer.h"

#include <stdexcept>

namespace shellscript {
namespace {

using namespace tarnwell::swig;

// ---- service modules of the tests, built as every service module is ----------------------------------------

// A type that two modules give a class to.
struct SharedThing {
    // The last test reads this value back through the script proxy.
    int value = 41;
};
SharedThing sharedThing;
Parvel::Services::Time aTime;

int PushSharedThing(lua_State* L) {
    // The final 0 means the proxy doesn't own the object, so collecting it leaves the static
    // sharedThing alone. The type slot must have been filled first, by opening one of the modules
    // that list this type.
    SWIG_Lua_NewPointerObj(L, &sharedThing, TypeSlot<SharedThing>, 0);
    return 1;
}

// Pushes a time with the record that the state's modules share for the time type, as a service module does.
int PushTime(lua_State* L) {
    // Any module of the state serves as the starting point. Passing it as both start and end makes
    // the query go once round the whole ring, so a record contributed by another module is found
    // too.
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    SWIG_Lua_NewPointerObj(L, &aTime, SWIG_MangledTypeQueryModule(ring, ring, "_p_Parvel__Services__Time"), 0);
    return 1;
}

// No setter is given, so scripts can read the value but not assign it.
const swig_lua_attribute kSharedAttributes[] = {{"value", Getter<&SharedThing::value>, nullptr},
                                                {nullptr, nullptr, nullptr}};
const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};
// Each class has a bases array of its own, as SWIG writes the bases it resolves into it. The list
// of names is empty for both classes and can be shared.
swig_lua_class* noBasesA[] = {nullptr};
swig_lua_class* noBasesB[] = {nullptr};
const char* kNoBaseNames[] = {nullptr};
// The two classes differ only in their name, which is how a test can tell whose class the type
// ended up with.
swig_lua_class sharedA = {"SharedA", &TypeSlot<SharedThing>, nullptr, nullptr, kNoMethods, kSharedAttributes,
                          noBasesA,  kNoBaseNames,           nullptr};
swig_lua_class sharedB = {"SharedB", &TypeSlot<SharedThing>, nullptr, nullptr, kNoMethods, kSharedAttributes,
                          noBasesB,  kNoBaseNames,           nullptr};

// Two separate records with the same mangled name, as two libraries would each bring their own.
// SWIG matches types between modules by this string and not by the C++ type, so both must be
// spelled alike.
swig_type_info sharedTypeA = MakeType<SharedThing>("_p_ShellScriptTest__SharedThing", "ShellScriptTest::SharedThing *");
swig_type_info sharedTypeB = MakeType<SharedThing>("_p_ShellScriptTest__SharedThing", "ShellScriptTest::SharedThing *");
// Declared so that the module can push times, but no class goes with it in OpenTimeModule.
swig_type_info timeType = MakeType<Parvel::Services::Time>("_p_Parvel__Services__Time", "Parvel::Services::Time *");
swig_cast_info sharedCastsA[] = {CastFrom(sharedTypeA), CastEnd()};
swig_cast_info sharedCastsB[] = {CastFrom(sharedTypeB), CastEnd()};
swig_cast_info timeCasts[] = {CastFrom(timeType), CastEnd()};
const swig_type_entry kTypesA[] = {TypeEntry<SharedThing>(sharedTypeA, sharedCastsA)};
const swig_type_entry kTypesB[] = {TypeEntry<SharedThing>(sharedTypeB, sharedCastsB)};
const swig_type_entry kTimeTypes[] = {TypeEntry<Parvel::Services::Time>(timeType, timeCasts)};
// One record for each module, with the size deduced from its type table. They are static, so they
// outlive each state that the tests open them in.
ModuleRecord recordA(kTypesA);
ModuleRecord recordB(kTypesB);
ModuleRecord timeRecord(kTimeTypes);

// Modules A and B both bring this table, so the global function is the same whichever was opened
// last.
const swig_lua_method kSharedFunctions[] = {{"PushSharedThing", PushSharedThing}, {nullptr, nullptr}};
const swig_lua_method kTimeFunctions[] = {{"PushTime", PushTime}, {nullptr, nullptr}};
swig_lua_class* const kClassesA[] = {&sharedA, nullptr};
swig_lua_class* const kClassesB[] = {&sharedB, nullptr};
swig_lua_class* const kNoClasses[] = {nullptr};

// The null in the last place stands for the constants, of which these modules have none.
int OpenModuleA(lua_State* L) { return SWIG_Lua_OpenModule(L, {recordA.get(), kSharedFunctions, kClassesA, nullptr}); }
int OpenModuleB(lua_State* L) { return SWIG_Lua_OpenModule(L, {recordB.get(), kSharedFunctions, kClassesB, nullptr}); }
int OpenTimeModule(lua_State* L) {
    return SWIG_Lua_OpenModule(L, {timeRecord.get(), kTimeFunctions, kNoClasses, nullptr});
}

// ---- the fixture ------------------------------------------------------------------------------------------

class ServiceModulesTest : public ShellScriptFixture {
protected:
    void TearDown() override {
        // The state is closed first, while the openers it was given are still registered. The
        // registrations belong to the process and not to a state, so every known name is then
        // cleared with a null opener, or the next test would find these modules preloaded.
        fresh.reset();
        for (std::string_view name : Parvel::kServiceScriptModules) Parvel::RegisterServiceScriptModule(name, nullptr);
        ShellScriptFixture::TearDown();
    }

    // A new clip-like state: the standard libraries and the engine's module, then `prepare`, then the
    // application's handler.
    lua_State* FreshState(const std::string& prepare = {}) {
        // This closes the state of an earlier call, so a pointer returned before must not be used
        // any more.
        fresh.reset(tarnwell::NewLuaState());
        luaL_openlibs(fresh.get());
        luaopen_ondrel(fresh.get());
        // `prepare` runs after the libraries are in place but before the handler, which lets a
        // test remove or replace the package table that the handler will meet. The added return
        // gives Eval a value to check, and with an empty `prepare` it is the whole chunk.
        EXPECT_EQ(testkit::Eval(fresh.get(), prepare + " return 'ok'"), "ok");
        Parvel::InstallShellScriptModules(fresh.get());
        // Opening the modules must leave nothing behind on the stack of the state.
        EXPECT_EQ(lua_gettop(fresh.get()), 0);
        return fresh.get();
    }

    // Owns the state that FreshState returns as a plain pointer.
    tarnwell::LuaStatePtr fresh;
};

TEST_F(ServiceModulesTest, ConstantsAreGlobalNumbers) {
    // The table lists 50 constants by name, and ipairs adds the 36 locations numbered from 1, so
    // Clock is 1 and IEFavorites is 36; together they make the 86 checked at the end. rawget looks
    // past any metatable of _G, so each constant must really be stored there. A new constant needs
    // a row and a higher count.
    ASSERT_EQ(Run(R"(
        local expected = {
            Operator_Equals = 0, Operator_DoesNotEqual = 1, Operator_Like = 2, Operator_LT = 3, Operator_GT = 4,
            Operator_LTE = 5, Operator_GTE = 6, BooleanOperator_And = 0, BooleanOperator_Or = 1,
            SortDirection_Ascending = 0, SortDirection_Descending = 1,
            DatabaseOperationResult_Success = 0, DatabaseOperationResult_DoesNotExist = 1,
            DatabaseOperationResult_DuplicateEntry = 2, DatabaseOperationResult_NoPrimaryKey = 3,
            DatabaseOperationResult_BadField = 4, DatabaseOperationResult_InvalidOperation = 5,
            DatabaseOperationResult_Unknown = 6,
            TimeFormatOptions_Default = 0, TimeFormatOptions_ExcludeTimeMarker = 1,
            DateFormatOptions_Default = 0, DateFormatOptions_UseShortDate = 1, DateFormatOptions_UseLongDate = 2,
            DateFormatOptions_UseDayOfWeek = 3, DateFormatOptions_UseYearMonth = 4,
            NavigateDirection_None = 0, NavigateDirection_Refresh = 1, NavigateDirection_Left = 2,
            NavigateDirection_Right = 3, NavigateDirection_Front = 4, NavigateDirection_Back = 5,
            NavigateDirection_Arbitrary = 6, DialogType_Custom = 0, DialogType_Simple = 1,
            DialogExitType_OK = 0, DialogExitType_Cancel = 1, DialogExitType_Other = 2,
            WheelDirection_Clockwise = 0, WheelDirection_CounterClockwise = 1,
            NavigatorMode_VerticalSwipe = 1, NavigatorMode_HorizontalSwipe = 2, NavigatorMode_Wheel = 4,
            InputPanel_Keyboard = 0, ScreenOrientation_Portrait = 0, ScreenOrientation_Landscape = 1,
            FileDownloadStatus_Success = 0, FileDownloadStatus_Failed = 1, FileDownloadStatus_NotModified = 2,
            Lifetime_Application = 0, Lifetime_Permanent = 1,
        }
        local locations = {"Clock", "Alarm", "CalendarDefaultView", "CalendarAgendaView", "CalendarDayView",
            "CalendarWeekView", "CalendarMonthView", "CalendarYearView", "VoiceMail", "Email", "EmailCreateMessage",
            "EmailAddAccount", "EmailNewMessage", "EmailReadMessage", "Messaging", "MessagingComposeSMS",
            "MessagingComposeMMS", "MessagingReadMessage", "MissedCallLog", "WiFi", "Dialer", "PhoneSettings",
            "Bluetooth", "Sound", "Settings", "NewContact", "ContactList", "Opera", "Album", "Camera", "SIMManager",
            "Ampliva", "MuteExe", "GroupSending", "IEHome", "IEFavorites"}
        for value, name in ipairs(locations) do expected["ShellLocation_" .. name] = value end
        assert(ShellLocation_Custom == nil, "no location 0")
        local count = 0
        for name, value in pairs(expected) do
            count = count + 1
            assert(rawget(_G, name) == value, name .. " is " .. tostring(rawget(_G, name)))
        end
        assert(count == 86, count)
    )"),
              "");
}

TEST_F(ServiceModulesTest, RequireAnswersTheNameOfAServiceModule) {
    // Registration must come before FreshState, because the handler fills the preload table while
    // the state is being set up.
    Parvel::RegisterServiceScriptModule("machine_status_svc", OpenTimeModule);
    lua_State* state = FreshState();
    EXPECT_EQ(testkit::Eval(state, "return require 'machine_status_svc'"), "machine_status_svc");
    EXPECT_EQ(testkit::Eval(state, "return package.loaded.machine_status_svc"), "machine_status_svc");
    // The module's functions are plain globals; what require returns is only the name, not a table
    // that holds them.
    EXPECT_EQ(testkit::Eval(state, "return type(PushTime)"), "function");
    // This name is known but has no opener in this test, so require fails as for any unknown
    // module. select(2, ...) picks the message out of pcall's results.
    EXPECT_EQ(testkit::Eval(state,
                            "return select(2, pcall(require, 'weather_svc')):match('not found') ~= nil "
                            "and 'missing' or 'found'"),
              "missing");
}

TEST_F(ServiceModulesTest, WithoutPackageTheCoreGlobalsOpenButNoServiceModuleLoads) {
    Parvel::RegisterServiceScriptModule("weather_svc", OpenTimeModule);
    // Only the global "package" goes away here; require still exists and can be called, but it has
    // no preloaded opener to find.
    lua_State* state = FreshState("package = nil");
    EXPECT_EQ(testkit::Eval(state, "return ShellLocation_Clock"), "1");
    EXPECT_EQ(testkit::Eval(state, "return swig_type(Application_Instance())"), "Parvel::Application *");
    EXPECT_EQ(testkit::Eval(state, "return Softkey('x', print).text"), "x");
    // tostring looks at the first of pcall's results alone, so the text is "false" whatever the
    // message says.
    EXPECT_EQ(testkit::Eval(state, "return tostring(pcall(require, 'weather_svc'))"), "false");

    // The second case keeps package and takes away just its preload table. The earlier state is
    // closed by this call.
    state = FreshState("package.preload = nil");
    EXPECT_EQ(testkit::Eval(state, "return tostring(pcall(require, 'weather_svc'))"), "false");
}

TEST_F(ServiceModulesTest, RegisteredModulesArePreloadedInTheTablesOrder) {
    // The names are registered in another order than the one expected below: Lunet_svc comes first
    // here and last there, so the order can't stem from the registration calls.
    Parvel::RegisterServiceScriptModule("Lunet_svc", OpenModuleB);
    Parvel::RegisterServiceScriptModule("machine_status_svc", OpenTimeModule);
    Parvel::RegisterServiceScriptModule("tolvane_svc", OpenModuleA);
    Parvel::RegisterServiceScriptModule("brenn_custmail_svc", OpenModuleA);
    // Registering null takes the opener away again, and the name doesn't show up among the
    // preloaded ones.
    Parvel::RegisterServiceScriptModule("brenn_custmail_svc", nullptr);
    // __newindex fires for a key the table doesn't have yet, so it sees each first assignment in
    // order. rawset then stores the opener without calling the metamethod again.
    lua_State* state = FreshState(
        "preloaded = {} package.preload = setmetatable({}, {__newindex = function(preload, name, open)"
        " preloaded[#preloaded + 1] = name rawset(preload, name, open) end})");
    EXPECT_EQ(testkit::Eval(state, "return table.concat(preloaded, ',')"), "machine_status_svc,tolvane_svc,Lunet_svc");
    // "weather" without its suffix is not a name of the table, and an unknown name is refused at
    // registration instead of failing later in require.
    EXPECT_THROW(Parvel::RegisterServiceScriptModule("weather", OpenModuleA), std::invalid_argument);
}

// The handles that native code pushes objects with are filled by the first opening in the process, and later
// states leave them as they are.
TEST_F(ServiceModulesTest, TypeHandlesAreFilledOnceForTheProcess) {
    // The values are copied before another state is opened, so that they can be compared with the
    // handles afterwards. The RequestURL handle is paired with tarnwell::URL, the type it shares.
    const std::pair<void*, swig_type_info*> handles[] = {
        {Parvel::Application::s_pvSwigType, TypeSlot<Parvel::Application>},
        {Parvel::Softkey::s_pvSwigType, TypeSlot<Parvel::Softkey>},
        {Parvel::Services::Glidex::Glidex::s_pvSwigType, TypeSlot<Parvel::Services::Glidex::Glidex>},
        {Parvel::Services::Navigator::Navigator::s_pvSwigType, TypeSlot<Parvel::Services::Navigator::Navigator>},
        {Parvel::Services::Navigator::WheelEvent::s_pvSwigType, TypeSlot<Parvel::Services::Navigator::WheelEvent>},
        {Parvel::RequestURL::s_pvSwigType, TypeSlot<tarnwell::URL>},
        {tarnwell::timer::s_pvSwigType, TypeSlot<tarnwell::timer>},
    };
    for (const auto& [handle, type] : handles) {
        // The null check has to stop the test, since the next line reads the type's name for its
        // message.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(handle, type) << type->name;
    }
    FreshState();
    // The indexes refer to the order of the rows above: 0 is Application, 1 is Softkey, 5 is
    // RequestURL. Moving a row means changing them.
    EXPECT_EQ(Parvel::Application::s_pvSwigType, handles[0].first);
    EXPECT_EQ(Parvel::Softkey::s_pvSwigType, handles[1].first);
    EXPECT_EQ(Parvel::RequestURL::s_pvSwigType, handles[5].first);
}

// A URL pushed with the core module's record answers the engine module's methods, and one the engine's module
// made passes the core module's conversion. out_param_bool keeps the engine module's class.
TEST_F(ServiceModulesTest, TheEngineModuleAndTheCoreModuleShareTheirTypes) {
    tarnwell::URL address(Bstrlib::BString(u"Parvel://Home\\Weather.page"));
    // The URL is a local of this test and is pushed without ownership, so Lua won't delete it.
    SWIG_Lua_NewPointerObj(state, &address, TypeSlot<tarnwell::URL>, 0);
    lua_setglobal(state, "address");
    EXPECT_EQ(Eval("address:ToString()"), "Parvel://Home\\Weather.page");
    // The script must let go of the proxy before the local it points to ends.
    EXPECT_EQ(Run("address = nil"), "");

    ASSERT_EQ(Run("made = URL('Parvel://Top.page')"), "");
    lua_getglobal(state, "made");
    void* converted = nullptr;
    // SWIG reports success as 0 here. The pointer starts as null, so the check after it shows that
    // the conversion really wrote one.
    EXPECT_EQ(SWIG_Lua_ConvertPtr(state, -1, &converted, TypeSlot<tarnwell::URL>, 0), 0);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(static_cast<tarnwell::URL*>(converted)->ToString(), Bstrlib::BString(u"Parvel://Top.page"));
    lua_pop(state, 1);

    const swig_type_info* outParam = TypeSlot<tarnwell::out_param<bool>>;
    ASSERT_NE(outParam, nullptr);
    // clientdata holds the class that scripts see for a type. It would be null if the type were
    // known but no module had given it a class.
    ASSERT_NE(outParam->clientdata, nullptr);
    EXPECT_STREQ(outParam->clientdata->name, "out_param_bool");
    EXPECT_STREQ(outParam->clientdata->methods[0].name, "get");
}

// A service module that declares the time type without a class of its own pushes times of the core module's
// class.
TEST_F(ServiceModulesTest, ATimeFromAnotherModuleHasTheCoreModulesClass) {
    Parvel::RegisterServiceScriptModule("machine_status_svc", OpenTimeModule);
    lua_State* state = FreshState();
    // PushTime finds the time type by its mangled name in the ring, which the core module has
    // joined before.
    ASSERT_EQ(testkit::Eval(state, "require 'machine_status_svc' now = PushTime() return swig_type(now)"),
              "Parvel::Services::Time *");
    lua_getglobal(state, "now");
    // The proxy's own type record is examined, because that is the one its member lookups go
    // through.
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, -1);
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(proxy->type->clientdata, nullptr);
    EXPECT_STREQ(proxy->type->clientdata->name, "Time");
    lua_pop(state, 1);
}

TEST_F(ServiceModulesTest, ATypeGivenAClassByTwoModulesKeepsTheClassOfTheLastOpened) {
    // Both modules are registered, but what decides is the order in which the script below
    // requires them: A first, then B.
    Parvel::RegisterServiceScriptModule("tolvane_svc", OpenModuleA);
    Parvel::RegisterServiceScriptModule("Lunet_svc", OpenModuleB);
    lua_State* state = FreshState();
    // The value reads 41 through either class, as both have the same attributes, so it only shows
    // that the proxy works. The class name checked below is what tells them apart.
    ASSERT_EQ(testkit::Eval(state,
                            "require 'tolvane_svc' require 'Lunet_svc' thing = PushSharedThing() "
                            "return thing.value"),
              "41");
    lua_getglobal(state, "thing");
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, -1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->type->clientdata->name, "SharedB");
    lua_pop(state, 1);
}

}  // namespace
}  // namespace shellscript
