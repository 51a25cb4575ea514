// Module opening, the ring of modules of a state, type lookup and sharing, and cast lists.

#include "ScriptFixture.h"
#include "TestModule.h"

#include "tarnwell/swig/Types.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace swigtest {
namespace {

using tarnwell::swig::TypeSlot;

// Checks how module records are linked, shared and searched, and how the runtime handles proxies
// at its C interface. Opening a module links its process-wide record into a ring that a state
// reaches through its registry, so effects of one test can outlast its state. Ring lists the
// records from the state's head until the links lead back to that head or end in null; a loop that
// bypassed the head would not terminate. Later tests cover cast order, internal checks and the end
// of owned objects.
std::vector<swig_module_info*> Ring(lua_State* L) {
    std::vector<swig_module_info*> ring;
    swig_module_info* head = SWIG_Lua_GetModule(L);
    for (swig_module_info* module = head; module != nullptr;) {
        ring.push_back(module);
        module = module->next;
        if (module == head) {
            break;
        }
    }
    return ring;
}

// Module records and their ring links live for the process: a test that links more modules into the test
// module's ring unlinks them again when it ends, so that later states find the test module's ring as before.
class RingLinksRestored {
public:
    RingLinksRestored()
        : records_{TestModuleRecord(), AlphaRecord(), BetaRecord(), GammaRecord(), DeltaRecord()},
          links_{records_[0]->next, records_[1]->next, records_[2]->next, records_[3]->next, records_[4]->next} {}
    RingLinksRestored(const RingLinksRestored&) = delete;
    RingLinksRestored& operator=(const RingLinksRestored&) = delete;
    // Runs on a failed ASSERT too, since that returns from the test body, so the ring is put back
    // either way.
    ~RingLinksRestored() {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            records_[i]->next = links_[i];
        }
    }

private:
    // Must stay declared before links_, whose initialiser reads the next pointers through these
    // records.
    std::array<swig_module_info*, 5> records_;
    std::array<swig_module_info*, 5> links_;
};

using ModuleTest = ScriptFixture;

TEST_F(ModuleTest, OpeningInstallsGlobalsButNoModuleTable) {
    EXPECT_EQ(Run(R"lua(
        eq(type(Circle), "function")
        eq(type(Point), "function")
        eq(type(swig_type), "function")
        eq(type(swig_equals), "function")
        eq(type(swig_disown), "function")
        eq(type(Int), "function")
        eq(Labelled, nil)
        eq(Item, nil)
        eq(swigtest, nil)
    )lua"),
              "");
}

