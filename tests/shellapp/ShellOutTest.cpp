// The shell-out service: what each location starts, posts or sends, the event before it, the "Shell" lines,
// names, quoting, the mail account choice, the album, the browser's favourites, the picker and file checks.

#include "kit/DebugOutputCapture.h"
#include "kit/RecordingWindow.h"
#include "kit/ShellFixture.h"

#include "Parvel/Services/Shell.h"
#include "platform/Clock.h"
#include "platform/ForeignWindow.h"
#include "platform/Launch.h"
#include "platform/MailCompose.h"
#include "platform/MessageStore.h"
#include "platform/Messages.h"
#include "platform/Phone.h"
#include "platform/Registry.h"
#include "platform/ShellLibrary.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace shellapp {
namespace {

using Bstrlib::BString;
using Parvel::Services::Shell;
using platform::launch_simulation::Launch;

// Runs Shell's static functions against simulated platform services and compares what those
// recorded with exact expected values. A call to NavigateTo, ComposeMessage or PickPicture leaves
// its traces in several places: the location event, a log line, a library call, and a started
// program or a window message. The fixture empties the simulations and collects the events, so a
// test can make its calls and then read each trace in turn. That state lives outside the fixture
// object, so tests that loop over cases clear it again before each case.
constexpr platform::DWORD kNewConsole = 0x10;

// The case names are char16_t text, which a trace message can't print directly.
std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

// Gives each test empty recorders and a listener on OnNavigateTo; the static helpers read those
// recorders back.
class ShellOutTest : public testkit::ShellFixture {
protected:
    // The base is set up first. The recorders are reached through free functions and outlast a
    // test, so leftovers would break the exact comparisons.
    void SetUp() override {
        ShellFixture::SetUp();
        platform::launch_simulation::ClearLaunches();
        platform::shell_library_simulation::ClearCalls();
        // With no picture set, the picker behaves as if nothing was chosen until a test sets a
        // path.
        platform::shell_library_simulation::SetPickedPicture(std::nullopt);
        platform::phone_simulation::Reset();
        platform::mail_compose_simulation::Reset();
        platform::message_store_simulation::Reset();
        Shell::OnNavigateTo.Connect(&Record);
        // The list is a function-local static and still holds the events of the test before.
        events().clear();
    }

    // OnNavigateTo is static too, so the connection has to be taken back here or it would outlast
    // the test.
    void TearDown() override {
        Shell::OnNavigateTo.Disconnect(&Record);
        ShellFixture::TearDown();
    }

    // Static because Record has no fixture pointer to reach a member through. It returns a
    // reference, so callers can clear the list in place.
    static std::vector<std::int32_t>& events() {
        static std::vector<std::int32_t> fired;
        return fired;
    }
    static void Record(std::int32_t location) { events().push_back(location); }

    // Returns the list by value, so a result kept by a test is not changed by a later
    // ClearLaunches.
    static std::vector<Launch> Launches() { return platform::launch_simulation::Launches(); }

    // The "Shell" lines, without their "[Parvel][Shell][<tick count>]" head.
    std::vector<std::string> ShellLines() const {
        // The head is built from the tick count at the time of this call. Lines logged at another
        // tick, or with no tick in their head, are left out.
        const std::string head = "0 Shell - [Parvel][Shell][" + std::to_string(platform::GetTickCount()) + "]";
        std::vector<std::string> lines;
        for (const std::string& line : log.lines) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. The blank after the head stays, which is why the expected lines begin with
            // one.
            if (line.rfind(head, 0) == 0) lines.push_back(line.substr(head.size()));
        }
        return lines;
    }

    // Delivers what was posted to this thread's windows.
    static void Pump() {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
    }
};

