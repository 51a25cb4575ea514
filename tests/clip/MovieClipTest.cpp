// Movie clips without a movie: their own script state and namespace, shared states of nested clips, the
// frame counter, the default focus and closing the state.

#include "ClipTestKit.h"

#include "ondrel/Behavior.h"
#include "ondrel/Group.h"
#include "ondrel/LuaBind.h"
#include "ondrel/MovieClip.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using clip_test::Eval;
using clip_test::GlobalObject;

// Opens two members of MovieClip to the tests, which otherwise use its public interface.
class Clip : public ondrel::MovieClip {
public:
    using MovieClip::EnsureFocusChild;
    using MovieClip::initialPlayState_;
};

class MovieClipTest : public clip_test::ClipTest {
protected:
    void SetUp() override {
        ClipTest::SetUp();
        // The script types are static members, shared by all clips and behaviours, and proxies are
        // made under them. They must be set before a test attaches anything.
        ondrel::MovieClip::s_pvSwigType = &clip_test::g_objectType;
        ondrel::Behavior::s_pvSwigType = &clip_test::g_objectType;
    }
    void TearDown() override {
        // A test's local clips are already destroyed when TearDown runs, so no live object loses
        // its type here. Clearing the statics keeps them from leaking into other suites.
        ondrel::MovieClip::s_pvSwigType = nullptr;
        ondrel::Behavior::s_pvSwigType = nullptr;
        ClipTest::TearDown();
    }

    // A behaviour with an instance name, attached to the clip.
    ondrel::Behavior* Named(ondrel::Asset& parent, const std::u16string& name) {
        auto* behaviour = new ondrel::Behavior();
        // The name goes in before Attach, because attaching is what enters the behaviour into the
        // namespace.
        SetText(*behaviour, u"Instance Name", name);
        // From here the parent deletes the behaviour. After a successful Detach that duty falls to
        // the test, which then calls delete itself.
        EXPECT_TRUE(parent.Attach(behaviour));
        return behaviour;
    }

    // One update pass; whether the clip asked for another.
    bool Step(ondrel::MovieClip& clip) {
        // uc_ is reused by every pass of a test, so a request left over from the previous one must
        // not count for this one.
        uc_.updateRequested = false;
        clip.Update(uc_);
        return uc_.updateRequested;
    }

    ondrel::UpdateContext uc_;
};

TEST_F(MovieClipTest, AttachingWithoutAStateCreatesOneWithTheClipAsRoot) {
    Clip scene;
    EXPECT_EQ(scene.GetLuaState(), nullptr);
    // An empty context offers neither state nor namespace, which is what makes the clip create its
    // own.
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    lua_State* state = scene.GetLuaState();
    ASSERT_NE(state, nullptr);
    // GetLuaState gives the state the clip created itself, GetLUAState the one it runs in. They
    // agree for a root clip and differ for a nested one, where the first is null.
    EXPECT_EQ(scene.GetLUAState(), state);
    EXPECT_EQ(scene.GetMovieClip(), &scene);
    ASSERT_NE(scene.GetNamespace(), nullptr);
    // The proxy holds the address of the Asset part, and GlobalObject returns it as void*. Without
    // the cast, a base at another offset would compare unequal.
    EXPECT_EQ(GlobalObject(state, "_root"), static_cast<ondrel::Asset*>(&scene));
    EXPECT_EQ(Eval(state, "return _ondrel_environment .. ' ' .. _config_os"), "player windowsmobile");

    tarnwell::LuaStateContext* record = lua_getawesomedata(state);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetErrorHandler(), &ondrel::LuaError);
    EXPECT_NE(record->GetPostCallHook(), nullptr);
}

