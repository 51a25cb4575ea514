// The fixture movie run as the shell runs it: loaded from each source, stepped frame by frame on the fake
// clock, drawn on a headless stage, pressed, and switched to another language.

#include "FixtureMovie.h"

#include "kit/HeadlessStage.h"
#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "ondrel/Asset.h"
#include "ondrel/Component.h"
#include "ondrel/INamespace.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Node.h"
#include "ondrel/Scene.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/lua/Convert.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace endtoend {
namespace {

using testkit::Rgba;

// `localized(id)`: the host's string lookup, installed in every script state the movie creates.
struct ScriptHost {
    static int Localized(lua_State* state) {
        auto* locale = static_cast<ondrel::Locale*>(lua_touserdata(state, lua_upvalueindex(1)));
        tarnwell::lua::PushBString(state, locale->GetString(tarnwell::lua::ToBString(state, 1)));
        return 1;
    }

    void Install(lua_State* state) {
        lua_pushlightuserdata(state, movie->GetLocale());
        lua_pushcclosure(state, &ScriptHost::Localized, 1);
        lua_setglobal(state, "localized");
        ++states;
    }

    ondrel::Movie* movie = nullptr;
    int states = 0;
};

// Counts the presses a node claims.
struct PressCounter {
    void Pressed(tarnwell::SwigScriptObject, ondrel::Node::HandledFlag* handled) {
        ++presses;
        handled->Set(nullptr, true);
    }
    int presses = 0;
};

enum class Hit { None, Tile, Hand };

class EndToEnd : public testing::TestWithParam<FixtureSource> {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage_.initialized());
        scripts_.movie = &movie();
        movie().OnLuaStateCreated.Connect(&scripts_, &ScriptHost::Install);
        const std::u16string path = WriteFixture(GetParam());
        ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));
        ASSERT_NE(scene(), nullptr);
        tile_ = NamedNode(u"tile");
        hand_ = NamedNode(u"hand");
        ASSERT_NE(tile_, nullptr);
        ASSERT_NE(hand_, nullptr);
        tile_->GetOnPress().Connect(&tilePresses_, &PressCounter::Pressed);
        hand_->GetOnPress().Connect(&handPresses_, &PressCounter::Pressed);
    }

    void TearDown() override {
        if (tile_ != nullptr) {
            tile_->GetOnPress().Disconnect(&tilePresses_, &PressCounter::Pressed);
        }
        if (hand_ != nullptr) {
            hand_->GetOnPress().Disconnect(&handPresses_, &PressCounter::Pressed);
        }
    }

    ondrel::Movie& movie() { return host_.movie(); }
    ondrel::Scene* scene() { return movie().GetActiveScene(); }

    // The node registered under the name in the home scene's names (the clock's inner nodes included).
    ondrel::Node* NamedNode(const char16_t* name) {
        ondrel::Asset* found = nullptr;
        return scene()->GetNamespace()->Find(Bstrlib::BString(name), found) ? dynamic_cast<ondrel::Node*>(found)
                                                                            : nullptr;
    }

    // One frame later on the clock, one step drawn on the headless stage; what the step reported.
    bool StepFrame() {
        host_.clock().Advance(testkit::MovieHost::kFrameTicks);
        return movie().UpdateAndRender(&stage_.stage(), &stage_.context());
    }

    // The first result of the script in the home scene's state, as text.
    std::u16string Eval(const std::string& script) {
        lua_State* state = scene()->GetLuaState();
        const int top = lua_gettop(state);
        std::u16string result = u"error";
        if (luaL_loadbuffer(state, script.data(), script.size(), "test") == 0 && lua_pcall(state, 0, 1, 0) == 0) {
            result = lua_isnil(state, -1) ? u"nil" : tarnwell::lua::ToText(state, -1);
        }
        lua_settop(state, top);
        return result;
    }

    // The pixel drawn at a window point (y counted down from the top).
    static Rgba PixelAt(int x, int y) { return testkit::ReadPixel(x, kSize - 1 - y); }

    static Hit Drawn(const Rgba& pixel) {
        if (testkit::PixelNear(pixel, Rgba{255, 0, 0, 255})) {
            return Hit::Tile;
        }
        return testkit::PixelNear(pixel, Rgba{0, 255, 0, 255}) ? Hit::Hand : Hit::None;
    }

    // Which node a press at the window point reaches.
    Hit Press(int x, int y) {
        tilePresses_.presses = 0;
        handPresses_.presses = 0;
        const bool handled = movie().ProcessMouseEvent(ondrel::MouseEvent::Down, x, y);
        movie().ProcessMouseEvent(ondrel::MouseEvent::Up, x, y);
        EXPECT_EQ(handled, tilePresses_.presses + handPresses_.presses == 1) << x << ", " << y;
        return tilePresses_.presses == 1 ? Hit::Tile : (handPresses_.presses == 1 ? Hit::Hand : Hit::None);
    }

    // The leftmost window column with a tile pixel on the tile's first row; -1 when none.
    static int TileLeft() {
        for (int x = 0; x < kSize; ++x) {
            if (Drawn(PixelAt(x, kTileSize / 2)) == Hit::Tile) {
                return x;
            }
        }
        return -1;
    }

    // Every window point: a point drawn in a node's colour is a press on that node, any other is no press.
    // On a node's edge the rasteriser and the hit test may round apart, so points whose neighbours are drawn
    // otherwise are left out.
    void ExpectPixelsAndHitsAgree(const char* when) {
        int covered = 0;
        int compared = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Hit drawn = Drawn(PixelAt(x, y));
                covered += drawn != Hit::None ? 1 : 0;
                if (!InsideOneDrawing(x, y, drawn)) {
                    continue;
                }
                ++compared;
                ASSERT_EQ(Press(x, y), drawn) << when << " at " << x << ", " << y << ": " << PixelAt(x, y);
            }
        }
        EXPECT_EQ(covered, 2 * kTileSize * kTileSize) << when;
        EXPECT_GT(compared, kSize * kSize - 8 * kTileSize * 2) << when;
    }

    // Whether the neighbours of the point are drawn as it is (nothing is drawn outside the window).
    static bool InsideOneDrawing(int x, int y, Hit drawn) {
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            const bool inside = nx >= 0 && nx < kSize && ny >= 0 && ny < kSize;
            if ((inside ? Drawn(PixelAt(nx, ny)) : Hit::None) != drawn) {
                return false;
            }
        }
        return true;
    }

    testkit::ScopedDeviceRoot root_;
    testkit::HeadlessStage stage_{kSize, kSize};
    testkit::MovieHost host_;
    ScriptHost scripts_;
    ondrel::Node* tile_ = nullptr;
    ondrel::Node* hand_ = nullptr;
    PressCounter tilePresses_;
    PressCounter handPresses_;
};

