// The sequential generator's script hooks: what a listener's reply through the result holders counts for
// (nodes, headers, sizes), the defaults without a handled reply, and the holders as scripts see them: their
// own copies, which raise a script error once their firing is over.

#include "kit/ListDoubles.h"
#include "kit/TraceCapture.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/ListHookArguments.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ondrel::IListItem;
using ondrel::Vector3F;
using ItemHolder = tarnwell::out_param<IListItem*>;
using SizeHolder = tarnwell::out_param<Vector3F>;
using HandledHolder = tarnwell::out_param<bool>;

// Joins a generator to a host and a collection and notes each ItemCreated event. The trace capture
// is declared first, so it also covers the construction and destruction of the other members.
struct HookFixture {
    explicit HookFixture(std::vector<int> values = {5, 6, 15})
        : collection(new testkit::ScriptedCollection<int>(std::move(values))), generator(collection.get()) {
        generator.Initialize(&host, nullptr, nullptr);
        generator.ItemCreated.Connect(this, &HookFixture::Created);
    }
    ~HookFixture() { generator.Finalize(); }

    void Created(const int& data, IListItem* item) { created.emplace_back(data, item); }

    TraceCapture quiet;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<testkit::ScriptedCollection<int>> collection;
    ondrel::LUASequentialGenerator<int> generator;
    std::vector<std::pair<int, IListItem*>> created;
};

// A native listener of the node hook: makes a counted item, stores it when asked to and sets the flag when
// asked to. Items the generator did not take belong to nobody: the listener deletes them at the end.
struct NodeMaker {
    bool store = true;
    bool handle = true;
    testkit::ItemCounter items;
    std::vector<int> asked;
    std::vector<IListItem*> made;

    void Make(const int& data, ItemHolder* item, HandledHolder* handled) {
        asked.push_back(data);
        made.push_back(new testkit::CountedItem(items));
        if (store) {
            // Set takes the calling script's state first; a native listener has none and passes
            // null.
            item->Set(nullptr, made.back());
        }
        if (handle) {
            handled->Set(nullptr, true);
        }
    }
    void DeleteUnused() {
        // With both switches on the generator took the nodes and deletes them; deleting here too
        // would free them twice. The list is not cleared, so this may run only once, and only
        // after the generator is done with the items.
        if (!(store && handle)) {
            for (IListItem* item : made) {
                delete item;
            }
        }
    }
};

