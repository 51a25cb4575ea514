// Pointer, key and swipe input: listeners registered during the last update pass, the mouse and keyboard
// objects' events, and keys going to the focused object only.

#include "MovieTestKit.h"

#include "ondrel/Node.h"

#include <string>
#include <vector>

namespace movie_test {
namespace {

using Log = std::vector<std::string>;

// A node that takes pointer and swipe input, records what reaches it and answers as told.
class InputNode : public ondrel::Node {
public:
    // The log is shared and not owned: both nodes and the fixture write to the same one, so its
    // order is the order in which the input arrived.
    InputNode(std::string name, Log* log) : name_(std::move(name)), log_(log) {}

    // Answering true here and for swipes is what gets the node registered for that input during an
    // update pass.
    bool HandlesMouse() override { return true; }
    bool HandlesSwipe() override { return true; }
    // The call is recorded before the answer is given, so the log shows that a node was asked even
    // when it declines. Any button other than the left one is logged as a question mark.
    bool ProcessMouseButton(ondrel::MouseButtonEvent::Value event, ondrel::MouseButton::Value button,
                            const ondrel::Point& point) override {
        Record(std::string(event == ondrel::MouseButtonEvent::Down ? "down" : "up") +
               (button == ondrel::MouseButton::Left ? " left " : " ? ") + At(point));
        return handles;
    }
    void ProcessMouseMove(ondrel::MouseButton::Value button, const ondrel::Point& point) override {
        Record(std::string("move") + (button == ondrel::MouseButton::None ? " none " : " ? ") + At(point));
    }
    bool ProcessSwipeComplete(ondrel::Key& key, const ondrel::Point& point) override {
        Record("swipe " + std::to_string(key.code) + " " + At(point));
        return handles;
    }
    bool ProcessKey(ondrel::KeyboardEvent::Value event, ondrel::Key& key) override {
        Record("key " + std::to_string(event) + " " + std::to_string(key.code) + (key.repeat ? " repeat" : ""));
        return handles;
    }
    bool AcceptsFocus() override { return true; }

    // The answer to presses, swipes and keys. It starts as false, so an event passes on to the
    // next listener until a test sets it.
    bool handles = false;

private:
    static std::string At(const ondrel::Point& point) {
        return std::to_string(point.x) + "," + std::to_string(point.y);
    }
    void Record(const std::string& what) { log_->push_back(name_ + " " + what); }

    std::string name_;
    Log* log_;
};

// Puts two input nodes into a loaded scene and connects the mouse and keyboard objects to the same
// log. A test sends an event to the movie and compares the whole log, which checks who was called,
// in what order and with what values.
class InputRouting : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        LoadOneSceneMovie();
        // Attached first, updated first: the lower node. The upper one registers last and is asked first.
        lower_ = new InputNode("lower", &log_);
        upper_ = new InputNode("upper", &log_);
        ondrel::Scene* scene = movie().GetActiveScene();
        ASSERT_TRUE(scene->Attach(lower_));
        ASSERT_TRUE(scene->Attach(upper_));
        // Nodes become listeners only in an update pass, so one has to run before the first event.
        // The log is cleared after it, so each test starts with an empty one.
        host().StepAfterFrames(1);
        log_.clear();
        movie().GetMouse()->onDown.Connect(this, &InputRouting::MouseDown);
        movie().GetMouse()->onUp.Connect(this, &InputRouting::MouseUp);
        movie().GetMouse()->onMove.Connect(this, &InputRouting::MouseMove);
        movie().GetKeyboard()->onKeyDown.Connect(this, &InputRouting::KeyDown);
        movie().GetKeyboard()->onKeyUp.Connect(this, &InputRouting::KeyUp);
    }
    void TearDown() override {
        // The handlers point into this fixture, so they are removed while the movie still exists
        // and before the base class takes it down.
        movie().GetMouse()->onDown.DisconnectAll();
        movie().GetMouse()->onUp.DisconnectAll();
        movie().GetMouse()->onMove.DisconnectAll();
        movie().GetKeyboard()->onKeyDown.DisconnectAll();
        movie().GetKeyboard()->onKeyUp.DisconnectAll();
        MovieTest::TearDown();
    }