// The order is proved from inside the started program, because the lists read afterwards can't
// show whether the event or the launch came first.
TEST_F(ShellOutTest, TheClockFiresTheEventBeforeTheControlPanelStarts) {
    std::vector<std::int32_t> seenAtStart;
    // The callback copies the events at the moment of the start. An event fired after the launch
    // would leave this copy empty instead of {1}.
    platform::launch_simulation::MapInProcessProgram(u"ctlpnl.exe", [&seenAtStart](std::u16string_view) {
        seenAtStart = events();
        return true;
    });

    Shell::NavigateTo(Parvel::Services::ShellLocation_Clock, BString());
    // The callback holds a reference to a local variable, so the mapping must not survive this
    // test.
    platform::launch_simulation::UnmapInProcessProgram(u"ctlpnl.exe");

    EXPECT_EQ(seenAtStart, std::vector<std::int32_t>{1});
    // The last field is true here, where a mapped program answers the start, and false in the
    // table below, where none is mapped.
    EXPECT_EQ(Launches(),
              (std::vector<Launch>{{u"CreateProcess", u"ctlpnl.exe", u"cplmain.cpl,16,0", kNewConsole, true}}));
    EXPECT_EQ(platform::shell_library_simulation::Calls(), std::vector<std::u16string>{u"entry 10 2097152"});
    EXPECT_EQ(ShellLines(), std::vector<std::string>{" Shellout Type: Clock commandLine: "});
}

// Passes the same text to each location, which shows who uses it: the calendar ignores it, Email
// quotes it as the service, and Camera gets it unchanged.
TEST_F(ShellOutTest, EachLocationStartsItsProgramAfterTheEventAndALine) {
    struct Case {
        std::int32_t location;
        const char* logName;
        const char16_t* image;  // null: nothing starts
        const char16_t* commandLine;
        platform::DWORD flags;
    };
    // The name "unknown" in the log does not mean that nothing starts: 3 and 35 log it and still
    // start a program, while 37 and -1 start none.
    const std::vector<Case> cases = {
        {0, "Custom", nullptr, nullptr, 0},
        {1, "Clock", u"ctlpnl.exe", u"cplmain.cpl,16,0", kNewConsole},
        {2, "Alarm", u"ctlpnl.exe", u"cplmain.cpl,16,1", kNewConsole},
        {3, "unknown", u"calendar.exe", u"", kNewConsole},
        {4, "CalendarAgendaView", u"calendar.exe", u"-va", kNewConsole},
        {5, "CalendarDayView", u"calendar.exe", u"-vd", kNewConsole},
        {6, "CalendarWeekView", u"calendar.exe", u"-vw", kNewConsole},
        {7, "CalendarMonthView", u"calendar.exe", u"-vm", kNewConsole},
        {8, "CalendarYearView", u"calendar.exe", u"-vy", kNewConsole},
        {10, "Email", u"tmail.exe", u"-service \"Work mail\"", kNewConsole},
        {11, "EmailCreateMessage", u"tmail.exe", u"-service \"Work mail\" -to \"\"", kNewConsole},
        {12, "EmailAddAccount", u"tmail.exe", u"-launchnewaccountwizard", kNewConsole},
        {14, "EmailReadMessage", nullptr, nullptr, 0},
        {15, "Messaging", u"tmail.exe", u"-service \"SMS\"", kNewConsole},
        {16, "MessagingComposeSMS", u"tmail.exe", u"-service \"SMS\" -to \"\"", kNewConsole},
        {18, "MessagingReadMessage", nullptr, nullptr, 0},
        {20, "WiFi", u"WirelessSettings.exe", u"", 0},
        {21, "Dialer", u"cprog.exe", u"", 0},
        {22, "PhoneSettings", u"ctlpnl.exe", u"cplmain.cpl,20", 0},
        {23, "Bluetooth", u"ctlpnl.exe", u"cplmain.cpl,23", 0},
        {24, "Sound", u"ctlpnl.exe", u"cplmain.cpl,9", 0},
        {27, "ContactList", u"poutlook.exe", u"contacts", 0},
        {28, "Opera", u"OperaL.exe", u"Work mail", 0},
        {30, "Camera", u"Camera.exe", u"Work mail", 0},
        {31, "SIMManager", u"SimManager.exe", u"Work mail", 0},
        {32, "Ampliva", u"AudioBoost.exe", u"Work mail", 0},
        {33, "MuteExe", u"Mute.exe", u"Work mail", 0},
        {34, "GroupSending", u"\\Windows\\GroupSending.exe", u"", 0},
        {35, "unknown", u"iexplore.exe", u"about:home", 0},
        {37, "unknown", nullptr, nullptr, 0},
        {-1, "unknown", nullptr, nullptr, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.location);
        // The checks compare whole lists, so anything left from the previous row would fail this
        // one.
        platform::launch_simulation::ClearLaunches();
        platform::shell_library_simulation::ClearCalls();
        events().clear();
        log.lines.clear();

        Shell::NavigateTo(test.location, BString(u"Work mail"));

        // The event fires exactly once, even for a number that starts nothing.
        EXPECT_EQ(events(), std::vector<std::int32_t>{test.location});
        EXPECT_EQ(platform::shell_library_simulation::Calls(), std::vector<std::u16string>{u"entry 10 2097152"});
        EXPECT_EQ(ShellLines(),
                  std::vector<std::string>{std::string(" Shellout Type: ") + test.logName + " commandLine: Work mail"});
        // A row with no image has a null command line as well, so a Launch must not be built from
        // it.
        if (test.image == nullptr) {
            EXPECT_TRUE(Launches().empty());
        } else {
            EXPECT_EQ(Launches(),
                      (std::vector<Launch>{{u"CreateProcess", test.image, test.commandLine, test.flags, false}}));
        }
    }
}

