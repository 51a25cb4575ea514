// Which message a thread gets next: the order across kinds, quit, filters, removal and mouse-move merging.

#include "QueueFixture.h"
#include "kit/RecordingWindow.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <utility>

namespace windowtest {
namespace {

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Fills the calling thread's queue with sent, posted, input, paint, timer, idle and quit requests,
// takes them out again through GetMessage, PeekMessage or Pump, and compares the result with a
// hand-written one. Priority and mouse-move merging are table-driven: a case struct holds what
// goes in and what must come out. RecordingWindow notes what its procedure was given, which also
// shows sent messages, since the retrieval calls do not hand those out. Timers fall due only when
// the fixture's fake clock is advanced, so a tick is part of the set-up and not a matter of real
// time.
constexpr UINT kSent = WM_USER + 50;
// Differs from kSent so that a recorded number tells which way the message travelled.
constexpr UINT kPosted = WM_USER + 1;
// Not zero, so a quit code lost on the way would not pass as the real one.
constexpr int kExitCode = 3;

enum class Kind { Sent, Posted, Input, Paint, Timer, Quit };

// Each case needs a Quit, because the loop in the test would otherwise block in GetMessage once
// the queue is empty. It may hold at most one Sent: assigning over a std::thread that is still
// joinable terminates the program.
struct OrderCase {
    std::string name;
    std::vector<Kind> queued;  // in the order they are put in
    std::vector<UINT> expected;  // in the order the loop meets them (WM_QUIT ends it)
};

class RetrievalOrder : public QueueFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RetrievalOrder, FollowsPriorityNotArrival) {
    testkit::RecordingWindow window;
    std::thread sender;
    for (Kind kind : GetParam().queued) {
        switch (kind) {
        case Kind::Sent:
            // Queued first, so the wait below can only be ended by the sent message.
            sender = std::thread([hwnd = window.hwnd()] { SendMessage(hwnd, kSent, 0, 0); });
            // The send blocks its caller until this thread handles it, so it has to come from
            // another thread. Waiting without retrieving makes sure it is pending before the next
            // kind is queued; otherwise the order would depend on scheduling.
            ASSERT_EQ(MsgWaitForMessages(INFINITE), WAIT_OBJECT_0);
            break;
        case Kind::Posted:
            PostMessage(window.hwnd(), kPosted, 0, 0);
            break;
        case Kind::Input:
            SimulateInput(window.hwnd(), WM_KEYDOWN, 13, 0);
            break;
        case Kind::Paint:
            ShowWindow(window.hwnd(), SW_SHOW);
            break;
        case Kind::Timer:
            // The advance equals the interval, so the tick is already due when the kinds after it
            // are queued.
            SetTimer(window.hwnd(), 1, 100, nullptr);
            clock_.AdvanceMilliseconds(100);
            break;
        case Kind::Quit:
            PostQuitMessage(kExitCode);
            break;
        }
    }
    // Whatever the procedure was given during set-up, for instance by ShowWindow, would stand
    // ahead of the messages under test and spoil the exact comparison.
    window.clear();

    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
    // Only cases with a Sent kind started the thread. Its message was answered during the loop, so
    // the join does not wait for this thread.
    if (sender.joinable()) sender.join();
    KillTimer(window.hwnd(), 1);

    // Sent messages never come out of GetMessage; the window saw them first.
    std::vector<UINT> order = window.numbers();
    // GetMessage returns 0 for the quit, so the loop ends before dispatching it and the window
    // never records it. In QuitWaitsForTimer the window holds {WM_TIMER}, and this makes it
    // {WM_TIMER, WM_QUIT}.
    order.push_back(msg.message);
    EXPECT_THAT(order, ElementsAreArray(GetParam().expected));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kExitCode));
}

