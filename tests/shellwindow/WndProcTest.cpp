// The shell window's procedure: the close request, the home key, keys for the platform's desktop, command
// lines by copy-data and by the watched registry value, the ping and the gate of a destroyed shell.

#include "ShellWindowFixture.h"

#include "Parvel/ShellMessages.h"
#include "Parvel/WndProc.h"

#include "platform/ForeignWindow.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "platform/ShellLibrary.h"
#include "platform/WindowSharing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace shellwindow {
namespace {

using platform::ForeignWindow;

// Drives the shell window's procedure with messages and checks what follows: shell state,
// settings, the foreground window and the messages that reach other programs' windows, played by
// ForeignWindow. A sent message is handled before SendMessage returns, while a posted one waits
// until Drain or RunLoop takes it from the queue. Command lines are observed through their effect:
// they carry "--setting", and Setting reads the stored value back. The fixture has made the window
// and emptied the queue before each test begins.
Bstrlib::BString Setting(Parvel::Application& application, const char16_t* key) {
    return application.GetStore()->GetStringValue(Parvel::Services::Lifetime_Application, Bstrlib::BString(key));
}

std::u16string Text(const Bstrlib::BString& text) { return std::u16string(Bstrlib::View(text)); }

// The byte count is passed apart from the text, so a test can announce fewer bytes than the text
// has. The structure and the text need to live only for the call, since SendMessage returns after
// the window has handled them.
platform::LRESULT SendCopyData(platform::HWND window, std::u16string_view text, platform::DWORD bytes) {
    const platform::COPYDATASTRUCT data{1, bytes, text.data()};
    return platform::SendMessage(window, platform::WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&data));
}