TEST_P(EndToEnd, LoadsScenesSharedLibraryAndScripts) {
    ASSERT_EQ(movie().GetScenes()->GetCount(), 2);
    ondrel::Scene* second = (*movie().GetScenes())[1];
    EXPECT_EQ(movie().Dimensions.Get().width, tarnwell::fixed::FromInt(kSize));
    EXPECT_EQ(scripts_.states, 2) << "each scene has a state of its own; the plain component shares its host's";
    ondrel::Library* widgets = movie().GetLibraryManager()->GetLibrary(Bstrlib::BString(u"widgets"), false);
    ASSERT_NE(widgets, nullptr);
    EXPECT_EQ(widgets->GetMovie()->GetScenes()->GetCount(), 0);
    auto* clock = dynamic_cast<ondrel::Component*>(NamedNode(u"clock"));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(clock->GetCharacter(), nullptr);
    EXPECT_EQ(clock->GetCharacter()->GetMovie(), widgets->GetMovie());

    EXPECT_TRUE(StepFrame());
    EXPECT_EQ(Eval("return loads"), u"1");
    EXPECT_EQ(Eval("return greeting"), u"Hello");
    StepFrame();
    EXPECT_EQ(Eval("return loads"), u"1") << "an inline script runs once";
    // Only the active scene updates: the second scene's script has not run.
    lua_State* secondState = second->GetLuaState();
    ASSERT_NE(secondState, nullptr);
    lua_getglobal(secondState, "second");
    // The scene's own name is a global of its state (its handle) until its script sets it to true.
    EXPECT_FALSE(lua_isboolean(secondState, -1));
    lua_pop(secondState, 1);
}