// After the send, the first case queues in exactly the reverse of the expected order, so plain
// arrival order would fail it. Each other case holds one pair of neighbours in the ranking, so a
// failure points to that pair. The names become part of the test names and must be unique, with
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RetrievalOrder,
    ::testing::Values(
        OrderCase{"AllKindsLowestFirst",
                  {Kind::Sent, Kind::Quit, Kind::Timer, Kind::Paint, Kind::Input, Kind::Posted},
                  {kSent, kPosted, WM_KEYDOWN, WM_PAINT, WM_TIMER, WM_QUIT}},
        OrderCase{"InputAfterPostedThatCameLater", {Kind::Input, Kind::Posted, Kind::Quit},
                  {kPosted, WM_KEYDOWN, WM_QUIT}},
        OrderCase{"PaintWaitsForInput", {Kind::Paint, Kind::Input, Kind::Quit}, {WM_KEYDOWN, WM_PAINT, WM_QUIT}},
        OrderCase{"TimerWaitsForPaint", {Kind::Timer, Kind::Paint, Kind::Quit}, {WM_PAINT, WM_TIMER, WM_QUIT}},
        OrderCase{"QuitWaitsForTimer", {Kind::Quit, Kind::Timer}, {WM_TIMER, WM_QUIT}},
        OrderCase{"SentBeforePosted", {Kind::Sent, Kind::Posted, Kind::Quit}, {kSent, kPosted, WM_QUIT}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST_F(QueueFixture, QuitComesOnlyAfterPostedMessagesDrain) {
    testkit::RecordingWindow window;
    PostQuitMessage(7);
    for (int i = 0; i < 3; ++i) PostMessage(window.hwnd(), kPosted, static_cast<WPARAM>(i), 0);
    // A message posted while handling another one still comes before the quit.
    window.setHandler([&window](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Runs inside the dispatch of the last of the three posts, when only the quit is left
        // waiting. The 99 must still overtake it, so the quit may not have a fixed place in the
        // queue.
        if (message == kPosted && wParam == 2) PostMessage(window.hwnd(), kPosted, 99, 0);
        return std::nullopt;
    });

    MSG msg{};
    std::vector<WPARAM> handled;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        handled.push_back(msg.wParam);
        DispatchMessage(&msg);
    }
    EXPECT_THAT(handled, ElementsAre(0u, 1u, 2u, 99u));
    EXPECT_EQ(msg.message, WM_QUIT);
    // The quit belongs to the thread, not to a window.
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit request is used up";
}

// Idle messages come after every other kind, WM_QUIT included, and each only on a turn after one that found
// nothing since the last: a loop that draws whenever PeekMessage finds nothing draws between any two.
TEST_F(QueueFixture, IdleMessagesComeLastOneAfterEachTurnThatFoundNothing) {
    constexpr UINT kIdle = WM_USER + 2;
    testkit::RecordingWindow window;
    Pump();  // ends with a turn that found nothing
    // The timer falls due before the idle messages are posted: they never wait long enough to be overdue here
    // (OverdueIdleTest.cpp).
    SetTimer(window.hwnd(), 1, 100, nullptr);
    clock_.AdvanceMilliseconds(100);
    // The empty turn that ended Pump still counts, so idle message 0 may follow the timer
    // directly. Message 1 then has to wait for another empty turn.
    ASSERT_TRUE(PostIdleMessage(window.hwnd(), kIdle, 0, 0));
    ASSERT_TRUE(PostIdleMessage(window.hwnd(), kIdle, 1, 0));
    PostMessage(window.hwnd(), kPosted, 0, 0);
    SimulateInput(window.hwnd(), WM_KEYDOWN, 13, 0);
    ShowWindow(window.hwnd(), SW_SHOW);

    // A turn of a render loop: the message taken and handled, or 0 when the turn found nothing.
    const auto turn = [] {
        MSG msg{};
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return std::pair<UINT, WPARAM>{0, 0};
        DispatchMessage(&msg);
        return std::pair<UINT, WPARAM>{msg.message, msg.wParam};
    };
    std::vector<std::pair<UINT, WPARAM>> turns;
    // Eight turns cover four ordinary messages, idle 0, an empty turn, idle 1 and a last empty
    // turn. In the sixth, idle 1 is already queued but held back, because no turn has found
    // nothing since idle 0 was taken.
    for (int i = 0; i < 8; ++i) turns.push_back(turn());
    KillTimer(window.hwnd(), 1);
    const std::pair<UINT, WPARAM> nothing{0, 0};
    EXPECT_THAT(turns, ElementsAre(std::pair<UINT, WPARAM>{kPosted, 0}, std::pair<UINT, WPARAM>{WM_KEYDOWN, 13},
                                   std::pair<UINT, WPARAM>{WM_PAINT, 0}, std::pair<UINT, WPARAM>{WM_TIMER, 1},
                                   std::pair<UINT, WPARAM>{kIdle, 0}, nothing, std::pair<UINT, WPARAM>{kIdle, 1},
                                   nothing));

    // A GetMessage that would wait is itself a turn that found nothing: it takes the next one at once.
    MSG msg{};
    PostIdleMessage(window.hwnd(), kIdle, 2, 0);
    PostIdleMessage(window.hwnd(), kIdle, 3, 0);
    // The eighth turn above found nothing, so 2 is free to come at once, and taking it holds back
    // 3.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kIdle);
    EXPECT_EQ(msg.wParam, 3u);

    // WM_QUIT comes first; an idle message held back for its turn still counts as waiting.
    PostIdleMessage(window.hwnd(), kIdle, 4, 0);
    PostQuitMessage(kExitCode);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    // Taking 3 used up the last empty turn, so 4 is held back. The wait reports it all the same,
    // the first PeekMessage finds nothing and thereby frees it, and the second takes it.
    EXPECT_EQ(MsgWaitForMessages(0), WAIT_OBJECT_0);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);

    // Those of a window that went go with it; one from another thread wakes a thread waiting for a message.
    HWND gone = nullptr;
    {
        const testkit::RecordingWindow going;
        gone = going.hwnd();
        ASSERT_TRUE(PostIdleMessage(gone, kIdle, 5, 0));
    }
    EXPECT_FALSE(PostIdleMessage(gone, kIdle, 6, 0));
    std::thread poster([hwnd = window.hwnd()] { PostIdleMessage(hwnd, kIdle, 7, 0); });
    // Also shows that 5 went with its window: it was posted before 7 and would have come out
    // first. Whether the post lands before or during the wait makes no difference.
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    poster.join();
    EXPECT_EQ(msg.hwnd, window.hwnd());
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(QueueFixture, FiltersSelectByWindowAndRange) {
    testkit::RecordingWindow first;
    testkit::RecordingWindow second;
    PostMessage(first.hwnd(), WM_USER + 1, 0, 0);
    PostMessage(second.hwnd(), WM_USER + 2, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 0, 0);
    SimulateInput(first.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));

    // A null hwnd accepts any window, and min and max both 0 accept any number. Otherwise both
    // ends belong to the range, as the WM_MOUSEMOVE to WM_MOUSEMOVE row needs.
    struct FilterCase {
        const char* name;
        HWND hwnd;
        UINT min;
        UINT max;
        BOOL found;
        UINT expected;
    };
    const FilterCase cases[] = {
        {"everything", nullptr, 0, 0, 1, WM_USER + 1},
        {"one window", second.hwnd(), 0, 0, 1, WM_USER + 2},
        {"thread messages only", ThreadMessagesOnly(), 0, 0, 1, WM_USER + 3},
        {"range skips earlier messages", nullptr, WM_USER + 2, WM_USER + 3, 1, WM_USER + 2},
        {"input by range", first.hwnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, 1, WM_MOUSEMOVE},
        {"nothing in range for that window", second.hwnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, 0, 0},
    };
    // Looking with PM_NOREMOVE lets all rows share one queue; removing a message would change what
    // the later rows find.
    for (const FilterCase& c : cases) {
        MSG msg{};
        EXPECT_EQ(PeekMessage(&msg, c.hwnd, c.min, c.max, PM_NOREMOVE), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(msg.message, c.expected) << c.name;
        }
    }
    EXPECT_THAT(Numbers(Pump()), ElementsAre(WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_MOUSEMOVE))
        << "looking without removing leaves every message queued";
}