// Environment variables replace the built-in program names, while the caller's parameter is still
// passed on. They belong to the whole process, so they are unset before the next test can see
// them.
TEST_F(ShellOutTest, TheMakersProgramsAreSettings) {
    ::setenv("PARVEL_PROGRAM_CAMERA", "OurCamera.exe", 1);
    ::setenv("PARVEL_PROGRAM_GROUP_SENDING", "\\Windows\\Many.exe", 1);
    Shell::NavigateTo(Parvel::Services::ShellLocation_Camera, BString(u"-still"));
    Shell::NavigateTo(Parvel::Services::ShellLocation_GroupSending, BString());
    ::unsetenv("PARVEL_PROGRAM_CAMERA");
    ::unsetenv("PARVEL_PROGRAM_GROUP_SENDING");

    EXPECT_EQ(Launches(), (std::vector<Launch>{{u"CreateProcess", u"OurCamera.exe", u"-still", 0, false},
                                               {u"CreateProcess", u"\\Windows\\Many.exe", u"", 0, false}}));
}

// These locations start no program; they reach windows that already exist or call a platform
// entry.
TEST_F(ShellOutTest, WindowsAndPlatformEntriesOfTheOtherLocations) {
    platform::ForeignWindow phone(u"MSCprog", u"Phone", nullptr, u"\\Windows\\cprog.exe");
    platform::ForeignWindow taskBar(u"HHTaskBar", u"", nullptr, u"\\Windows\\shell32.exe");
    platform::ForeignWindow front(u"Front", u"", nullptr, u"\\Windows\\front.exe");
    // The third window is set apart by being in the foreground, and the 1125 message is expected
    // there.
    platform::SetForegroundWindow(front.hwnd());

    Shell::NavigateTo(Parvel::Services::ShellLocation_VoiceMail, BString());
    Shell::NavigateTo(Parvel::Services::ShellLocation_Settings, BString());
    Shell::NavigateTo(Parvel::Services::ShellLocation_MissedCallLog, BString());
    Shell::NavigateTo(Parvel::Services::ShellLocation_NewContact, BString());
    // Posted messages wait in this thread's queue, so the windows are asked only after it has been
    // emptied.
    Pump();

    using Message = platform::ForeignWindow::Message;
    EXPECT_EQ(phone.Messages(platform::WM_COMMAND), (std::vector<Message>{{platform::WM_COMMAND, 32767, 0}}));
    EXPECT_EQ(taskBar.Messages(1146), (std::vector<Message>{{1146, 0, 0}}));
    EXPECT_EQ(front.Messages(1125), (std::vector<Message>{{1125, 1, 0}}));
    EXPECT_EQ(platform::phone_simulation::Calls(), std::vector<std::u16string>{u"entry 7 0"});
    // Each navigation also records entry 10, so only the last call is compared; it belongs to
    // NewContact, which ran last.
    EXPECT_EQ(platform::shell_library_simulation::Calls().back(), u"entry 2045");
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ShellOutTest, VoiceMailWithoutThePhoneProgramPostsNothingToTheShell) {
    // A window of this thread that is not the phone program, so a command sent to the wrong place
    // would show up here.
    testkit::RecordingWindow shellWindow;
    Shell::NavigateTo(Parvel::Services::ShellLocation_VoiceMail, BString());

    platform::MSG message{};
    // Posting to a null window handle puts the message in the caller's own thread queue. Peeking
    // without a window filter would find it, so an empty queue shows that the missing window was
    // noticed.
    EXPECT_FALSE(platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE));
    EXPECT_TRUE(shellWindow.messages(platform::WM_COMMAND).empty());
}