// Both markers must match: neither a bare close nor one with the right wParam and a zero lParam
// has an effect.
TEST_F(ShellWindowFixture, ACloseWithoutTheMarkerPairIsIgnored) {
    EXPECT_EQ(platform::SendMessage(window, platform::WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(platform::SendMessage(window, platform::WM_CLOSE, Parvel::kCloseMarkerWParam, 0), 0);
    // Lets anything the two closes may have posted run before the window is checked.
    Drain();
    EXPECT_TRUE(platform::IsWindow(window));
    EXPECT_FALSE(Parvel::GetShellState().destroyed);
}

// The popup is owned by the dialog and the dialog by the shell window, with the popup in front.
// The popup gets the plain close, while the dialog behind it gets WM_COMMAND 2, the cancel command
// of Win32 dialogs.
TEST_F(ShellWindowFixture, AMarkedCloseDismissesTheActiveDialogThenDestroysTheWindowAndQuits) {
    ForeignWindow dialog(u"Dialog", u"Question", window, u"");
    ForeignWindow other(u"Popup", u"Popup", dialog.hwnd(), u"");
    platform::SetForegroundWindow(other.hwnd());
    // This step would post a quit itself after one frame. Since it never runs, the quit that ends
    // the loop must come from the close request.
    FakeRenderStep step(*application, 1);
    platform::PostMessage(window, platform::WM_CLOSE, Parvel::kCloseMarkerWParam, Parvel::kCloseMarkerLParam);

    EXPECT_EQ(RunLoop(step), 0);
    EXPECT_FALSE(platform::IsWindow(window));
    // Rendering stopped with the request: no step ran.
    EXPECT_TRUE(step.forces.empty());
    EXPECT_EQ(other.Messages(platform::WM_CLOSE), (std::vector<ForeignWindow::Message>{{platform::WM_CLOSE, 0, 0}}));
    EXPECT_EQ(dialog.Messages(platform::WM_COMMAND).front(), (ForeignWindow::Message{platform::WM_COMMAND, 2, 0}));
    // Nothing was left to close after the first round, yet the request runs its rounds out before closing.
    EXPECT_TRUE(Logged("3 parvelmain - close all child windows to bring Parvel to the front failed.( get WM_CLOSE > 32 "
                       "times )\n"));
}

TEST_F(ShellWindowFixture, TheHomeKeyClosesTheShellsDialogRetriesAndThenGoesHome) {
    ForeignWindow taskBar(u"HHTaskBar", u"", nullptr, u"\\Windows\\shell32.exe");
    ForeignWindow dialog(u"Dialog", u"Question", window, u"");
    platform::SetForegroundWindow(dialog.hwnd());
    // One Drain covers the press and its retry, because it goes on until the queue is empty and so
    // also takes messages posted while it runs.
    platform::PostMessage(window, Parvel::WM_HOME_KEY, 0, 0);
    Drain();

    // The dialog was cancelled on the first press; the retry found nothing of the shell's active and went home.
    EXPECT_FALSE(platform::IsWindow(dialog.hwnd()));
    EXPECT_EQ(platform::GetForegroundWindow(), window);
    // One from the shell's activation, one from the home follow-up.
    EXPECT_EQ(taskBar.Messages(Parvel::WM_TASKBAR_SHOW).size(), 2u);
    EXPECT_EQ(Parvel::GetShellState().homeRetryWindow, nullptr);
    // Starts as 1, so the 0 expected below can only come from the registry.
    std::uint32_t value = 1;
    platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Orvo\\Sorlin", u"BioToShowMenu", &value);
    EXPECT_EQ(value, 0u);
}

// Global because a window procedure is a plain function and cannot carry a test's local state. A
// test using it sets it to 0 first.
int g_closesIgnored = 0;

// The default handling of WM_CLOSE destroys the window, so swallowing the message is what keeps
// this one open.
platform::LRESULT IgnoreClose(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam) {
    if (message != platform::WM_CLOSE) return platform::DefWindowProc(hwnd, message, wParam, lParam);
    ++g_closesIgnored;
    return 0;
}

TEST_F(ShellWindowFixture, TheHomeKeyGivesUpAfterSixTriesOnAWindowThatStays) {
    platform::WNDCLASS stubbornClass{};
    stubbornClass.lpfnWndProc = &IgnoreClose;
    stubbornClass.lpszClassName = u"Stubborn";
    platform::RegisterClass(&stubbornClass);
    // Owned by the shell window, so the home key treats it as one of the shell's own and tries to
    // close it.
    const platform::HWND stubborn =
        platform::CreateWindow(u"Stubborn", u"", 0, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    platform::SetForegroundWindow(stubborn);
    g_closesIgnored = 0;
    platform::PostMessage(window, Parvel::WM_HOME_KEY, 0, 0);
    Drain();

    // The first try and six retries; the press then ends without going home.
    EXPECT_EQ(g_closesIgnored, 7);
    // Counts the retries alone, which makes it one less than the seven closes received.
    EXPECT_EQ(Parvel::GetShellState().homeRetryCount, 6);
    // Giving up leaves the window recorded, whereas a press that gets home ends with null here.
    EXPECT_EQ(Parvel::GetShellState().homeRetryWindow, stubborn);
    platform::DestroyWindow(stubborn);
    platform::UnregisterClass(u"Stubborn", nullptr);
}

// An empty `forwarded` means that nothing may reach the desktop. In lParam the low bits hold the
// repeat count, and bit 30 is set when the key was already down, which marks a repeat.
struct CharCase {
    platform::WPARAM character;
    platform::LPARAM lParam;
    std::optional<platform::WPARAM> forwarded;
};

class CharTest : public ShellWindowFixture, public testing::WithParamInterface<CharCase> {};

// Only the character changes on the way: 97 with lParam 1 arrives as 65 with lParam 1. The
// forwarded flag in the shell state must agree with what the desktop received.
TEST_P(CharTest, CharactersTheMovieLeavesReachTheDesktopUpperCased) {
    ForeignWindow desktop(u"DesktopExplorerWindow", u"", nullptr, u"\\Windows\\explorer.exe");
    platform::SendMessage(window, platform::WM_CHAR, GetParam().character, GetParam().lParam);
    Drain();
    const std::vector<ForeignWindow::Message> received = desktop.Messages(platform::WM_CHAR);
    if (GetParam().forwarded.has_value()) {
        EXPECT_EQ(received, (std::vector<ForeignWindow::Message>{
                                {platform::WM_CHAR, *GetParam().forwarded, GetParam().lParam}}));
    } else {
        EXPECT_TRUE(received.empty());
    }
    EXPECT_EQ(Parvel::GetShellState().keyForwarded, GetParam().forwarded.has_value());
}

// Digits and '#' have no upper case and arrive unchanged. '(' is character 40, the same number as
// the down arrow's key code, and is therefore held back like 13, the return key.
INSTANTIATE_TEST_SUITE_P(Characters, CharTest,
                         testing::Values(CharCase{97, 1, 65}, CharCase{'7', 1, '7'}, CharCase{'#', 1, '#'},
                                         CharCase{'-', 1, std::nullopt},
                                         // The arrow and return codes are the movie's keys, never forwarded.
                                         CharCase{'(', 1, std::nullopt}, CharCase{13, 1, std::nullopt},
                                         // Repeats are left to the default handling.
                                         CharCase{'a', 1 | (1 << 30), std::nullopt}));

TEST_F(ShellWindowFixture, KeyMessagesPassOnlyTheMoviesKeysAndForwardWhatItLeaves) {
    ForeignWindow desktop(u"DesktopExplorerWindow", u"", nullptr, u"\\Windows\\explorer.exe");
    // Space is one of the movie's keys and, unconsumed, reaches the desktop; the arrows are never forwarded;
    // a letter's WM_KEYDOWN is left to the default handling (its WM_CHAR carries it); repeats stay here.
    platform::SendMessage(window, platform::WM_KEYDOWN, ' ', 1);
    // 38 is the key code of the up arrow.
    platform::SendMessage(window, platform::WM_KEYUP, 38, 1);
    // A key message sent directly is never translated, so no WM_CHAR follows it and the desktop
    // must see nothing of this key.
    platform::SendMessage(window, platform::WM_KEYDOWN, 'A', 1);
    platform::SendMessage(window, platform::WM_KEYDOWN, ' ', 1 | (1 << 30));
    Drain();
    // Of the four messages only the first gets through, and it arrives as WM_CHAR although it was
    // sent as WM_KEYDOWN.
    EXPECT_EQ(desktop.Messages(platform::WM_CHAR), (std::vector<ForeignWindow::Message>{{platform::WM_CHAR, ' ', 1}}));
}

// The same message is sent with the setting off and then on, without a new start in between, so
// the setting has to be read when the message arrives. With it on, 12290 raises the event and
// 12291 does not, which leaves the count at 1.
TEST_F(ShellWindowFixture, ARotationChangesTheViewportOnlyWithLandscapeEnabled) {
    int changes = 0;
    struct Counter {
        void Changed() { ++*count; }
        int* count;
    } counter{&changes};
    application->OnOrientationChanged.Connect(&counter, &Counter::Changed);
    platform::SendMessage(window, platform::WM_SETTINGCHANGE, 12290, 0);
    EXPECT_EQ(changes, 0);
    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape"),
                                            Bstrlib::BString(u"true"));
    platform::SendMessage(window, platform::WM_SETTINGCHANGE, 12290, 0);
    platform::SendMessage(window, platform::WM_SETTINGCHANGE, 12291, 0);
    EXPECT_EQ(changes, 1);
    // The counter lives on this test's stack and must be disconnected before it goes, or the
    // application would keep a connection to a dead object.
    application->OnOrientationChanged.Disconnect(&counter, &Counter::Changed);
}

TEST_F(ShellWindowFixture, ShowingTheShellAgainBringsTheDesktopThatTypingReachedForward) {
    ForeignWindow desktop(u"DesktopExplorerWindow", u"", nullptr, u"\\Windows\\explorer.exe");
    // The typed character is forwarded and sets keyForwarded. OnShellBecameVisible acts on that
    // flag and clears it, so one spell of typing brings the desktop forward once.
    platform::SendMessage(window, platform::WM_CHAR, 'q', 1);
    application->SetShellActive(true);
    Parvel::OnShellBecameVisible();
    EXPECT_EQ(platform::GetForegroundWindow(), desktop.hwnd());
    EXPECT_FALSE(Parvel::GetShellState().keyForwarded);
}

TEST_F(ShellWindowFixture, CopyDataTakesExactlyHalfItsByteCountInCharacters) {
    const std::u16string text = u" --setting A=12345 B=2";
    // " --setting A=12" has 15 characters, so 30 bytes are announced. The cut falls inside
    // "12345": A becomes "12", and B is never reached although the memory goes on.
    SendCopyData(window, text, static_cast<platform::DWORD>(std::u16string(u" --setting A=12").size() * 2));
    EXPECT_EQ(Text(Setting(*application, u"A")), u"12");
    EXPECT_EQ(Text(Setting(*application, u"B")), u"");

    // A count of 0 runs nothing, even though the pointer leads to a complete line.
    SendCopyData(window, u" --setting C=3", 0);
    EXPECT_EQ(Text(Setting(*application, u"C")), u"");
}

// The shell stops being reachable by other programs the moment it decides to quit, before its loop sees the quit
// message: a start arriving meanwhile must not hand its line to a shell that is about to go.
TEST_F(ShellWindowFixture, AQuitRequestFromACommandLinePostsTheQuitMessageAndWithdrawsTheWindow) {
    ::setenv("PARVEL_RUNTIME_DIR", (root() / "run").c_str(), 1);
    // The window has to be shared to begin with, otherwise the checks for its withdrawal would
    // hold without anything having happened.
    ASSERT_TRUE(platform::ShareWindowsWithOtherProcesses());
    ASSERT_TRUE(platform::IsWindowShared(window));
    // Seven characters of two bytes each make 14.
    SendCopyData(window, u"--close", 14);
    // Checked before any message is taken from the queue, so the withdrawal must have happened
    // while the command line was being handled.
    EXPECT_FALSE(platform::IsWindowShared(window));
    EXPECT_FALSE(std::filesystem::exists(platform::window_sharing::SocketPath(u"Parvel")));
    platform::EndWindowSharing();
    ::unsetenv("PARVEL_RUNTIME_DIR");
    platform::MSG message{};
    bool quit = false;
    // Looks at the messages without dispatching them. Drain would not do here, since it discards
    // the quit message along with the rest.
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        quit = quit || message.message == platform::WM_QUIT;
    }
    EXPECT_TRUE(quit);
    // The request only posts the quit; the window itself is still there.
    EXPECT_TRUE(platform::IsWindow(window));
}

TEST_F(ShellWindowFixture, TheWatchedCommandLineRunsOnceAndIsDeletedSoTheSameLineRunsAgain) {
    auto write = [](const char16_t* line) {
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine",
                                        std::u16string_view(line));
    };
    write(u"--setting Page=1");
    // Both parameters are 0, so the line can only come from the registry value. Sending the
    // message directly has it handled before the next check.
    platform::SendMessage(window, Parvel::WM_COMMANDLINE_CHANGED, 0, 0);
    EXPECT_EQ(Text(Setting(*application, u"Page")), u"1");
    char16_t left[8] = {};
    EXPECT_NE(platform::RegistryGetString(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine",
                                          left, 8),
              platform::S_OK);

    // The launcher opening the same page again: the line runs again.
    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Application, Bstrlib::BString(u"Page"),
                                            Bstrlib::BString(u"changed"));
    // The setting was overwritten just before, so finding "1" again proves a second run and not a
    // leftover of the first.
    write(u"--setting Page=1");
    platform::SendMessage(window, Parvel::WM_COMMANDLINE_CHANGED, 0, 0);
    EXPECT_EQ(Text(Setting(*application, u"Page")), u"1");

    // The notification of the deletion (or of nothing) runs nothing.
    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Application, Bstrlib::BString(u"Page"),
                                            Bstrlib::BString(u"kept"));
    platform::SendMessage(window, Parvel::WM_COMMANDLINE_CHANGED, 0, 0);
    EXPECT_EQ(Text(Setting(*application, u"Page")), u"kept");
}