TEST_F(MovieClipTest, NestedClipRunsInTheScenesStateAndNamespace) {
    Clip scene;
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    // The context is filled by hand with what a parent would pass on, so the nested clip is
    // attached without becoming a child that the scene owns.
    ondrel::ObjectContext context;
    context.parent = &scene;
    context.clip = &scene;
    context.state = scene.GetLuaState();
    context.names = scene.GetNamespace();
    Clip nested;
    SetText(nested, u"Instance Name", u"Inner");
    SetText(nested, u"Script", u"seenRoot = _root; innerThis = this");
    ASSERT_TRUE(nested.OnAttached(context));

    EXPECT_EQ(nested.GetLuaState(), nullptr) << "it created no state of its own";
    EXPECT_EQ(nested.GetLUAState(), scene.GetLuaState());
    EXPECT_EQ(nested.GetNamespace(), scene.GetNamespace());
    EXPECT_EQ(nested.GetMovieClip(), &nested);
    EXPECT_EQ(GlobalObject(scene.GetLuaState(), "Inner"), static_cast<ondrel::Asset*>(&nested));

    // The script runs in the first update, not on attaching, so its globals can be read only after
    // this step.
    Step(nested);
    EXPECT_EQ(GlobalObject(scene.GetLuaState(), "seenRoot"), static_cast<ondrel::Asset*>(&scene));
    EXPECT_EQ(GlobalObject(scene.GetLuaState(), "innerThis"), static_cast<ondrel::Asset*>(&nested));
    // Done while the scene's state and namespace still exist, since the nested clip is registered
    // in both.
    nested.OnDetached();
}