// The tile moves by its keyframes, one frame per step; at every frame it is drawn where presses reach it,
// and the clock's hand, from the shared package, is drawn and pressed inside the component.
TEST_P(EndToEnd, StepsFrameByFrameAndDrawsWherePressesLand) {
    std::vector<int> lefts;
    for (int frame = 1; frame <= kTileEndFrame + 1; ++frame) {
        ASSERT_TRUE(StepFrame()) << "a playing scene keeps the burst going";
        lefts.push_back(TileLeft());
    }
    EXPECT_EQ(lefts.front(), 0);
    EXPECT_EQ(lefts.back(), kTileEndX);
    for (std::size_t i = 1; i < lefts.size(); ++i) {
        EXPECT_GE(lefts[i], lefts[i - 1]) << "frame " << i + 1;
    }
    EXPECT_EQ(host_.TakeRenderTriggers(), 0u) << "a running burst needs no trigger";

    ExpectPixelsAndHitsAgree("at the tile's last keyframe");
    movie().GetActiveScene()->SetFrameAll(5);
    StepFrame();
    ExpectPixelsAndHitsAgree("half way");
}

TEST_P(EndToEnd, ChangesLanguageForScriptsAndLinkedPackages) {
    StepFrame();
    ondrel::Locale* locale = movie().GetLocale();
    EXPECT_EQ(locale->GetString(Bstrlib::BString(u"tock")), Bstrlib::BString(u"tock")) << "linked by the clock";

    ASSERT_TRUE(locale->Set(u"ru-ru"));
    EXPECT_EQ(Eval("return localized('greeting')"), u"\u041F\u0440\u0438\u0432\u0435\u0442");
    EXPECT_EQ(Eval("return localized('title')"), u"\u0413\u043B\u0430\u0432\u043D\u0430\u044F");
    EXPECT_EQ(Eval("return greeting"), u"Hello") << "kept from the script's run";

    // The package's own table is refilled in place, so the link sees the new language.
    ondrel::Library* widgets = movie().GetLibraryManager()->GetLibrary(Bstrlib::BString(u"widgets"), false);
    ASSERT_TRUE(widgets->GetMovie()->GetLocale()->Set(u"ru-ru"));
    EXPECT_EQ(locale->GetString(Bstrlib::BString(u"tock")), Bstrlib::BString(u"\u0442\u0430\u043A"));
    ASSERT_TRUE(locale->Set(u"en-us"));
    EXPECT_EQ(Eval("return localized('greeting')"), u"Hello");
}

// The burst ends when nothing plays; a request posts one trigger, and dispatcher requests keep a burst
// going while they are pending.
TEST_P(EndToEnd, BurstEndsWhenNothingMovesAndRunsPendingRequests) {
    StepFrame();
    scene()->StopAll();
    StepFrame();
    EXPECT_FALSE(StepFrame());
    EXPECT_EQ(host_.TakeRenderTriggers(), 0u);

    movie().RequestUpdate();
    movie().RequestUpdate();
    EXPECT_EQ(host_.TakeRenderTriggers(), 1u);
    EXPECT_FALSE(StepFrame());

    CThreadDispatcher* dispatcher = movie().GetDispatcher();
    const CThreadDispatcher::ClientId client = dispatcher->NextClientId();
    int ran = 0;
    dispatcher->Post(client, [&] {
        ++ran;
        dispatcher->Post(client, [&] { ++ran; });
    });
    EXPECT_TRUE(StepFrame()) << "a request posted by a request is pending";
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(StepFrame());
    EXPECT_EQ(ran, 2);

    // A request that plays the scene again keeps the burst going by the scene's own frames.
    dispatcher->Post(client, [&] { scene()->PlayAll(); });
    EXPECT_TRUE(StepFrame());
    EXPECT_TRUE(StepFrame());
    EXPECT_EQ(host_.TakeRenderTriggers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sources, EndToEnd,
                         testing::Values(FixtureSource::BuiltBinary, FixtureSource::BuiltXml,
                                         FixtureSource::HandWrittenXml),
                         [](const testing::TestParamInfo<FixtureSource>& info) { return SourceName(info.param); });

}  // namespace
}  // namespace endtoend
