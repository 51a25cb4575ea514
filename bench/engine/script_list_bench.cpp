// A script-driven sequential list of 1k, 10k and 100k entries in a headless movie: a SequentialListView of
// 240 × 320 whose LUASequentialGeneratorint makes every entry in a script's ExtendInternalCreateNode handler
// (CreateComponentFromLibrary, a tag from the data, the item handed over with the handled flag), rows of 60.
// Recycling is off, so every entry that comes into view costs one handler call and one new item.
//
// BM_Realize jumps to a spread-out entry each iteration and runs frames until the list rests: the new window
// (six entries) is made by the script and the old one goes. Reported: time per realized entry.
// BM_Fling jumps (not timed), applies a momentum of 40 units a frame and runs frames until the list rests.
// Reported: time per frame (pass) and entries made per frame. Neither benchmark must grow with the list.

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/ListView.h"
#include "ondrel/lists/SequentialLayout.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Runtime.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using tarnwell::fixed;

// The movie: a library "home" with the component "Row" (id 3) and a scene whose camera holds the sequential
// list view "Sequence" with that component as its item component.
void WriteMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Property(u"Dimensions").Size(u"Value", fixed::FromInt(240), fixed::FromInt(320));
    testkit::DocumentNode& character =
        movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character").String(u"Type", u"ComponentClipCharacter");
    character.Property(u"LibraryID").Int(u"Value", 3);
    character.Property(u"Name").String(u"Value", u"Row");
    character.Child(u"Object").String(u"Type", u"ComponentClip");
    testkit::DocumentNode& camera =
        movie.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
    testkit::DocumentNode& view = camera.Child(u"Children").Child(u"Object").String(u"Type", u"SequentialListView");
    view.Property(u"Instance Name").String(u"Value", u"Sequence");
    view.Property(u"Viewport").Vector3(u"Value", fixed::FromInt(240), fixed::FromInt(320), fixed());
    view.Child(u"CharacterReference").String(u"LibraryName", u"home").Int(u"Value", 3);
    if (!builder.WriteBinary(u"\\home.ondrel")) {
        std::abort();
    }
}

constexpr char kList[] = R"(
    local numbers = VectorNotifyint()
    for i = 1, size do numbers:push_back(i) end
    g = LUASequentialGeneratorint(numbers)
    g.ExtendInternalCreateNode:connect(function(data, node, handled)
        local item = g:CreateComponentFromLibrary(movie, "home", 3)
        item.Tag = "row " .. data
        node.value = item
        handled.value = true
        made = made + 1
    end)
    layout = SequentialLayout()
    layout:SetItemSize(0, 60, 0)
    sequence:SetGenerator(g)
    sequence:SetLayout(layout)
)";

// The movie, its script state and the list of `size` entries, stepped frame by frame on the fake clock.
class ScriptList {
public:
    explicit ScriptList(std::int64_t size) {
        WriteMovie();
        ondrel::Movie& movie = host_.movie();
        if (!movie.Load(u"\\home.ondrel", u"en-us", false)) {
            std::abort();
        }
        ondrel::Asset* found = nullptr;
        movie.GetActiveScene()->FindFirst(u"Sequence", found);
        auto* view = dynamic_cast<ondrel::SequentialListView*>(found);
        if (view == nullptr) {
            std::abort();
        }
        state_.reset(tarnwell::NewLuaState());
        lua_State* L = state_.get();
        luaL_openlibs(L);
        luaopen_ondrel(L);
        tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::SequentialListView::s_pvSwigType), view,
                                   false}
            .SetGlobal(L, "sequence");
        tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), &movie, false}
            .SetGlobal(L, "movie");
        lua_pushinteger(L, static_cast<lua_Integer>(size));
        lua_setglobal(L, "size");
        lua_pushinteger(L, 0);
        lua_setglobal(L, "made");
        if (luaL_dostring(L, kList) != 0) {
            std::abort();
        }
        layout_ = static_cast<ondrel::SequentialLayout*>(Global("layout", ondrel::SequentialLayout::s_pvSwigType));
        movie.ForceUpdateEnable(true);
        Frame();
    }
    ScriptList(const ScriptList&) = delete;
    ScriptList& operator=(const ScriptList&) = delete;

    ondrel::SequentialLayout& layout() { return *layout_; }
    void Frame() { host_.StepAfterFrames(1); }
    void FramesUntilRest(std::int64_t* frames = nullptr) {
        while (layout_->IsLayoutDirty()) {
            Frame();
            if (frames != nullptr) {
                ++*frames;
            }
        }
    }
    // The entries the script has made so far.
    std::int64_t Made() {
        lua_getglobal(state_.get(), "made");
        const auto made = static_cast<std::int64_t>(lua_tointeger(state_.get(), -1));
        lua_pop(state_.get(), 1);
        return made;
    }

private:
    void* Global(const char* name, void* type) {
        lua_getglobal(state_.get(), name);
        void* object = nullptr;
        if (SWIG_Lua_ConvertPtr(state_.get(), -1, &object, static_cast<swig_type_info*>(type)) != 0 ||
            object == nullptr) {
            std::abort();
        }
        lua_pop(state_.get(), 1);
        return object;
    }

    testkit::ScopedDeviceRoot device_;
    testkit::MovieHost host_;
    tarnwell::LuaStatePtr state_;
    ondrel::SequentialLayout* layout_ = nullptr;
};

// A spread-out entry far from the window, for the n-th jump.
std::int32_t JumpTarget(std::int64_t n, std::int64_t size) {
    return static_cast<std::int32_t>((n * 7919) % (size - 10));
}

void BM_Realize(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    ScriptList list(size);
    std::int64_t jump = 0;
    const std::int64_t before = list.Made();
    for (auto _ : state) {
        list.layout().JumpToIndex(JumpTarget(++jump, size));
        list.Frame();
        list.FramesUntilRest();
    }
    const std::int64_t made = list.Made() - before;
    state.counters["entries_per_jump"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Realize)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Fling(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    ScriptList list(size);
    std::int64_t jump = 0;
    std::int64_t frames = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.layout().JumpToIndex(JumpTarget(++jump, size - 200));
        list.Frame();
        list.FramesUntilRest();
        list.layout().ApplyMomentum(ondrel::Vector3F(0.0f, 40.0f, 0.0f));
        const std::int64_t before = list.Made();
        state.ResumeTiming();
        list.FramesUntilRest(&frames);
        made += list.Made() - before;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["made_per_frame"] = static_cast<double>(made) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_Fling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