TEST_F(QueueFixture, GetMessageRefusesAFilterWindowThatDoesNotExist) {
    HWND gone = nullptr;
    {
        testkit::RecordingWindow window;
        gone = window.hwnd();
    }
    MSG msg{};
    // The handle outlived its window. The error is -1, which counts as true in a plain condition,
    // and that is why retrieval loops compare with > 0.
    EXPECT_EQ(GetMessage(&msg, gone, 0, 0), -1);
}

TEST_F(QueueFixture, QuitIsRetrievedWhateverTheFilter) {
    testkit::RecordingWindow window;
    PostQuitMessage(0);
    MSG msg{};
    // WM_QUIT fits neither the window nor the range WM_USER to WM_USER. If the filter applied to
    // it, this call would block instead of returning 0.
    EXPECT_EQ(GetMessage(&msg, window.hwnd(), WM_USER, WM_USER), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(QueueFixture, PostMessageWithoutWindowPostsToTheCallingThread) {
    EXPECT_TRUE(PostMessage(nullptr, WM_APP + 4, 11, 12));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, WM_APP + 4);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 12);
    EXPECT_EQ(DispatchMessage(&msg), 0) << "a thread message has no procedure to go to";
}

// Describes both what is fed and what is retrieved. The window is an index because the tables are
// built before the windows exist.
struct Input {
    int window;  // 0 or 1
    UINT message;
    int x;
};