TEST(SequentialHookTest, ANodeIsUsedOnlyWhenTheListenerSetsTheHandledFlag) {
    struct Case {
        const char* name;
        bool connected;
        bool store;
        bool handle;
        bool realized;
    };
    const Case cases[] = {
        {"no listener", false, false, false, false},
        {"a node without the flag", true, true, false, false},
        {"the flag without a node", true, false, true, false},
        {"a node and the flag", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maker stands outside the inner scope, so it and its counter outlive the generator
        // that may still own the items.
        NodeMaker maker;
        maker.store = c.store;
        maker.handle = c.handle;
        {
            HookFixture f;
            if (c.connected) {
                f.generator.ExtendInternalCreateNode.Connect(&maker, &NodeMaker::Make);
            }
            // Nothing answers ExtendCanCreateHeaders here, so the run starts with item 1 itself,
            // and position 0 is the 6 of 5, 6, 15.
            f.generator.SetStartIndex(1);
            IListItem* item = f.generator.GetItem(0);
            EXPECT_EQ(item != nullptr, c.realized);
            EXPECT_EQ(f.host.hosted.size(), c.realized ? 1u : 0u);
            if (c.realized) {
                EXPECT_EQ(item, maker.made.front());
                ASSERT_EQ(f.created.size(), 1u);
                EXPECT_EQ(f.created.front(), std::make_pair(6, item));
            } else {
                EXPECT_TRUE(f.created.empty());
            }
            EXPECT_EQ(maker.asked, c.connected ? std::vector<int>{6} : std::vector<int>{});
            f.generator.Reset();
        }
        maker.DeleteUnused();
        // Zero means that one side or the other deleted every made item: Reset the one the
        // generator used, DeleteUnused the rest.
        EXPECT_EQ(maker.items.live, 0);
    }
}

// (handled): answers `answer`, setting the flag when `handle` is set.
struct HeaderPolicy {
    bool handle;
    bool answer;
    bool Reply(HandledHolder* handled) {
        if (handle) {
            handled->Set(nullptr, true);
        }
        return answer;
    }
};

TEST(SequentialHookTest, HeadersNeedAHandledTrueReplyAndAGroupDecision) {
    struct Case {
        const char* name;
        bool connected;
        HeaderPolicy policy;
        bool grouped;
        bool headers;
    };
    const Case cases[] = {
        {"no listener", false, {false, false}, true, false},
        {"true without the flag", true, {false, true}, true, false},
        {"false with the flag", true, {true, false}, true, false},
        {"true with the flag", true, {true, true}, true, true},
        {"true with the flag, no group decision", true, {true, true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookFixture f;
        HeaderPolicy policy = c.policy;
        if (c.connected) {
            f.generator.ExtendCanCreateHeaders.Connect(&policy, &HeaderPolicy::Reply);
        }
        if (c.grouped) {
            f.generator.SetNativeGroupFunction([](const int& data, const int& previous) { return data / 10 != previous / 10; });
        }
        EXPECT_EQ(f.generator.UsesHeaders(), c.headers);
        f.generator.SetStartIndex(0);
        while (f.generator.MoveNextTail()) {
        }
        // Values 5, 6 and 15 give three items. Headers add one before 5 and one before 15, so the
        // run is H0 0 1 H2 2, five entries.
        EXPECT_EQ(f.generator.GetRealizedItemCount(), c.headers ? 5u : 3u);
    }
}

// (viewport, item size, header size, realized index, size, handled): notes the arguments and replies with
// `reply` when `handle` is set.
struct SizeAnswer {
    bool handle = true;
    Vector3F reply{40.0f, 60.0f, 0.0f};
    std::vector<std::string> asked;

    void Reply(const Vector3F& viewport, const Vector3F& itemSize, const Vector3F& headerSize,
               std::uint32_t realizedIndex, SizeHolder* size, HandledHolder* handled) {
        // Notes one coordinate of each vector, cut to a whole number: "240 60 20 1" is viewport
        // width, item height, header height and realized index.
        asked.push_back(std::to_string(static_cast<int>(viewport.x)) + " " + std::to_string(static_cast<int>(itemSize.y)) +
                        " " + std::to_string(static_cast<int>(headerSize.y)) + " " + std::to_string(realizedIndex));
        // The size is stored whether or not the flag is set, so the header case shows that a
        // stored value alone does not count.
        size->Set(nullptr, reply);
        if (handle) {
            handled->Set(nullptr, true);
        }
    }
};

TEST(SequentialHookTest, ASizeIsTheHandledReplyAskedOncePerEntry) {
    HookFixture f;
    HeaderPolicy headers{true, true};
    f.generator.ExtendCanCreateHeaders.Connect(&headers, &HeaderPolicy::Reply);
    f.generator.SetNativeGroupFunction([](const int& data, const int& previous) { return data / 10 != previous / 10; });
    SizeAnswer itemSizes;
    SizeAnswer headerSizes;
    headerSizes.handle = false;
    f.generator.ExtendInternalGetItemSize.Connect(&itemSizes, &SizeAnswer::Reply);
    f.generator.ExtendInternalGetHeaderSize.Connect(&headerSizes, &SizeAnswer::Reply);
    f.generator.SetStartIndex(0);
    // After one move the run is H0 0, so position 0 asks the header hook and position 1 the item
    // hook.
    f.generator.MoveNextTail();
    const Vector3F viewport(240.0f, 320.0f, 0.0f);
    const Vector3F itemSize(240.0f, 60.0f, 0.0f);
    const Vector3F headerSize(240.0f, 20.0f, 0.0f);

    // The header's listener does not set the flag: the header size passed in holds.
    EXPECT_TRUE(f.generator.GetRealizedItemSize(0, viewport, itemSize, headerSize) == headerSize);
    EXPECT_TRUE(f.generator.GetRealizedItemSize(1, viewport, itemSize, headerSize) == Vector3F(40.0f, 60.0f, 0.0f));
    EXPECT_TRUE(f.generator.GetRealizedItemSize(1, viewport, itemSize, headerSize) == Vector3F(40.0f, 60.0f, 0.0f));
    EXPECT_EQ(itemSizes.asked, (std::vector<std::string>{"240 60 20 1"}));
    EXPECT_EQ(headerSizes.asked, (std::vector<std::string>{"240 60 20 0"}));

    // Dropping the cached size sends the next call to the listener again, hence the second entry
    // in its notes.
    f.generator.InvalidateRealizedItemSize(1);
    f.generator.GetRealizedItemSize(1, viewport, itemSize, headerSize);
    EXPECT_EQ(itemSizes.asked.size(), 2u);
}

// A script state whose handlers reach the result holders through two functions: give(holder) stores a new
// item, handle(holder) sets the flag. Both raise the holder's script error once its firing is over.
class ScriptHookTest : public ::testing::Test {
protected:
    // The give function needs the fixture's item counter and gets the fixture as an upvalue;
    // handle and note work without it. The script type pointers are static and refer to members of
    // this fixture, so only one such fixture can be set up at a time.
    ScriptHookTest() {
        luaL_openlibs(L);
        lua_getawesomedata(L)->SetErrorHandler(&RecordError);
        ondrel::OutParamScriptType<bool>::s_pvSwigType = &handledType;
        ondrel::OutParamScriptType<IListItem*>::s_pvSwigType = &itemType;
        lua_pushlightuserdata(L, this);
        lua_pushcclosure(L, &Give, 1);
        lua_setglobal(L, "give");
        lua_register(L, "handle", &Handle);
        lua_register(L, "note", &Note);
    }
    ~ScriptHookTest() override {
        // The state closes first, while the script types of its holders are still registered. The
        // static pointers are then cleared, because the descriptors die with the fixture, and the
        // shared notes are emptied for the next test. After the reset L no longer points to a
        // state.
        state_.reset();
        ondrel::OutParamScriptType<bool>::s_pvSwigType = nullptr;
        ondrel::OutParamScriptType<IListItem*>::s_pvSwigType = nullptr;
        notes().clear();
    }

    tarnwell::LuaObjectRef Function(const std::string& text) {
        // The return turns a function expression into the chunk's result. The reference holds on
        // to the function, so its stack slot can be popped.
        const std::string chunk = "return " + text;
        EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        tarnwell::LuaObjectRef function(L, -1);
        lua_pop(L, 1);
        return function;
    }
    std::string Run(const std::string& chunk) {
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            // Copied before the pop, since Lua may free the string once it is off the stack.
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        return "ok";
    }
    // Static because Note and RecordError are plain C functions that get nothing but the state.
    // Both write to this one list, so its order is that of the calls.
    static std::vector<std::string>& notes() {
        static std::vector<std::string> entries;
        return entries;
    }

    swig_type_info handledType{"_p_out_paramT_bool_t", "out_param< bool > *", nullptr, nullptr, nullptr, 0, nullptr, nullptr};
    swig_type_info itemType{"_p_out_paramT_IListItem_p_t", "out_param< IListItem * > *", nullptr, nullptr, nullptr, 0,
                            nullptr, nullptr};
    testkit::ItemCounter items;

private:
    // Declared ahead of L, which is initialized from it; swapping the two would read the pointer
    // before it is set.
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    lua_State* const L = state_.get();

private:
    template <class Holder>
    static Holder* HolderAt(lua_State* state, int index) {
        void* holder = nullptr;
        // Without a type the conversion accepts any wrapped pointer, so the script has to pass the
        // kind of holder the caller names in Holder. luaL_error does not return, so the cast never
        // sees null.
        if (SWIG_Lua_ConvertPtr(state, index, &holder, nullptr) != 0 || holder == nullptr) {
            luaL_error(state, "no holder");
        }
        return static_cast<Holder*>(holder);
    }
    static int Give(lua_State* state) {
        auto* self = static_cast<ScriptHookTest*>(lua_touserdata(state, lua_upvalueindex(1)));
        ItemHolder* holder = HolderAt<ItemHolder>(state, 1);
        auto* item = new testkit::CountedItem(self->items);
        // An expired holder takes no item, and the script error that Set then raises skips
        // whatever follows it. The item is therefore deleted before Set, which gets no more than
        // the pointer value.
        if (!holder->IsValid()) {
            delete item;
        }
        holder->Set(state, item);
        return 0;
    }
    static int Handle(lua_State* state) {
        HolderAt<HandledHolder>(state, 1)->Set(state, true);
        return 0;
    }
    static int Note(lua_State* state) {
        notes().push_back(luaL_checkstring(state, 1));
        return 0;
    }
    // Script errors end up among the notes, so a test that compares the notes exactly also fails
    // on an error in a handler.
    static int RecordError(lua_State* state) {
        notes().push_back(std::string("error: ") + lua_tostring(state, 1));
        return 1;
    }
};

TEST_F(ScriptHookTest, ScriptsReplyThroughTheirOwnHoldersWhichExpireWithTheFiring) {
    {
        HookFixture f({7, 8});
        // The handler puts both holders in the global kept, which is how the script can still
        // reach them after the event. Keeping them is allowed; using them is what raises the
        // error.
        f.generator.ExtendInternalCreateNode.connect(
            Function("function(data, item, handled) note('make ' .. data); give(item); handle(handled); kept = {item, handled} end"));
        f.generator.ExtendInternalGetItemSize.connect(
            Function("function(viewport, itemSize, headerSize, index, size, handled) note(tostring(viewport) .. ' ' .. index) end"));
        f.generator.SetStartIndex(1);
        IListItem* item = f.generator.GetItem(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(f.created, (std::vector<std::pair<int, IListItem*>>{{8, item}}));
        // Vectors reach scripts once their class has a script type; until then as nil.
        f.generator.GetRealizedItemSize(0, Vector3F(), Vector3F(), Vector3F());

        EXPECT_EQ(Run("handle(kept[2])"), "out_param used after its event returned");
        EXPECT_EQ(Run("give(kept[1])"), "out_param used after its event returned");
        EXPECT_EQ(f.host.hosted.size(), 1u);
        f.generator.Reset();
    }
    // The 0 is the entry's position in the run, not its collection index, which is 1.
    EXPECT_EQ(notes(), (std::vector<std::string>{"make 8", "nil 0"}));
    // Covers both ways out: Reset deleted the hosted node, and Give the item made for the expired
    // holder.
    EXPECT_EQ(items.live, 0);
}

TEST_F(ScriptHookTest, AScriptThatAnswersTrueWithoutTheFlagGetsNoHeaders) {
    HookFixture f({1, 11});
    // Division in Lua keeps the fraction, so floor is needed to get the tens: 1 gives 0 and 11
    // gives 1.
    f.generator.GroupFunction.connect(Function("function(data, previous) return math.floor(data / 10) ~= math.floor(previous / 10) end"));
    f.generator.ExtendCanCreateHeaders.connect(Function("function(handled) return true end"));
    EXPECT_FALSE(f.generator.UsesHeaders());
    f.generator.ExtendCanCreateHeaders.connect(Function("function(handled) handle(handled); return true end"));
    EXPECT_TRUE(f.generator.UsesHeaders());
    f.generator.SetStartIndex(0);
    while (f.generator.MoveNextTail()) {
    }
    EXPECT_EQ(f.generator.GetRealizedItemCount(), 4u);
}

// A script's group function answers true or a number; plain script truth would make 0 a new group too.
TEST_F(ScriptHookTest, AScriptGroupFunctionAnswersTrueOrANumberOtherThanZero) {
    struct Case {
        const char* answer;
        bool headers;
    };
    // Here 0.5 counts as zero and -0.5 does not, in line with rounding down to 0 and -1. The
    // string '1' is not taken as a number, although Lua would convert it in arithmetic.
    const Case cases[] = {
        {"true", true}, {"1", true}, {"-1", true}, {"2.5", true}, {"-0.5", true},
        {"false", false}, {"0", false}, {"0.5", false}, {"nil", false}, {"'1'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        HookFixture f({1, 2});
        f.generator.ExtendCanCreateHeaders.connect(Function("function(handled) handle(handled); return true end"));
        f.generator.GroupFunction.connect(Function(std::string("function(data, previous) return ") + c.answer + " end"));
        f.generator.SetStartIndex(0);
        while (f.generator.MoveNextTail()) {
        }
        // A header before the first item always, and before the second when the answer says so.
        EXPECT_EQ(f.generator.GetRealizedItemCount(), c.headers ? 4u : 3u);
    }
}

}  // namespace