TEST_F(ModuleTest, ReopeningKeepsOneRingEntryAndReinstallsGlobals) {
    // Clearing the globals first makes their return visible, as they would otherwise still be
    // there from the first opening.
    ASSERT_EQ(Run("Circle = nil ANSWER = nil"), "");
    EXPECT_EQ(luaopen_swigtest(L()), 1);
    EXPECT_EQ(Ring(L()), std::vector<swig_module_info*>{TestModuleRecord()});
    EXPECT_EQ(Run("eq(type(Circle), 'function') eq(ANSWER, 3)"), "");
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(ModuleTest, TypeRecordsAreResolvedOncePerProcess) {
    swig_type_info* shape = TypeSlot<Shape>;
    ASSERT_NE(shape, nullptr);
    tarnwell::LuaStatePtr second(tarnwell::NewLuaState());
    luaopen_swigtest(second.get());
    // Opening a second state must not replace the slot, because the first state still uses the
    // record it points to.
    EXPECT_EQ(TypeSlot<Shape>, shape);
    EXPECT_EQ(SWIG_Lua_GetModule(second.get()), TestModuleRecord());
}

TEST_F(ModuleTest, TypeHolderAndBasesAreFilledAtOpen) {
    // The conditional avoids dereferencing a null holder, so that a missing one shows up as a
    // failed comparison instead of a crash.
    EXPECT_EQ(kBadgeType->clientdata->type_holder != nullptr ? *kBadgeType->clientdata->type_holder : nullptr,
              kBadgeType);
    const swig_lua_class* badge = kBadgeType->clientdata;
    ASSERT_NE(badge->bases[0], nullptr);
    ASSERT_NE(badge->bases[1], nullptr);
    EXPECT_STREQ(badge->bases[0]->name, "Circle");
    EXPECT_STREQ(badge->bases[1]->name, "Labelled");
}

// Blanks in a readable name do not count, and a type can have several readable names, as Badge
// also answers to Medal. A partial name such as "swigtest::Med" must not match. The mangled query
// at the end ignores readable names.
TEST_F(ModuleTest, TypesAreFoundByMangledAndReadableNames) {
    swig_module_info* ring = SWIG_Lua_GetModule(L());
    const struct {
        const char* name;
        swig_type_info* expected;
    } cases[] = {
        {"_p_swigtest__Shape", kShapeType},
        {"_p_swigtest__Badge", kBadgeType},
        {"swigtest::Shape *", kShapeType},
        {"swigtest::Shape*", kShapeType},
        {" swigtest :: Shape * ", kShapeType},
        {"swigtest::Medal *", kBadgeType},
        {"swigtest::Badge *", kBadgeType},
        {"swigtest::Shape **", nullptr},
        {"swigtest::Med", nullptr},
        {"_p_nothing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SWIG_TypeQueryModule(ring, ring, c.name), c.expected);
    }
    EXPECT_EQ(SWIG_MangledTypeQueryModule(ring, ring, "swigtest::Shape *"), nullptr);
}

TEST_F(ModuleTest, OnlyALightUserdataIsTheRing) {
    // Replaces the registry entry that holds the ring with a string. Its type has to be checked
    // before it is taken as a pointer.
    lua_pushstring(L(), "not a module");
    lua_setfield(L(), LUA_REGISTRYINDEX, "swig_runtime_data_type_pointer3");
    EXPECT_EQ(SWIG_Lua_GetModule(L()), nullptr);
}

TEST_F(ModuleTest, UsedCastMovesToTheFront) {
    ASSERT_EQ(Run("AreaOf(Badge())"), "");
    EXPECT_EQ(kShapeType->cast->type, kBadgeType);
    EXPECT_EQ(kShapeType->cast->prev, nullptr);
    // Circle moves ahead of Badge, which becomes second. The back link and the count of three show
    // that the entry was relinked, neither copied nor lost.
    ASSERT_EQ(Run("AreaOf(Circle(1))"), "");
    EXPECT_EQ(kShapeType->cast->type, TypeSlot<Circle>);
    EXPECT_EQ(kShapeType->cast->next->type, kBadgeType);
    EXPECT_EQ(kShapeType->cast->next->prev, kShapeType->cast);
    int entries = 0;
    for (const swig_cast_info* cast = kShapeType->cast; cast != nullptr; cast = cast->next) {
        ++entries;
    }
    EXPECT_EQ(entries, 3);
}

TEST_F(ModuleTest, ModulesShareTheRecordOfTheFirstOpened) {
    // Declared first so that it is destroyed last, after the second state below has closed.
    const RingLinksRestored restored;
    luaopen_alpha(L());
    luaopen_beta(L());
    EXPECT_EQ(Ring(L()).size(), 3u);
    ASSERT_EQ(AlphaRecord()->size, 1u);
    // Alpha was opened first, so beta adopts alpha's type record and a Shared object from either
    // module has one type.
    EXPECT_EQ(BetaRecord()->types[0], AlphaRecord()->types[0]);
    EXPECT_EQ(Run(R"lua(
        eq(swig_type(BetaShared()), "Shared *")
        eq(BetaShared():GetValue(), 7)
    )lua"),
              "");

    // Delta opens before gamma here, so gamma is the one that adopts a record.
    luaopen_delta(L());
    luaopen_gamma(L());
    EXPECT_EQ(GammaRecord()->types[0], DeltaRecord()->types[0]);
    EXPECT_EQ(Run("eq(DeltaOther():GetValue(), 9)"), "");

    // Module records live for the process: a later state finds them linked as before.
    tarnwell::LuaStatePtr second(tarnwell::NewLuaState());
    luaopen_beta(second.get());
    luaopen_alpha(second.get());
    const std::vector<swig_module_info*> ring = Ring(second.get());
    EXPECT_EQ(ring.front(), BetaRecord());
    // Alpha is already linked through beta's ring, so opening it again must not insert it twice.
    EXPECT_EQ(std::count(ring.begin(), ring.end(), AlphaRecord()), 1);
    EXPECT_EQ(std::count(ring.begin(), ring.end(), BetaRecord()), 1);
    EXPECT_EQ(BetaRecord()->types[0], AlphaRecord()->types[0]);
}

TEST_F(ModuleTest, FailedInternalChecksAreReported) {
    // Static because the handler lambda cannot capture, and cleared at the start so that a
    // repeated run begins empty.
    static std::vector<std::string> reports;
    reports.clear();
    const swig_assert_handler previous =
        SWIG_Lua_SetAssertHandler([](const char* expression, const char*, int) { reports.emplace_back(expression); });
    SWIG_Lua_NewPackedObj(L(), nullptr, 4, kShapeType);
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pushnumber(L(), 1);
    lua_pushstring(L(), "key");
    EXPECT_EQ(SWIG_Lua_class_get(L()), 0);
    // Empties the stack so that the proxy pushed next lands at index 1, where SWIG_Lua_class_get
    // looks for it.
    lua_settop(L(), 0);
    // A proxy whose metatable a script has taken away.
    Shape shape;
    // Ownership is 0 because the shape is a local C++ object that Lua must not delete.
    SWIG_Lua_NewPointerObj(L(), &shape, kShapeType, 0);
    lua_pushnil(L());
    lua_setmetatable(L(), -2);
    lua_pushstring(L(), "key");
    EXPECT_EQ(SWIG_Lua_class_get(L()), 0);
    SWIG_Lua_get_class_metatable(L(), kShapeType->clientdata);  // given back, so collection releases it
    lua_setmetatable(L(), 1);
    SWIG_Lua_SetAssertHandler(previous);
    EXPECT_EQ(reports, (std::vector<std::string>{"ptr", "lua_isuserdata(L,1)", "lua_istable(L,-1)"}));
}

TEST_F(ModuleTest, PushingANullObjectPushesNil) {
    EXPECT_EQ(SWIG_Lua_NewPointerObj(L(), nullptr, kShapeType, 1), nullptr);
    EXPECT_TRUE(lua_isnil(L(), -1));
    // Starts as a non-null pointer, so the later check proves that the conversion wrote null.
    void* object = &object;
    EXPECT_EQ(SWIG_Lua_ConvertPtr(L(), -1, &object, kShapeType), 0);
    EXPECT_EQ(object, nullptr);
    // Index 5 is above the top of the stack and converts like nil, without an error.
    EXPECT_EQ(SWIG_Lua_ConvertPtr(L(), 5, &object, kShapeType), 0);
}

TEST_F(ModuleTest, OwnedObjectsDieWhenTheStateCloses) {
    ASSERT_EQ(Run("kept = Circle(1) Bag():GetItem(0)"), "");
    CloseState();
    std::vector<std::string> destroyed = DestroyedLog();
    // Sorted because the order in which the two objects are finalised is not part of the check.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"bag", "circle"}));
}

// A value kept in its handle's block ends exactly once: when the handle is collected, or never by the handle
// once native code has taken it.
TEST_F(ModuleTest, ValueResultsEndExactlyOnce) {
    EXPECT_EQ(Run(R"lua(
        local dropped, taken = MakeNote("dropped"), MakeNote("taken")
        KeepNote(taken)
        dropped, taken = nil, nil
        collectgarbage() collectgarbage()
    )lua"),
              "");
    // Closing must not end the dropped note a second time, so the counts are taken after it.
    CloseState();
    EXPECT_EQ(std::count(DestroyedLog().begin(), DestroyedLog().end(), "note:dropped"), 1);
    EXPECT_EQ(std::count(DestroyedLog().begin(), DestroyedLog().end(), "note:taken"), 0);
}

}  // namespace
}  // namespace swigtest