    // The event's point, which the movie's pointer position has already taken.
    void MouseDown(ondrel::MouseButton::Value button, ondrel::Point point) { Mouse("mouse down", button, point); }
    void MouseUp(ondrel::MouseButton::Value button, ondrel::Point point) { Mouse("mouse up", button, point); }
    void MouseMove(ondrel::MouseButton::Value button, ondrel::Point point) { Mouse("mouse move", button, point); }
    // Comparing the point with the movie's own position proves that the position is stored before
    // the signals fire.
    void Mouse(const std::string& what, ondrel::MouseButton::Value button, ondrel::Point point) {
        EXPECT_EQ(point.x, movie().GetMouseX());
        EXPECT_EQ(point.y, movie().GetMouseY());
        log_.push_back(what + " " + std::to_string(button) + " " + std::to_string(point.x) + "," +
                       std::to_string(point.y));
    }
    void KeyDown(tarnwell::firing_ref<ondrel::Key> key) { Key("keyboard down", key); }
    void KeyUp(tarnwell::firing_ref<ondrel::Key> key) { Key("keyboard up", key); }
    // Logs the character code only if the key's text is exactly one character long, and -1 for
    // empty or longer text.
    void Key(const std::string& what, const tarnwell::firing_ref<ondrel::Key>& key) {
        log_.push_back(what + " " + std::to_string(key->code) + " char " +
                       std::to_string(key->text.length() == 1 ? int{key->text.data()[0]} : -1));
    }

    Log log_;
    InputNode* lower_ = nullptr;
    InputNode* upper_ = nullptr;
};

// The mouse object fires first, then the nodes are asked in reverse order of registration. Both
// decline the press at 10,20, so all three entries appear and the result is false.
TEST_F(InputRouting, PressGoesTopmostFirstUntilOneHandlesIt) {
    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 10, 20));
    EXPECT_EQ(log_, (Log{"mouse down 1 10,20", "upper down left 10,20", "lower down left 10,20"}));

    log_.clear();
    // The upper node now accepts, which ends the search: the lower node leaves no entry, though
    // the mouse object still fired first.
    upper_->handles = true;
    EXPECT_TRUE(movie().ProcessMouseEvent(ondrel::MouseEvent::Up, 11, 21));
    EXPECT_EQ(log_, (Log{"mouse up 1 11,21", "upper up left 11,21"}));
}

// A move has no answer to give, so the accepting upper node does not stop it from reaching the
// lower one, and the result stays false. Negative coordinates pass through unchanged.
TEST_F(InputRouting, MovesReachEveryListenerAndReportNothing) {
    upper_->handles = true;
    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Move, -3, 4));
    EXPECT_EQ(log_, (Log{"mouse move 0 -3,4", "upper move none -3,4", "lower move none -3,4"}));
}

TEST_F(InputRouting, OtherPointerCodesAreIgnored) {
    EXPECT_FALSE(movie().ProcessMouseEvent(static_cast<ondrel::MouseEvent::Value>(515), 1, 2));
    EXPECT_TRUE(log_.empty());
    // The position is still 0 and not 1, so an unknown code is turned away before the pointer
    // position is stored.
    EXPECT_EQ(movie().GetMouseX(), 0);
}

TEST_F(InputRouting, ListenersAreThoseOfTheLastUpdatePass) {
    // The node is detached before it is deleted, so the scene no longer holds it. The step after
    // that renews the listeners; it must come before the next event, or the press could go to a
    // deleted node.
    ASSERT_TRUE(movie().GetActiveScene()->Detach(upper_));
    delete upper_;
    upper_ = nullptr;
    host().StepAfterFrames(1);
    log_.clear();

    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 1, 1));
    EXPECT_EQ(log_, (Log{"mouse down 1 1,1", "lower down left 1,1"}));
}

// Both nodes are gone and the listeners renewed, so only the mouse object hears the press. Its
// signal alone does not count as handling.
TEST_F(InputRouting, PressWithoutListenersIsNotHandled) {
    movie().GetActiveScene()->Detach(upper_);
    movie().GetActiveScene()->Detach(lower_);
    delete upper_;
    delete lower_;
    upper_ = lower_ = nullptr;
    host().StepAfterFrames(1);
    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 5, 6));
}

// One accepting node is enough for a true result: the upper node declines and the lower one, asked
// after it, accepts. The mouse object gets a left button up at the swipe's point first, and the
// nodes get no button event of their own.
TEST_F(InputRouting, SwipeFiresMouseUpThenAsksEverySwipeListener) {
    lower_->handles = true;
    EXPECT_TRUE(movie().ProcessSwipeCompleteEvent(230, 7, 8));
    EXPECT_EQ(log_, (Log{"mouse up 1 7,8", "upper swipe 230 7,8", "lower swipe 230 7,8"}));

    log_.clear();
    lower_->handles = false;
    EXPECT_FALSE(movie().ProcessSwipeCompleteEvent(231, 0, 0));
}

