// Pointer input in a real movie: sprites under the 2D camera (one unit per window pixel) pressed, released
// inside and outside, rolled over and out, asked topmost first; the camera itself never takes pointer input.

#include "SceneMovieKit.h"

#include "ondrel/Input.h"

#include <string>

namespace scenemovie {
namespace {

// Logs the node's pointer events by name; handles presses and releases when `handles` is true.
std::u16string PointerScript(bool handles) {
    // The claim is placed after the log entry, so an event is recorded whether or not the node
    // handles it.
    const std::u16string claim = handles ? u" handle(flag)" : u"";
    // Both sprites run this text in one state; "log or {}" keeps the second from wiping the table
    // of the first.
    std::u16string script = u"log = log or {}\n";
    for (const char16_t* event : {u"onPress", u"onRelease", u"onReleaseOutside"}) {
        script += u"listen(this, '" + std::u16string(event) + u"', function(self, flag) table.insert(log, '" +
                  event + u" ' .. name(self))" + claim + u" end)\n";
    }
    // These listeners get no flag, so a roll event can't be claimed.
    for (const char16_t* event : {u"onRollOver", u"onRollOut"}) {
        script += u"listen(this, '" + std::u16string(event) + u"', function(self) table.insert(log, '" + event +
                  u" ' .. name(self)) end)\n";
    }
    return script;
}

class ScenePointer : public SceneMovieTest {
protected:
    void SetUp() override {
        SceneMovieTest::SetUp();
        // The listener is there to give the camera away: if a press reached it, a "camera" entry
        // would break the expected logs.
        testkit::DocumentNode& camera =
            AddObject(SceneChildren(), u"2D Camera", u"Camera",
                      u"listen(this, 'onPress', function(self) table.insert(log, 'camera') end)");
        testkit::DocumentNode& sprites = camera.Child(u"Children");
        // Upper is added later and is asked first. It does not claim presses, so they go on to
        // Lower, which does.
        for (const auto& [name, handles] : {std::pair{u"Lower", true}, std::pair{u"Upper", false}}) {
            AddObject(sprites, u"GLESSprite2D", name, PointerScript(handles))
                .Property(u"Size")
                .Size(u"Value", tarnwell::fixed::FromInt(100), tarnwell::fixed::FromInt(100));
        }
        Load();
        Update();
        // Empties the log so that tests see only their own pointer events.
        TakeLog();
    }

    bool Press(int x, int y) { return movie().ProcessMouseEvent(ondrel::MouseEvent::Down, x, y); }
    bool Release(int x, int y) { return movie().ProcessMouseEvent(ondrel::MouseEvent::Up, x, y); }
};

TEST_F(ScenePointer, PressesGoTopmostFirstAndEndInsideOrOutside) {
    // In the first row the press at 50,50 hits both 100 by 100 sprites and Lower claims it; the
    // release at 60,60 is still inside. Releasing at 150,150 instead reports onReleaseOutside to
    // the same two sprites and is handled as well. A release over the sprites without a press that
    // began on them does nothing.
    const struct {
        int pressX, pressY;  // negative: no press before the release
        int releaseX, releaseY;
        bool pressHandled, releaseHandled;
        const char* log;
    } cases[] = {
        {50, 50, 60, 60, true, true, "onPress Upper,onPress Lower,onRelease Upper,onRelease Lower"},
        {50, 50, 150, 150, true, true,
         "onPress Upper,onPress Lower,onReleaseOutside Upper,onReleaseOutside Lower"},
        {-1, -1, 50, 50, false, false, ""},
        {150, 150, 50, 50, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        // Every row ends with a release, so no pressed state is carried into the next one.
        if (c.pressX >= 0) {
            EXPECT_EQ(Press(c.pressX, c.pressY), c.pressHandled);
        }
        EXPECT_EQ(Release(c.releaseX, c.releaseY), c.releaseHandled);
        EXPECT_EQ(TakeLog(), c.log) << "the camera never takes pointer input";
    }
}

TEST_F(ScenePointer, MovesRollOverAndOutOnce) {
    // The rows depend on their order, because each move is judged against the pointer position
    // before it: 50,50 to 60,60 stays inside and logs nothing, then 150,50 leaves both sprites.
    const struct {
        int x, y;
        const char* log;
    } moves[] = {
        {150, 150, ""},
        {50, 50, "onRollOver Upper,onRollOver Lower"},
        {60, 60, ""},
        {150, 50, "onRollOut Upper,onRollOut Lower"},
    };
    for (const auto& move : moves) {
        // A move answers false even when it causes roll events.
        EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Move, move.x, move.y));
        EXPECT_EQ(TakeLog(), move.log) << move.x << "," << move.y;
    }
}

}  // namespace
}  // namespace scenemovie