TEST_F(ShellWindowFixture, ThePingIsAnsweredWithTheSharedMask) {
    // Registering the same name gives the same message number, which is how the test gets the
    // number the window listens for.
    const platform::UINT ping = platform::RegisterWindowMessage(u"WMParvelAppPing");
    // The answer is the sent lParam combined with the mask by exclusive or, so applying the mask
    // once more gives back the number sent. The cast keeps the low 32 bits, as LRESULT may be
    // wider.
    EXPECT_EQ(static_cast<std::uint32_t>(platform::SendMessage(window, ping, 0, 0x12345678)),
              0x12345678u ^ Parvel::kPingAnswerMask);
}

TEST_F(ShellWindowFixture, ADestroyedShellLeavesInputAndDispatcherWakeUpsToTheDefaultHandling) {
    int ran = 0;
    application->GetMainDispatcher().Post(application->GetMainDispatcher().NextClientId(), [&] { ++ran; });
    // Only the flag is set. The window stays alive, so the messages below still reach its
    // procedure and test the gate itself.
    Parvel::GetShellState().destroyed = true;
    ForeignWindow desktop(u"DesktopExplorerWindow", u"", nullptr, u"\\Windows\\explorer.exe");
    platform::SendMessage(window, Parvel::WM_DISPATCHER_WAKEUP, 0, 0);
    platform::SendMessage(window, platform::WM_CHAR, 'a', 1);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(desktop.Messages(platform::WM_CHAR).empty());

    Parvel::GetShellState().destroyed = false;
    // The task refused earlier was kept, not dropped: with the gate open again, the next wake-up
    // runs it exactly once.
    platform::SendMessage(window, Parvel::WM_DISPATCHER_WAKEUP, 0, 0);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace shellwindow