// A name is either a listed location, a program to run, or nothing at all; an empty name is
// nothing.
TEST_F(ShellOutTest, NamesOpenTheThirtyNamedLocationsOrAProgram) {
    struct Case {
        const char16_t* name;
        std::vector<std::int32_t> events;
        std::vector<Launch> launches;
    };
    // Names match by exact case, and text containing "ShellLocation::" is not run as a program
    // even when no location fits: "My ShellLocation::Clock" opens nothing. A program name fires
    // event 0 and goes through ShellExecuteEx instead of CreateProcess.
    const std::vector<Case> cases = {
        {u"", {}, {}},
        {u"ShellLocation::Clock", {1}, {{u"CreateProcess", u"ctlpnl.exe", u"cplmain.cpl,16,0", kNewConsole, false}}},
        {u"ShellLocation::GroupSending", {34}, {{u"CreateProcess", u"\\Windows\\GroupSending.exe", u"", 0, false}}},
        {u"ShellLocation::IEHome", {}, {}},
        {u"ShellLocation::CalendarDefaultView", {}, {}},
        {u"ShellLocation::EmailNewMessage", {}, {}},
        {u"ShellLocation::clock", {}, {}},
        {u"My ShellLocation::Clock", {}, {}},
        {u"notes.exe", {0}, {{u"ShellExecuteEx", u"notes.exe", u"-x \"a b\"", 0, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Utf8(test.name));
        platform::launch_simulation::ClearLaunches();
        events().clear();
        log.lines.clear();

        // The view makes this a comparison of characters; two plain pointers would be compared by
        // address.
        const bool program = test.name == std::u16string_view(u"notes.exe");
        Shell::NavigateTo(BString(test.name), BString(program ? u"-x \"a b\"" : u""));

        EXPECT_EQ(events(), test.events);
        EXPECT_EQ(Launches(), test.launches);
    }
    // The log is cleared at the start of each row, so this sees only the last one, notes.exe.
    EXPECT_EQ(ShellLines(),
              std::vector<std::string>{" Opening custom process, application=notes.exe commandline=-x \"a b\""});
}

// Values with quotes, blanks and backslashes must reach the mail program as one argument each, so
// that a "-to" inside a value stays text and is not read as an option.
TEST_F(ShellOutTest, QuotedValuesComeBackAsOneArgumentEach) {
    const std::u16string hostile = u"He said \"hi\\\" -to evil@example.org \\";
    // A backslash at the end is the hard case: written plainly before the closing quote it would
    // escape that quote, and the next option would run into this value.
    const std::u16string slashes = u"C:\\path\\";
    Shell::ComposeMessage(BString(u"SMS"), BString(hostile.c_str()), BString(slashes.c_str()), BString(u"\"\""));
    Shell::ComposeMessage(BString(u"Work \"mail\""), BString(u"+4912345"));
    Shell::NavigateTo(Parvel::Services::ShellLocation_EmailCreateMessage, BString(hostile.c_str()));

    const std::vector<Launch> launches = Launches();
    // Stops here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(launches.size(), 3u);
    // Splitting the line again checks the meaning rather than the spelling of the quoting: eight
    // arguments, with the two quote characters of the last value kept as text.
    EXPECT_EQ(platform::CommandLineToArgv(launches[0].commandLine),
              (std::vector<std::u16string>{u"-service", u"SMS", u"-to", hostile, u"-subject", slashes, u"-text",
                                           u"\"\""}));
    EXPECT_EQ(launches[0].image, u"tmail.exe");
    EXPECT_EQ(launches[0].flags, kNewConsole);
    // The short form leaves out -subject and -text altogether instead of passing them empty.
    EXPECT_EQ(launches[1].commandLine, u"-service \"Work \\\"mail\\\"\" -to \"+4912345\"");
    EXPECT_EQ(platform::CommandLineToArgv(launches[2].commandLine),
              (std::vector<std::u16string>{u"-service", hostile, u"-to", u""}));
    // Composing reports location 15, Messaging, whatever the service is called; only the last call
    // came through NavigateTo.
    EXPECT_EQ(events(), (std::vector<std::int32_t>{15, 15, 11}));
    EXPECT_EQ(ShellLines().front(), " Opening Compose Message.");
}

// Exchange synchronisation on or off, by the partner's name or by the desktop partnership, and 0, 1 or 2
// accounts besides "SMS" and "ActiveSync".
TEST_F(ShellOutTest, ANewMailMessageOpensTheAccountTheDeviceCallsFor) {
    // The two ways a partner can count as Exchange; each is set up by its own registry writes
    // below.
    enum class Exchange { Off, ByName, ByPartnership };
    struct Case {
        Exchange exchange;
        std::vector<std::u16string> accounts;
        std::u16string commandLine;
    };
    // Exactly one candidate account is opened directly; with none or several the program starts
    // without arguments. "ActiveSync" counts only while Exchange is on, so Work alone is one
    // candidate and gets named, but Work with ByName makes two and leaves the line empty.
    const std::vector<Case> cases = {
        {Exchange::Off, {}, u""},
        {Exchange::Off, {u"Work"}, u"-service \"Work\" -to \"\""},
        {Exchange::Off, {u"Work", u"Home"}, u""},
        {Exchange::ByName, {}, u"-service \"ActiveSync\" -to \"\""},
        {Exchange::ByName, {u"Work"}, u""},
        {Exchange::ByName, {u"Work", u"Home"}, u""},
        {Exchange::ByPartnership, {}, u"-service \"ActiveSync\" -to \"\""},
    };
    const std::u16string partners = u"Software\\Microsoft\\ActiveSync\\Partners";
    const std::u16string mailSync = u"\\{C6D47067-6E92-480E-B0FC-4BA82182FAC7}";
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.exchange) << " with " << test.accounts.size());
        platform::message_store_simulation::Reset();
        // Registry values outlast a row. The "Ex" partner of a ByName row would otherwise still be
        // there in the ByPartnership row and hide whether the partnership alone is enough.
        platform::SimulateRegistryDeleteKey(platform::HKEY_CURRENT_USER, partners);
        platform::SimulateRegistryDeleteKey(platform::HKEY_LOCAL_MACHINE,
                                            u"Software\\Microsoft\\Windows CE Services\\Partners\\P1");
        platform::launch_simulation::ClearLaunches();
        // Both built-in stores exist in each row, so the rows also show that "SMS" is never
        // counted as a candidate.
        platform::message_store_simulation::AddStore(u"SMS");
        platform::message_store_simulation::AddStore(u"ActiveSync");
        for (const std::u16string& account : test.accounts) platform::message_store_simulation::AddStore(account);
        // A partner that synchronises other things only.
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, partners + u"\\Desk", u"Name", u"Desktop");
        // "Desk" has this value in the Off rows too, so an enabled partner alone does not count as
        // Exchange.
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, partners + u"\\Desk" + mailSync, u"Enabled",
                                        platform::DWORD{1});
        if (test.exchange == Exchange::ByName) {
            // The odd capitals show that the partner's name is matched without regard to case.
            platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, partners + u"\\Ex", u"Name",
                                            u"microsoft EXCHANGE");
            platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, partners + u"\\Ex" + mailSync, u"Enabled",
                                            platform::DWORD{1});
        }
        if (test.exchange == Exchange::ByPartnership) {
            // The data source names the partner's key, "Desk", not its Name value, "Desktop".
            platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE,
                                            u"Software\\Microsoft\\Windows CE Services\\Partners\\P1",
                                            u"DataSourceID", u"Desk");
        }

        Shell::NavigateTo(Parvel::Services::ShellLocation_EmailNewMessage, BString());

        // One program starts in each row, also when no account could be chosen.
        EXPECT_EQ(Launches(), (std::vector<Launch>{{u"CreateProcess", u"tmail.exe", test.commandLine, 0, false}}));
    }
}

