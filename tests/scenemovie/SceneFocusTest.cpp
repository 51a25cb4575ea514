// Focus in a real movie: the scene's default focus, arrow keys between named neighbours (with refusing
// neighbours and cycles), keys travelling up the tree, and the focus handed over when its holder is detached.

#include "SceneMovieKit.h"

#include "ondrel/Input.h"
#include "ondrel/Movie.h"
#include "ondrel/SceneGraphObject.h"

#include <string>

namespace scenemovie {
namespace {

// The script side sees the same codes: kLeft shows up as "outer 37" in the arrow key cases.
constexpr std::uint32_t kLeft = ondrel::kKeyLeft, kUp = ondrel::kKeyUp, kRight = ondrel::kKeyRight,
                        kDown = ondrel::kKeyDown;

// Only gaining the focus is logged, so clearing it leaves no entry. The global log table must
// exist by the time the event fires.
const char16_t* const kLogFocus = u"listen(this, 'onFocusIn', function(self) table.insert(log, 'in ' .. name(self)) end)";

class SceneFocus : public SceneMovieTest {
protected:
    // Center has a focusable neighbour on each side; West's left chain refuses the focus and cycles; Outer
    // handles every key that reaches it from Inner.
    void SetUp() override {
        SceneMovieTest::SetUp();
        testkit::DocumentNode& scene = AddScene();
        scene.Property(u"Default Focus").String(u"Value", u"Center");
        testkit::DocumentNode& children = scene.Child(u"Children");
        // Only Center's script creates the log table. The scripts share the scene's state, so a
        // reset in another object could drop entries already made.
        Focusable(children, u"Center", u"log = {}\n")
            .Property(u"Up Focus Name").String(u"Value", u"North");
        // The chained Property call above no longer yields the object, so it is fetched from
        // last_, before the next Focusable call replaces it.
        testkit::DocumentNode& center = *last_;
        center.Property(u"Down Focus Name").String(u"Value", u"South");
        center.Property(u"Left Focus Name").String(u"Value", u"West");
        center.Property(u"Right Focus Name").String(u"Value", u"East");
        Focusable(children, u"North");
        Focusable(children, u"South");
        Focusable(children, u"East");
        // Going left from West leads to Refusing1, Refusing2 and back to Refusing1. Neither is
        // made focusable, so the search has to notice the cycle and give up.
        Focusable(children, u"West").Property(u"Left Focus Name").String(u"Value", u"Refusing1");
        AddObject(children, u"Group", u"Refusing1").Property(u"Left Focus Name").String(u"Value", u"Refusing2");
        AddObject(children, u"Group", u"Refusing2").Property(u"Left Focus Name").String(u"Value", u"Refusing1");
        testkit::DocumentNode& outer = AddObject(
            children, u"Group", u"Outer",
            u"listen(this, 'onKeyDown', function(self, key, flag) table.insert(log, 'outer ' .. keycode(key)) "
            u"handle(flag) end)");
        // Inner has no neighbour names, so an arrow key pressed there can be handled only further
        // up.
        Focusable(outer.Child(u"Children"), u"Inner");
        Load();
    }

    // The prefix runs before the listener is connected. The returned object lets the caller add
    // neighbour names.
    testkit::DocumentNode& Focusable(testkit::DocumentNode& children, const std::u16string& name,
                                     const std::u16string& prefix = u"") {
        last_ = &AddObject(children, u"Group", name, prefix + kLogFocus);
        last_->Property(u"Focusable").Bool(u"Value", true);
        return *last_;
    }

    testkit::DocumentNode* last_ = nullptr;
};

TEST_F(SceneFocus, TheDefaultFocusIsGivenOncePerMovie) {
    Update();
    EXPECT_EQ(TakeLog(), "in Center");
    // After the focus is cleared, two more passes must leave it empty: the default is not applied
    // again.
    movie().GetSelection()->Focus(nullptr);
    Update(2);
    EXPECT_EQ(movie().GetSelection()->GetFocus(), nullptr);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(SceneFocus, ArrowKeysMoveToNamedNeighboursThatAccept) {
    Update();
    // Releasing an arrow key moves nothing. West's left chain has no taker and East has no left
    // neighbour, so both keys stay unhandled. From Inner, the arrow and the ordinary key 65 alike
    // reach Outer, which claims them.
    const struct {
        const char* start;
        ondrel::KeyboardEvent::Value event;
        std::uint32_t code;
        bool handled;
        const char* log;  // after the start was focused
    } cases[] = {
        {"Center", ondrel::KeyboardEvent::Down, kRight, true, "in East"},
        {"Center", ondrel::KeyboardEvent::Down, kLeft, true, "in West"},
        {"Center", ondrel::KeyboardEvent::Down, kUp, true, "in North"},
        {"Center", ondrel::KeyboardEvent::Down, kDown, true, "in South"},
        {"Center", ondrel::KeyboardEvent::Up, kRight, false, ""},
        {"West", ondrel::KeyboardEvent::Down, kLeft, false, ""},
        {"East", ondrel::KeyboardEvent::Down, kLeft, false, ""},
        {"Inner", ondrel::KeyboardEvent::Down, kLeft, true, "outer 37"},
        {"Inner", ondrel::KeyboardEvent::Down, 65, true, "outer 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.code));
        // Each row sets its own start, since the movie is shared by all rows. In the first row
        // Center already holds the focus, and asking again still answers true.
        ASSERT_EQ(Eval(std::string("return tostring(focus(") + c.start + "))"), "true");
        // Drops the "in" entry made by focusing the start.
        TakeLog();
        EXPECT_EQ(movie().ProcessKeyEvent(c.event, c.code, false), c.handled);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(SceneFocus, DetachingTheHolderHandsTheFocusToTheScenesDefault) {
    Update();
    ASSERT_EQ(Eval("return tostring(focus(East))"), "true");
    TakeLog();
    ondrel::Asset* east = Find(u"East");
    // Detaching gives the object back to the test, which must delete it.
    ASSERT_TRUE(scene()->Detach(east));
    delete east;
    // No update pass runs in between, so the handover does not wait for one.
    EXPECT_EQ(TakeLog(), "in Center");
    EXPECT_EQ(Eval("return tostring(hasfocus(Center)) .. ' ' .. tostring(East)"), "true nil");
}

}  // namespace
}  // namespace scenemovie
