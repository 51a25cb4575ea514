// The recording devices: the shell library with its menu bar, SIM, radio, keyboard driver, navigation
// driver, display and phone.

#include "kit/RecordingWindow.h"

#include "platform/DeviceIo.h"
#include "platform/Display.h"
#include "platform/MailCompose.h"
#include "platform/Messages.h"
#include "platform/NavigationDriver.h"
#include "platform/Phone.h"
#include "platform/Radio.h"
#include "platform/ShellLibrary.h"
#include "platform/Sim.h"

#include <gmock/gmock.h>

#include <thread>

namespace devicestest {
namespace {

using namespace platform;
using testing::ElementsAre;
using testkit::RecordingWindow;

using Seen = RecordingWindow::Message;

// Exercises the simulated devices from both sides: a test makes the platform call a program would
// make, then uses the matching simulation functions to inject answers, raise events or read back
// the recorded calls. Messages for a window end up in a RecordingWindow; Pump dispatches what
// waits in this thread's queue, without blocking, so that it is recorded before a test looks.
// Injected answers and recorded calls are not owned by a test, so tests that inject an answer put
// the default back before they end.
void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Answers what the menu bar returned for the change. The mask says which fields of the structure
// count, so a mask of 0 offers no text even though the pointer is set. SendMessage returns only
// after the message was handled, so the local structure lives long enough.
BOOL SetButtonText(HWND menuBar, int button, const char16_t* text, DWORD mask = TBIF_TEXT) {
    TBBUTTONINFO info{32, mask, 0, 0, 0, 0, 0, 0, text, 0};
    return static_cast<BOOL>(SendMessage(menuBar, TB_SETBUTTONINFO, static_cast<WPARAM>(button),
                                         reinterpret_cast<LPARAM>(&info)));
}

TEST(MenuBar, ButtonsTakeTextsAndPressesReachTheParent) {
    RecordingWindow shell;
    SHMENUBARINFO info{36, shell.hwnd(), 4, 102, nullptr, 0, 0, nullptr, 0};
    // The new bar's handle comes back in hwndMB, which starts out null.
    ASSERT_TRUE(shell_library::Entry34(&info));
    const HWND menuBar = info.hwndMB;
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(shell_library_simulation::MenuBarOf(shell.hwnd()), menuBar);

    EXPECT_TRUE(SetButtonText(menuBar, kLeftSoftKeyButton, u"Menu"));
    EXPECT_TRUE(SetButtonText(menuBar, kRightSoftKeyButton, u""));
    EXPECT_FALSE(SetButtonText(menuBar, 40002, u"x")) << "only the two soft keys exist";
    EXPECT_FALSE(SetButtonText(menuBar, kLeftSoftKeyButton, u"ignored", 0)) << "no text asked for";
    EXPECT_EQ(shell_library_simulation::MenuBarButtonText(menuBar, kLeftSoftKeyButton), u"Menu");
    EXPECT_EQ(shell_library_simulation::MenuBarButtonText(menuBar, kRightSoftKeyButton), u"");

    // Drops what the window recorded while the bar was made and its texts were set, so that only
    // the presses count below.
    shell.clear();
    EXPECT_TRUE(shell_library_simulation::PressMenuBarButton(menuBar, kRightSoftKeyButton));
    EXPECT_FALSE(shell_library_simulation::PressMenuBarButton(menuBar, 40002));
    Pump();
    // Exactly one command: the refused press of 40002 sent none. The command carries the button's
    // id, 40001 for the right key, and the bar's handle.
    EXPECT_THAT(shell.messages(WM_COMMAND),
                ElementsAre(Seen{WM_COMMAND, 40001, reinterpret_cast<LPARAM>(menuBar)}));

    // Once destroyed, the bar is no longer found through its parent and its buttons can't be
    // pressed.
    DestroyWindow(menuBar);
    EXPECT_EQ(shell_library_simulation::MenuBarOf(shell.hwnd()), nullptr);
    EXPECT_FALSE(shell_library_simulation::PressMenuBarButton(menuBar, kLeftSoftKeyButton));
    SHMENUBARINFO orphan{36, nullptr, 4, 102, nullptr, 0, 0, nullptr, 0};
    EXPECT_FALSE(shell_library::Entry34(&orphan));
}

TEST(ShellLibrary, EntriesAreRecordedAndAnswerWhatWasInjected) {
    shell_library_simulation::ClearCalls();
    RecordingWindow shell;
    // Neither of the two answers used here, so the 0 below must have been written by the call.
    DWORD foreground = 7;
    EXPECT_TRUE(shell_library::Entry123(&foreground));
    EXPECT_EQ(foreground, 0u);
    shell_library_simulation::SetForegroundAnswer(1);
    shell_library::Entry123(&foreground);
    EXPECT_EQ(foreground, 1u);
    shell_library_simulation::SetForegroundAnswer(0);

    EXPECT_FALSE(shell_library::Entry188(shell.hwnd()));
    shell_library_simulation::SetModalDialog(shell.hwnd(), true);
    EXPECT_TRUE(shell_library::Entry188(shell.hwnd()));
    shell_library_simulation::SetModalDialog(shell.hwnd(), false);

    char16_t file[8] = u"garbage";
    // The 8 is the buffer's size in characters. "\a.jpg" needs 6 and a terminator, 7 in all, and
    // fits; "\toolong.jpg" needs 12 and a terminator, 13 in all, and is refused.
    OPENFILENAMEEX picker{84, shell.hwnd(), file, 8, u"\\My Pictures", 0x1000002};
    EXPECT_FALSE(shell_library::Entry2042(&picker)) << "nothing chosen";
    shell_library_simulation::SetPickedPicture(u"\\a.jpg");
    EXPECT_TRUE(shell_library::Entry2042(&picker));
    EXPECT_EQ(std::u16string(file), u"\\a.jpg");
    shell_library_simulation::SetPickedPicture(u"\\toolong.jpg");
    EXPECT_FALSE(shell_library::Entry2042(&picker)) << "a choice that does not fit the buffer";
    shell_library_simulation::SetPickedPicture(std::nullopt);

    shell_library::Entry10(0x200000);
    const ShellRegistration registration{0, u"Parvel", u"Parvel.exe", 0, 0x80000000, 0};
    shell_library::Entry12(u":ORVOPARVEL", 15, &registration);
    const auto calls = shell_library_simulation::Calls();
    // Only the last two calls are compared, so the list may also hold the entries called earlier
    // in this test. The record writes entry 10's argument in decimal: 0x200000 is 2097152.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], u"entry 10 2097152");
    EXPECT_EQ(calls.back(), u"entry 12 \":ORVOPARVEL\" 15 \"Parvel\" \"Parvel.exe\" 0x80000000");
}

TEST(Sim, ReadsFollowTheScript) {
    sim_simulation::Reset();
    HSIM sim = nullptr;
    ASSERT_EQ(SimOpen(0, nullptr, &sim), S_OK);
    // One step for each read: the first fails, the second reports state 3. The third read finds
    // the script used up and gets S_OK with state 0.
    sim_simulation::ScriptLockStates({{static_cast<HRESULT>(0x88000207), 0}, {S_OK, 3}});
    DWORD state = 9;
    EXPECT_EQ(SimReadLockState(sim, &state), static_cast<HRESULT>(0x88000207));
    EXPECT_EQ(state, 9u) << "a failed read leaves the state";
    EXPECT_EQ(SimReadLockState(sim, &state), S_OK);
    EXPECT_EQ(state, 3u);
    EXPECT_EQ(SimReadLockState(sim, &state), S_OK);
    EXPECT_EQ(state, 0u) << "after the script: unlocked";
    EXPECT_EQ(SimClose(sim), S_OK);
    // A handle closes once; the second close is refused and leaves no line in the calls below,
    // whereas the failed read and the failed open each leave one.
    EXPECT_EQ(SimClose(sim), E_INVALIDARG);

    sim_simulation::SetOpenResult(E_INVALIDARG);
    EXPECT_EQ(SimOpen(0, nullptr, &sim), E_INVALIDARG);
    EXPECT_THAT(sim_simulation::Calls(), ElementsAre(u"open", u"read", u"read", u"read", u"close", u"open failed"));
    sim_simulation::Reset();
}

// What the callback was last given. A code of 0 means that nothing has come since the record was
// cleared.
struct RadioSeen {
    std::thread::id thread;
    DWORD code = 0;
    std::u16string text;
    std::uintptr_t parameter = 0;
};
// Global because the callback captures nothing. It is written on the radio's thread and read here
// without a lock right after Notify, so the test relies on Notify returning only after the
// callback has run.
RadioSeen g_radioSeen;

TEST(Radio, NotificationsComeOnTheInterfacesThreadUntilClosed) {
    HRADIO radio = nullptr;
    const auto notify = [](DWORD code, const void* data, DWORD size, std::uintptr_t parameter) {
        // The size is in bytes and includes the terminator: " Cell 7 " has 8 characters, so it
        // arrives as 18 bytes, and 18 / 2 - 1 = 8.
        g_radioSeen = RadioSeen{std::this_thread::get_id(), code,
                                std::u16string(static_cast<const char16_t*>(data), size / 2 - 1), parameter};
    };
    ASSERT_EQ(RadioOpen(1, nullptr, notify, RIL_NCLASS_DEVSPECIFIC, 42, &radio), S_OK);
    radio_simulation::Notify(RIL_NOTIFY_BROADCAST_TEXT, u" Cell 7 ");
    EXPECT_NE(g_radioSeen.thread, std::this_thread::get_id());
    EXPECT_EQ(g_radioSeen.code, RIL_NOTIFY_BROADCAST_TEXT);
    EXPECT_EQ(g_radioSeen.text, u" Cell 7 ");
    EXPECT_EQ(g_radioSeen.parameter, 42u);

    // Cleared first, so that a code still at 0 shows the callback was not run, both for the other
    // class and after the close.
    g_radioSeen = {};
    radio_simulation::Notify(0x00010001, u"other class");
    EXPECT_EQ(g_radioSeen.code, 0u);
    EXPECT_EQ(RadioClose(radio), S_OK);
    radio_simulation::Notify(RIL_NOTIFY_BROADCAST_TEXT, u"late");
    EXPECT_EQ(g_radioSeen.code, 0u);
    EXPECT_EQ(RadioClose(radio), E_INVALIDARG);
}

TEST(KeyboardDriver, RecordsControlsAndFailsAsInjected) {
    keyboard_simulation::Reset();
    // Gives 0x00720001, which lies in memory as the bytes 1, 0, 114, 0 on a little-endian machine;
    // the recorded controls are compared with those bytes.
    const DWORD input = (114u << 16) | 1u;
    const HANDLE keyboard = CreateFile(u"KBD1:", 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(keyboard, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeviceIoControl(keyboard, 0xB201C, &input, 4, nullptr, 0, nullptr, nullptr));
    keyboard_simulation::SetAcceptsControls(false);
    EXPECT_FALSE(DeviceIoControl(keyboard, 0xB201C, &input, 4, nullptr, 0, nullptr, nullptr));
    CloseHandle(keyboard);
    EXPECT_FALSE(DeviceIoControl(keyboard, 0xB201C, &input, 4, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    const std::vector<std::uint8_t> bytes{1, 0, 114, 0};
    // Two records for three controls: the one the driver refused is recorded too, the one on the
    // closed handle never reached it.
    EXPECT_THAT(keyboard_simulation::Controls(),
                ElementsAre(keyboard_simulation::Control{0xB201C, bytes}, keyboard_simulation::Control{0xB201C, bytes}));

    keyboard_simulation::SetAvailable(false);
    EXPECT_EQ(CreateFile(u"KBD1:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile(u"KBD2:", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    keyboard_simulation::Reset();
}

TEST(NavigationDriver, RecordsModesAndSendsToTheOpenedWindow) {
    navigation_simulation::Reset();
    EXPECT_FALSE(navigation_simulation::SendDriverMessage(WM_NAV_SLIDE, 0x600, 0)) << "not opened";
    RecordingWindow shell;
    OrvoNavOpen(shell.hwnd(), 1);
    // The mode before the first set is not checked; the call is made for its line in the record.
    // The second "get mode" comes from the check after the set.
    OrvoNavGetMode(shell.hwnd());
    OrvoNavSetMode(shell.hwnd(), 0x20);
    EXPECT_EQ(OrvoNavGetMode(shell.hwnd()), 0x20u);
    EXPECT_THAT(navigation_simulation::Calls(), ElementsAre(u"open 1", u"get mode", u"set mode 0x20", u"get mode"));
    EXPECT_TRUE(navigation_simulation::SendDriverMessage(WM_NAV_SLIDE, 0x600, 0));
    Pump();
    EXPECT_THAT(shell.messages(WM_NAV_SLIDE), ElementsAre(Seen{WM_NAV_SLIDE, 0x600, 0}));
    navigation_simulation::Reset();
}

TEST(Display, RotationIsReadTestedAndAnnounced) {
    display_simulation::Reset();
    RecordingWindow shell;
    // 99 is no orientation, so DMDO_0 below shows that CDS_TEST filled the field in with the
    // current rotation.
    DEVMODE mode{192, DM_DISPLAYORIENTATION, 99};
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mode.dmDisplayOrientation, DMDO_0);

    mode.dmDisplayOrientation = DMDO_270;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(display_simulation::Rotation(), DMDO_270);
    // Orientations are 0, 1, 2 and 4, so 3 names none and is refused.
    mode.dmDisplayOrientation = 3;
    EXPECT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_BADPARAM);
    // Sets the rotation the display already has, which must not be announced again. The test query
    // and the refused 3 announce nothing either, which leaves the one message from the change to
    // DMDO_270.
    display_simulation::SetRotation(DMDO_270);
    Pump();
    EXPECT_THAT(shell.messages(WM_SETTINGCHANGE), ElementsAre(Seen{WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0}))
        << "announced once, for the one change";

    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(ExtEscape(screen, 100025, 0, nullptr, 0, nullptr), 1);
    EXPECT_EQ(ExtEscape(screen, 100026, 0, nullptr, 0, nullptr), 1);
    ReleaseDC(nullptr, screen);
    EXPECT_THAT(display_simulation::Escapes(), ElementsAre(100025, 100026));
    display_simulation::Reset();
}

TEST(MailCompose, CallsAreRecordedAndAnswerAsInjected) {
    mail_compose_simulation::Reset();
    const MAILCOMPOSEMESSAGESTRUCT message{44, 1, u"MMS", u"IPM.MMS", nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(MailComposeMessage(&message), S_OK);
    mail_compose_simulation::SetResult(E_INVALIDARG);
    EXPECT_EQ(MailComposeMessage(&message), E_INVALIDARG);
    EXPECT_EQ(MailComposeMessage(nullptr), E_INVALIDARG);
    // Two lines for three calls: the call that got the injected error is recorded like the one
    // that succeeded, the null message is not.
    EXPECT_THAT(mail_compose_simulation::Calls(), ElementsAre(u"compose 1 \"MMS\" \"IPM.MMS\" null null",
                                                              u"compose 1 \"MMS\" \"IPM.MMS\" null null"));
    mail_compose_simulation::Reset();
}

TEST(Phone, CallsAreRecorded) {
    phone_simulation::Reset();
    const PHONEMAKECALLINFO call{28, PMCF_DEFAULT, u"+4912345", nullptr, u"Anna", nullptr};
    EXPECT_EQ(PhoneMakeCall(&call), S_OK);
    phone_simulation::SetMakeCallResult(E_INVALIDARG);
    // Without a name the record shows null, unquoted. The call is recorded although its injected
    // answer is an error.
    const PHONEMAKECALLINFO noParty{28, PMCF_DEFAULT, u"112", nullptr, nullptr, nullptr};
    EXPECT_EQ(PhoneMakeCall(&noParty), E_INVALIDARG);
    phone_library::Entry7(0);
    // Phone calls and the library's entry 7 share one record, in the order they were made.
    EXPECT_THAT(phone_simulation::Calls(), ElementsAre(u"call +4912345 \"Anna\" 1", u"call 112 null 1", u"entry 7 0"));
    phone_simulation::Reset();
}

}  // namespace
}  // namespace devicestest