TEST_F(MovieClipTest, NamedAssetsAreGlobalsUntilRemoved) {
    Clip scene;
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    lua_State* state = scene.GetLuaState();
    ondrel::INamespace* names = scene.GetNamespace();
    ondrel::Behavior* first = Named(scene, u"Button1");
    // The duplicate is attached like any other child, but the name stays with the first holder in
    // both the namespace and the script globals.
    ondrel::Behavior* second = Named(scene, u"Button1");

    EXPECT_EQ(GlobalObject(state, "Button1"), static_cast<ondrel::Asset*>(first)) << "the second does not replace it";
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(names->Find(u"Button1", found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(names->FindScriptObject(u"Button1").object, static_cast<ondrel::Asset*>(first));
    EXPECT_EQ(names->FindScriptObject(u"Absent").object, nullptr);

    // Removal needs the name and the asset that holds it. Otherwise the duplicate, on leaving,
    // would take away the entry of the first.
    EXPECT_FALSE(names->Remove(u"Button1", second));
    EXPECT_EQ(GlobalObject(state, "Button1"), static_cast<ondrel::Asset*>(first));
    EXPECT_FALSE(names->Add(u"", first)) << "an empty name is refused";
    EXPECT_FALSE(names->Find(u"button1", found)) << "names are compared exactly";

    ASSERT_TRUE(scene.Detach(first));
    // The name becomes free rather than passing to the second behaviour, which is still attached
    // at this point.
    EXPECT_EQ(Eval(state, "return type(Button1)"), "nil");
    EXPECT_FALSE(names->Find(u"Button1", found));
    delete first;
    // The second never held the name, and leaving must succeed all the same.
    ASSERT_TRUE(scene.Detach(second));
    delete second;
}

TEST_F(MovieClipTest, FrameCounterOfAClipWithoutNodes) {
    struct Case {
        const char* name;
        bool initiallyStopped;  // "Initial Play State" is "Stop" (0); by default "Play" (1)
        bool stopBeforeLoad;
        bool playBeforeLoad;
        bool advances;
    };
    // Stop or Play called before loading outranks the property, which in turn counts only if
    // neither was called. In the last row the property says 0, yet the earlier Play() makes the
    // clip advance.
    const Case cases[] = {
        {"default plays", false, false, false, true},
        {"Stop before loading wins", false, true, false, false},
        {"initial Stop", true, false, false, false},
        {"Play before loading wins over initial Stop", true, false, true, true},
    };
    for (const Case& c : cases) {
        Clip clip;
        if (c.initiallyStopped) {
            SetInt(clip, u"Initial Play State", 0);
        }
        if (c.stopBeforeLoad) {
            clip.Stop();
        }
        if (c.playBeforeLoad) {
            clip.Play();
        }
        // Loading settles the play state, so the property and the early calls must all come before
        // this line.
        ASSERT_TRUE(clip.OnAttached(ondrel::ObjectContext()));
        EXPECT_EQ(clip.GetCurrentFrame(), 1) << c.name;
        EXPECT_EQ(clip.GetTotalFrames(), 0) << c.name;
        for (int step = 0; step < 3; ++step) {
            // The frame reads 1 whether the clip plays or not, so the request for another update
            // is what tells the two apart.
            EXPECT_EQ(Step(clip), c.advances) << c.name << ": the clip keeps the movie stepping while it plays";
            // Frame 2 reaches the total (0) and wraps back to 1 at once.
            EXPECT_EQ(clip.GetCurrentFrame(), 1) << c.name;
        }
        EXPECT_EQ(clip.GetPlaying(), c.advances) << c.name;
    }
}

// The total is the largest "In Frame" + "Duration" over the child nodes after every attach and detach;
// behaviours do not count.
TEST_F(MovieClipTest, TotalFramesFollowTheNodesAttachedAndDetached) {
    Clip clip;
    ASSERT_TRUE(clip.OnAttached(ondrel::ObjectContext()));
    const auto node = [](int inFrame, int duration) {
        auto* group = new ondrel::Group();
        group->SetInFrame(inFrame);
        group->SetDuration(duration);
        return group;
    };
    // These two are kept in variables because a later row detaches longest and first supplies the
    // total that remains.
    ondrel::Group* first = node(1, 40);
    ondrel::Group* longest = node(30, 20);
    auto* behaviour = new ondrel::Behavior();
    behaviour->SetDuration(500);
    // Inside this test the name hides the fixture's Step(), which is not needed here.
    struct Step {
        const char* what;
        ondrel::Asset* attached;
        ondrel::Asset* detached;
        int total;
    };
    // The rows build on each other. 1 + 40 gives 41, 10 + 5 = 15 is below it, 30 + 20 raises it to
    // 50, and -10 + 5 = -5 changes nothing. The behaviour's 500 is ignored, and without the
    // longest node the total falls back to 41, so it must be recomputed and not merely raised.
    const Step steps[] = {
        {"a node", first, nullptr, 41},
        {"a shorter node", node(10, 5), nullptr, 41},
        {"a longer node", longest, nullptr, 50},
        {"a node whose window ends before frame 0", node(-10, 5), nullptr, 50},
        {"a behaviour", behaviour, nullptr, 50},
        {"the longest node leaves", nullptr, longest, 41},
    };
    for (const Step& step : steps) {
        if (step.attached != nullptr) {
            ASSERT_TRUE(clip.Attach(step.attached)) << step.what;
        } else {
            ASSERT_TRUE(clip.Detach(step.detached)) << step.what;
            // The test delivers this notification itself after Detach, and reads the total once
            // both have run.
            EXPECT_TRUE(clip.OnChildDetached(step.detached));
        }
        EXPECT_EQ(clip.GetTotalFrames(), step.total) << step.what;
    }
    // Detached above, so the clip no longer deletes it; the other nodes and the behaviour go with
    // the clip.
    delete longest;
}

TEST_F(MovieClipTest, InitialPlayStateIsAnEnumerationOfStopAndPlay) {
    Clip first;
    Clip second;
    const ondrel::OptionTable& options = first.initialPlayState_.GetOptions();
    // The size is asserted first because the lines below index the table.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(std::u16string(options[0].name), u"Stop");
    EXPECT_EQ(options[0].value, 0);
    EXPECT_EQ(std::u16string(options[1].name), u"Play");
    EXPECT_EQ(options[1].value, 1);
    // Compares addresses, not contents: two equal copies would fail.
    EXPECT_EQ(&options, &second.initialPlayState_.GetOptions()) << "one table shared by all clips";
    EXPECT_EQ(first.initialPlayState_.Get(), 1) << "\"Play\" by default";
}

TEST_F(MovieClipTest, FramesAreSetWithoutOtherEffects) {
    Clip clip;
    // The clip is not attached, so its total is 0, yet neither 0 nor 17 is clamped or wrapped.
    // Wrapping belongs to the update pass.
    clip.SetCurrentFrame(0);
    EXPECT_EQ(clip.GetCurrentFrame(), 0);
    clip.SetFrameAll(17);
    EXPECT_EQ(clip.GetCurrentFrame(), 17);
    clip.StopAll();
    EXPECT_FALSE(clip.GetPlaying());
    clip.PlayAll();
    EXPECT_TRUE(clip.GetPlaying());
    EXPECT_EQ(clip.GetMinTime(), 0);
    EXPECT_EQ(clip.GetMaxTime(), 0);
    // TypeOf accepts the clip's own type name and that of a base, while GetTypeName gives the most
    // derived one.
    EXPECT_TRUE(clip.TypeOf(u"MovieClip"));
    EXPECT_TRUE(clip.TypeOf(u"SceneGraphObject"));
    EXPECT_EQ(std::u16string(clip.GetTypeName()), u"MovieClip");
}

TEST_F(MovieClipTest, DefaultFocusNeedsANamedSceneGraphObject) {
    Clip scene;
    SetText(scene, u"Default Focus", u"Target");
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    EXPECT_FALSE(scene.AcceptsFocus()) << "no asset of that name";

    ondrel::Behavior* plain = Named(scene, u"Target");
    EXPECT_FALSE(scene.AcceptsFocus()) << "a behaviour is no scene graph object";
    // Frees the name. While the behaviour held "Target", the clip attached below could not have
    // taken it, as the first holder keeps a name.
    ASSERT_TRUE(scene.Detach(plain));
    delete plain;

    ondrel::ObjectContext context;
    context.parent = &scene;
    context.state = scene.GetLuaState();
    context.names = scene.GetNamespace();
    Clip target;
    SetText(target, u"Instance Name", u"Target");
    ASSERT_TRUE(target.OnAttached(context));
    scene.EnsureFocusChild();
    // The target clip has no focus child of its own, so it refuses: the answer comes from the target.
    EXPECT_FALSE(scene.AcceptsFocus());
    SetText(target, u"Default Focus", u"Target");
    EXPECT_FALSE(scene.AcceptFocus(ondrel::FocusMovedDirection::None)) << "no movie to move the focus in";
    // Takes the target out before the end of the test, while the scene that lent it the state and
    // namespace is intact.
    target.OnDetached();
}

TEST_F(MovieClipTest, ScriptErrorsReachTheTraceWithAStackDump) {
    Clip scene;
    // The insert stands before the failing call, so "ran" in the log proves that the script got
    // that far and that its earlier effects survive the error.
    SetText(scene, u"Script", u"log = {}\nlocal function fail() error('broken') end\ntable.insert(log, 'ran')\nfail()");
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    // Capturing starts after attaching, so the lines checked below come from the update that runs
    // the script.
    TraceCapture trace;
    Step(scene);
    EXPECT_EQ(Eval(scene.GetLuaState(), "return table.concat(log, ',')"), "ran");
    EXPECT_TRUE(HasLine(trace, "**Lua Error"));
    EXPECT_TRUE(HasLine(trace, "broken"));
    EXPECT_TRUE(HasLine(trace, "Lua stack dump:"));
}

TEST_F(MovieClipTest, InlineScriptRunsOnceAndRecordsIntoALogTable) {
    Clip scene;
    // "log or {}" keeps an existing table, so a second run would append and give "load player,load
    // player" instead of hiding itself by starting afresh.
    SetText(scene, u"Script", u"log = log or {}\ntable.insert(log, 'load ' .. _ondrel_environment)");
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    for (int step = 0; step < 3; ++step) {
        Step(scene);
    }
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_EQ(Eval(scene.GetLuaState(), "return table.concat(log, ',')"), "load player");
}

// A finaliser that runs while the state closes checks that the per-state record is still there.
bool g_recordFoundWhileClosing = false;
// A lua_CFunction has no captures, so the answer goes out through the global flag above. A
// finaliser that never runs leaves it false, which fails the test too.
int CheckRecord(lua_State* state) {
    g_recordFoundWhileClosing = lua_getawesomedata(state) != nullptr;
    return 0;
}

TEST_F(MovieClipTest, DetachingClosesTheStateAfterItsFinalisersRan) {
    Clip scene;
    ASSERT_TRUE(scene.OnAttached(ondrel::ObjectContext()));
    lua_State* state = scene.GetLuaState();
    lua_register(state, "checkRecord", CheckRecord);
    // newproxy(true) makes a userdata with its own metatable, which can carry __gc. The global
    // keep holds it reachable, so no earlier collection can finalise it and closing the state has
    // to.
    ASSERT_EQ(Eval(state, "local p = newproxy(true); getmetatable(p).__gc = checkRecord; keep = p"), "nil");
    g_recordFoundWhileClosing = false;
    ASSERT_TRUE(scene.OnDetached());
    EXPECT_EQ(scene.GetLuaState(), nullptr);
    EXPECT_EQ(scene.GetLUAState(), nullptr);
    EXPECT_TRUE(g_recordFoundWhileClosing);
}

TEST_F(MovieClipTest, BehavioursOutliveTheClosedStateSafely) {
    // The clip is destroyed while attached: its state closes before the base deletes the behaviours, whose
    // unregistering must then leave the closed state alone.
    auto scene = std::make_unique<Clip>();
    ASSERT_TRUE(scene->OnAttached(ondrel::ObjectContext()));
    Named(*scene, u"Left");
    Named(*scene, u"Right");
    // Destroys the clip without a preceding OnDetached. There is nothing to assert afterwards: the
    // test passes if the destruction runs to its end.
    scene.reset();
}

}  // namespace