TEST_F(ShellOutTest, TheMultimediaComposerOpensOnlyWhenConfigured) {
    const std::u16string key = u"SOFTWARE\\ArcSoft\\ArcSoft MMS UA\\Config\\UI";
    // Has to exist before the navigations, because the failure text is looked for in the debug
    // output and not in the log.
    testkit::DebugOutputCapture output;
    // Neither registry value is written yet, so the composer must not be called.
    Shell::NavigateTo(Parvel::Services::ShellLocation_MessagingComposeMMS, BString());
    EXPECT_TRUE(platform::mail_compose_simulation::Calls().empty());

    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"MMSClassName", u"IPM.MMS");
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"MMSAccountName", u"MMS");
    Shell::NavigateTo(Parvel::Services::ShellLocation_MessagingComposeMMS, BString());
    // The failing call is still recorded, so two calls are expected below and only the failure
    // line tells them apart.
    platform::mail_compose_simulation::SetResult(platform::E_INVALIDARG);
    Shell::NavigateTo(Parvel::Services::ShellLocation_MessagingComposeMMS, BString());

    EXPECT_EQ(platform::mail_compose_simulation::Calls(),
              (std::vector<std::u16string>{u"compose 1 \"MMS\" \"IPM.MMS\" \"\" \"\"",
                                           u"compose 1 \"MMS\" \"IPM.MMS\" \"\" \"\""}));
    EXPECT_NE(output.utf8().find("[Parvel][Messaging] Fail to invoke MMS composer.\r\n"), std::string::npos);
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ShellOutTest, TheAlbumGetsTheFileWhenItRunsAndStartsWithItOtherwise) {
    // No viewer window is found yet, so the program is started and gets the text as given, quotes
    // included.
    Shell::NavigateTo(Parvel::Services::ShellLocation_Album, BString(u"\"\\My Pictures\\a.jpg\""));
    EXPECT_EQ(Launches(),
              (std::vector<Launch>{{u"CreateProcess", u"AlbumViewer.exe", u"\"\\My Pictures\\a.jpg\"", 0, false}}));
    EXPECT_EQ(ShellLines().back(), " Create album, cmd: \"\\My Pictures\\a.jpg\"");

    ::setenv("PARVEL_ALBUM_WINDOW_CLASS", "TestRecordingWindow", 1);
    // With its class named in the environment, this window takes the part of a running album.
    testkit::RecordingWindow viewer;
    std::vector<std::u16string> received;
    std::vector<platform::DWORD> sizes;
    viewer.setHandler([&](platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
                          -> std::optional<platform::LRESULT> {
        if (message != platform::WM_COPYDATA || wParam != 4026) return std::nullopt;
        // The structure and its data are the sender's and can be relied on only while this message
        // is handled, so everything needed is copied here.
        const auto* data = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
        sizes.push_back(data->cbData);
        // The block is read by its size: a path of the full 260 units has no terminator.
        std::u16string block(static_cast<const char16_t*>(data->lpData), data->cbData / sizeof(char16_t));
        // When there is no terminator, find returns npos and substr keeps the whole block.
        received.push_back(block.substr(0, block.find(u'\0')));
        return data->dwData == 0 ? 1 : 0;
    });
    // Drops the start from the first half, so that the empty list below speaks for the running
    // album alone.
    platform::launch_simulation::ClearLaunches();
    // A running album gets the bare path: the blanks and quotes around it are removed before
    // sending.
    Shell::NavigateTo(Parvel::Services::ShellLocation_Album, BString(u" \"\\My Pictures\\a.jpg\" "));
    const std::u16string longPath(300, u'x');
    Shell::NavigateTo(Parvel::Services::ShellLocation_Album, BString(longPath.c_str()));
    ::unsetenv("PARVEL_ALBUM_WINDOW_CLASS");

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], u"\\My Pictures\\a.jpg");
    EXPECT_EQ(received[1], std::u16string(260, u'x'));
    // The block has a fixed size of 260 units of 2 bytes, 520 in all, for the 18-unit path as well
    // as for the one cut from 300.
    EXPECT_EQ(sizes, (std::vector<platform::DWORD>{520, 520}));
    EXPECT_EQ(platform::GetForegroundWindow(), viewer.hwnd());
    EXPECT_TRUE(Launches().empty());
    const std::vector<std::string> lines = ShellLines();
    // Searched for, not taken from the end, because the long path was handled after it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " Set album to foreground, cmd: \\My Pictures\\a.jpg"),
              lines.end());
}