struct CoalesceCase {
    std::string name;
    std::vector<Input> fed;
    std::vector<Input> expected;
};

class MouseMoveMerging : public QueueFixture, public ::testing::WithParamInterface<CoalesceCase> {};

TEST_P(MouseMoveMerging, KeepsOnlyTheNewestTrailingMove) {
    testkit::RecordingWindow windows[2];
    for (const Input& in : GetParam().fed) {
        // The x goes into the low word of lParam; y stays 0 and is not compared.
        SimulateInput(windows[in.window].hwnd(), in.message, 0, MAKELPARAM(in.x, 0));
    }
    std::vector<Input> got;
    for (const MSG& m : Pump()) {
        // GET_X_LPARAM reads the low word as signed, so the fed -3 comes back as -3 and not as
        // 65533.
        got.push_back(Input{m.hwnd == windows[0].hwnd() ? 0 : 1, m.message, GET_X_LPARAM(m.lParam)});
    }
    // Stops on a length mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].window, GetParam().expected[i].window) << i;
        EXPECT_EQ(got[i].message, GetParam().expected[i].message) << i;
        EXPECT_EQ(got[i].x, GetParam().expected[i].x) << i;
    }
}

// A move is replaced only while it is the last input queued and the new move is for the same
// window. In the button case, move 1 is shut in by the button and stays, while move 2 is still
// last when 3 arrives and gives way to it. With two windows, the move for window 1 lies between 1
// and 3, so both moves of window 0 survive.
INSTANTIATE_TEST_SUITE_P(
    Input, MouseMoveMerging,
    ::testing::Values(
        CoalesceCase{"MovesMergeIntoTheLast",
                     {{0, WM_MOUSEMOVE, 1}, {0, WM_MOUSEMOVE, 2}, {0, WM_MOUSEMOVE, -3}},
                     {{0, WM_MOUSEMOVE, -3}}},
        CoalesceCase{"AButtonKeepsTheMoveBeforeIt",
                     {{0, WM_MOUSEMOVE, 1}, {0, WM_LBUTTONDOWN, 1}, {0, WM_MOUSEMOVE, 2}, {0, WM_MOUSEMOVE, 3}},
                     {{0, WM_MOUSEMOVE, 1}, {0, WM_LBUTTONDOWN, 1}, {0, WM_MOUSEMOVE, 3}}},
        CoalesceCase{"MovesOfTwoWindowsStaySeparate",
                     {{0, WM_MOUSEMOVE, 1}, {1, WM_MOUSEMOVE, 2}, {0, WM_MOUSEMOVE, 3}},
                     {{0, WM_MOUSEMOVE, 1}, {1, WM_MOUSEMOVE, 2}, {0, WM_MOUSEMOVE, 3}}},
        CoalesceCase{"OtherInputIsNeverMerged",
                     {{0, WM_LBUTTONDOWN, 1}, {0, WM_LBUTTONDOWN, 2}, {0, WM_KEYDOWN, 3}, {0, WM_KEYDOWN, 4}},
                     {{0, WM_LBUTTONDOWN, 1}, {0, WM_LBUTTONDOWN, 2}, {0, WM_KEYDOWN, 3}, {0, WM_KEYDOWN, 4}}}),
    [](const ::testing::TestParamInfo<CoalesceCase>& info) { return info.param.name; });

TEST_F(QueueFixture, PostedMessagesAreNeverMerged) {
    testkit::RecordingWindow window;
    // The same message number as merged input, but posted: merging depends on how a message came
    // in, not on its number alone.
    for (int i = 0; i < 3; ++i) PostMessage(window.hwnd(), WM_MOUSEMOVE, 0, i);
    EXPECT_EQ(Pump().size(), 3u);
}

TEST_F(QueueFixture, RegisteredMessageNumbersIgnoreCase) {
    const UINT ping = RegisterWindowMessage(u"TestPingMessage");
    EXPECT_GE(ping, WM_REGISTERED_FIRST);
    EXPECT_LE(ping, WM_REGISTERED_LAST);
    EXPECT_EQ(RegisterWindowMessage(u"TESTPINGMESSAGE"), ping);
    const UINT other = RegisterWindowMessage(u"TestOtherMessage");
    EXPECT_NE(other, ping);
    EXPECT_GE(other, WM_REGISTERED_FIRST);
    // An empty name gets 0, which lies outside the registered range and so cannot be mistaken for
    // a message number.
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

}  // namespace
}  // namespace windowtest