TEST_F(InputRouting, KeysGoToTheKeyboardThenTheFocusedObjectOnly) {
    // Nothing focused: the keyboard hears the key, nobody handles it.
    movie().GetSelection()->Focus(nullptr);
    // The code 0x10041 is 65601, and its low 16 bits, 0x41, give the character 65. The keyboard
    // event keeps the full code.
    EXPECT_FALSE(movie().ProcessKeyEvent(ondrel::KeyboardEvent::Down, 0x10041, false));
    EXPECT_EQ(log_, (Log{"keyboard down 65601 char 65"}));

    log_.clear();
    ASSERT_TRUE(movie().GetSelection()->Focus(lower_));
    lower_->handles = true;
    // The upper node was registered last and would be asked first for a press, but keys follow the
    // focus, so only the lower node is called. The repeat flag reaches it unchanged.
    EXPECT_TRUE(movie().ProcessKeyEvent(ondrel::KeyboardEvent::Up, 13, true));
    EXPECT_EQ(log_, (Log{"keyboard up 13 char 13", "lower key 2 13 repeat"}));

    // Another event value fires no keyboard event but still reaches the focus.
    log_.clear();
    EXPECT_TRUE(movie().ProcessKeyEvent(static_cast<ondrel::KeyboardEvent::Value>(3), 40, false));
    EXPECT_EQ(log_, (Log{"lower key 3 40"}));
}

// Counts presses and marks each one as handled, which is what makes ProcessMouseEvent return true
// for a hit.
struct PressRecorder {
    void Pressed(tarnwell::SwigScriptObject, ondrel::Node::HandledFlag* handled) {
        ++presses;
        handled->Set(nullptr, true);
    }
    int presses = 0;
};

// A sprite read from the document under the default 2D camera, which shows the window one unit per pixel:
// presses inside its 100 by 100 square reach it, others pass by.
TEST_F(MovieTest, PressesReachDocumentNodesThroughTheirCamera) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movieNode = AddMovie(builder, u"GLESPlatform", 0);
    // The sprite is placed under the camera and not directly under the scene, so its presses are
    // tested through that camera's view.
    testkit::DocumentNode& camera =
        movieNode.Child(u"Scene").Child(u"Children").Child(u"Object").String(u"Type", u"2D Camera");
    testkit::DocumentNode& sprite = camera.Child(u"Children").Child(u"Object").String(u"Type", u"GLESSprite2D");
    sprite.Property(u"Instance Name").String(u"Value", u"button");
    sprite.Property(u"Size").Size(u"Value", tarnwell::fixed::FromInt(100), tarnwell::fixed::FromInt(100));
    const std::u16string path = MoviePath(u"button", ondrel::DocumentFormat::Binary);
    ASSERT_TRUE(Write(builder, path, ondrel::DocumentFormat::Binary));
    ASSERT_TRUE(movie().Load(path.c_str(), u"en-us", false));
    ondrel::Asset* found = nullptr;
    ASSERT_TRUE(movie().GetActiveScene()->FindFirst(u"button", found));
    // The search returns a general asset, so the cast confirms that the document produced a node
    // before its press signal is used.
    auto* button = dynamic_cast<ondrel::Node*>(found);
    ASSERT_NE(button, nullptr);
    PressRecorder recorder;
    button->GetOnPress().Connect(&recorder, &PressRecorder::Pressed);
    // An update pass without a due frame, so nothing is drawn: the sprite registers for pointer input.
    movie().ForceUpdateEnable(true);
    host().Step();
    movie().ForceUpdateEnable(false);

    // The point 50,50 lies inside the square. The next press is past its width at x 150, the last
    // past its height at y 150, so three presses leave a count of one.
    EXPECT_TRUE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 50, 50));
    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 150, 50));
    EXPECT_FALSE(movie().ProcessMouseEvent(ondrel::MouseEvent::Down, 50, 150));
    EXPECT_EQ(recorder.presses, 1);
    // The recorder lives on this stack frame, so it is disconnected before the test returns and
    // the movie is taken down.
    button->GetOnPress().Disconnect(&recorder, &PressRecorder::Pressed);
}

}  // namespace
}  // namespace movie_test