// Covers three states in turn: a browser that never shows a window, one that shows it on start,
// and one already running.
TEST_F(ShellOutTest, FavouritesWaitAtMostThreeSecondsForAStartedBrowser) {
    const platform::DWORD start = platform::GetTickCount();
    Shell::NavigateTo(Parvel::Services::ShellLocation_IEFavorites, BString());
    // No window ever appears, so the whole wait is used up and the call still returns.
    EXPECT_EQ(platform::GetTickCount() - start, 3000u);
    EXPECT_EQ(Launches(), (std::vector<Launch>{{u"CreateProcess", u"iexplore.exe", u"", kNewConsole, false}}));

    // A browser that shows its window once started gets the command.
    std::unique_ptr<platform::ForeignWindow> browser;
    platform::launch_simulation::MapInProcessProgram(u"iexplore.exe", [&browser](std::u16string_view) {
        // The window is created during the start itself, so it is there when the service looks for
        // it.
        browser = std::make_unique<platform::ForeignWindow>(u"IExplore", u"Internet Explorer", nullptr,
                                                            u"\\Windows\\iexplore.exe");
        return true;
    });
    Shell::NavigateTo(Parvel::Services::ShellLocation_IEFavorites, BString());
    platform::launch_simulation::UnmapInProcessProgram(u"iexplore.exe");
    ASSERT_NE(browser, nullptr);
    using Message = platform::ForeignWindow::Message;
    // The command has arrived by the time NavigateTo returns; no call to Pump is needed.
    EXPECT_EQ(browser->Messages(platform::WM_COMMAND), (std::vector<Message>{{platform::WM_COMMAND, 2000, 0}}));

    // A running browser is not started again.
    platform::launch_simulation::ClearLaunches();
    Shell::NavigateTo(Parvel::Services::ShellLocation_IEFavorites, BString());
    EXPECT_TRUE(Launches().empty());
    // One command from the navigation that started it and one from this navigation.
    EXPECT_EQ(browser->Messages(platform::WM_COMMAND).size(), 2u);
}

TEST_F(ShellOutTest, ThePickerAnswersThePictureOrEmpty) {
    // SetUp left no picture to pick, and the answer to that is an empty string.
    EXPECT_EQ(Shell::PickPicture(false, BString()), BString());
    platform::shell_library_simulation::SetPickedPicture(u"\\My Pictures\\b.jpg");
    EXPECT_EQ(Shell::PickPicture(true, BString(u"\\My Pictures")), BString(u"\\My Pictures\\b.jpg"));

    // An empty folder is passed as null, not as empty text. The first argument changes the flags:
    // false gives 0x10002 and true 0x1000002, with the 2 in both.
    EXPECT_EQ(platform::shell_library_simulation::Calls(),
              (std::vector<std::u16string>{u"entry 2042 null 0x10002", u"entry 2042 \"\\My Pictures\" 0x1000002"}));
    // The picker is not a location, so listeners hear nothing of it.
    EXPECT_TRUE(events().empty());
    const std::vector<std::string> lines = ShellLines();
    EXPECT_EQ(lines, (std::vector<std::string>{" Opening Picture Picker", " Opening Picture Picker"}));
    bool failureLogged = false;
    for (const std::string& line : log.lines) {
        // The failure line has no tick count in its head, so ShellLines can't find it. Only its
        // beginning is compared.
        failureLogged = failureLogged || line.rfind("0 Shell - [Parvel][Shell] Failed to pick picture ", 0) == 0;
    }
    EXPECT_TRUE(failureLogged);
}

TEST_F(ShellOutTest, FilesAndFoldersExistEmptyPathsDoNot) {
    MakeHostFolder("Pictures");
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\Pictures\\a.jpg", {1, 2, 3}));
    EXPECT_TRUE(Shell::IsFileExist(BString(u"\\Pictures\\a.jpg")));
    // A folder counts as existing, and the lower-case spelling finds "Pictures".
    EXPECT_TRUE(Shell::IsFileExist(BString(u"\\pictures")));
    EXPECT_FALSE(Shell::IsFileExist(BString(u"\\Pictures\\b.jpg")));
    EXPECT_FALSE(Shell::IsFileExist(BString()));
}

}  // namespace
}  // namespace shellapp
