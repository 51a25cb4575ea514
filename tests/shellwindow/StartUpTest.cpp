// The window set-up and WinMain in this process: the window's size and the default command line by
// orientation, hashed paths, and a set-up that fails.

#include "kit/DebugOutputCapture.h"
#include "kit/ShellFixture.h"

#include "Parvel/ShellState.h"
#include "Parvel/WinMain.h"

#include "ondrel/Startup.h"
#include "platform/Display.h"
#include "platform/NavigationDriver.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <cstdlib>
#include <filesystem>

namespace shellwindow {
namespace {

// Starts the shell window through InitInstance or WinMain and checks the outcome from outside: the
// window's rectangle, the default command line, the exit code, the debug output, a registry value
// and the recorded driver calls. OrientationTest makes one start per table row, and its TearDown
// takes down the window, the class, the waiting messages, the simulated display and the shell
// state in that order. SetUpTest borrows that teardown for tests without a table, which prepare
// their conditions first and then start the shell themselves.
struct OrientationCase {
    const char* name;
    const char16_t* enableLandscape;
    platform::DWORD rotation;
    int width;
    int height;
    const char16_t* defaultLine;  // for the start's own line "--uimode x"
};

class OrientationTest : public testkit::ShellFixture, public testing::WithParamInterface<OrientationCase> {
protected:
    void TearDown() override {
        // The handle is read from the shell state, so this has to run before ResetShellState. A
        // test that ended without a live window passes the check by.
        if (platform::IsWindow(Parvel::GetShellState().window)) platform::DestroyWindow(Parvel::GetShellState().window);
        // A window class can only be unregistered once its windows are gone, hence after the
        // destruction.
        platform::UnregisterClass(u"Parvel", nullptr);
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&message);
        platform::display_simulation::Reset();
        Parvel::ResetShellState();
        testkit::ShellFixture::TearDown();
    }
};

// In both shapes the height is the other shape's width less twice the top offset of 52: 640 - 104
// = 536 and 480 - 104 = 376.
TEST_P(OrientationTest, LandscapeNeedsTheSettingAndARotatedDisplay) {
    const OrientationCase& row = GetParam();
    // Setting and rotation are both in place before the start, because the size is checked just as
    // InitInstance leaves it.
    application->GetStore()->SetStringValue(Parvel::Services::Lifetime_Permanent, Bstrlib::BString(u"EnableLandscape"),
                                            Bstrlib::BString(row.enableLandscape));
    platform::display_simulation::SetRotation(row.rotation);

    ASSERT_EQ(Parvel::InitInstance(nullptr, platform::SW_SHOWNORMAL), Parvel::WindowSetUp::Shown);
    platform::RECT rect{};
    platform::GetWindowRect(Parvel::GetShellState().window, &rect);
    EXPECT_EQ(rect.right - rect.left, row.width);
    EXPECT_EQ(rect.bottom - rect.top, row.height);
    EXPECT_EQ(rect.top, 52);
    // Upright, the line gains " --home " in front, leading space included; in landscape it comes
    // back as it was passed.
    EXPECT_EQ(std::u16string(Bstrlib::View(Parvel::DefaultCommandLine(Bstrlib::BString(u"--uimode x")))),
              row.defaultLine);
    // A start that switches to a page never goes home first.
    EXPECT_EQ(std::u16string(Bstrlib::View(Parvel::DefaultCommandLine(Bstrlib::BString(u"--switchtopage a")))),
              u"--switchtopage a");
}

// The first four rows cover each combination of setting and rotation, and the fifth shows that the
// opposite quarter turn counts too. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Orientations, OrientationTest,
    testing::Values(OrientationCase{"Portrait", u"false", platform::DMDO_0, 480, 536, u" --home --uimode x"},
                    OrientationCase{"RotatedWithoutTheSetting", u"false", platform::DMDO_90, 480, 536, u" --home --uimode x"},
                    OrientationCase{"SettingWithoutRotation", u"true", platform::DMDO_0, 480, 536, u" --home --uimode x"},
                    OrientationCase{"Landscape", u"true", platform::DMDO_90, 640, 376, u"--uimode x"},
                    OrientationCase{"LandscapeTheOtherWay", u"true", platform::DMDO_270, 640, 376, u"--uimode x"}),
    [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

// These tests use TEST_F and have no row, so GetParam must not be called in them.
class SetUpTest : public OrientationTest {};

int FailingHashPaths(const char16_t*) { return 0; }

TEST_F(SetUpTest, FailingHashedPathsEndTheStartWithoutAWindowAndWithAFailure) {
    // The single-instance marker lives in a runtime folder of this test's own.
    const std::filesystem::path runtime = root() / "run";
    ::setenv("PARVEL_RUNTIME_DIR", runtime.c_str(), 1);
    platform::RegistrySetDWORD(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"HashPaths", 1);
    // The failing function has to be installed before WinMain runs, as the start is expected to
    // stop there.
    Parvel::SetHashPathsStartup(&FailingHashPaths);
    testkit::DebugOutputCapture output;
    const int exitCode = Parvel::WinMain(nullptr, nullptr, u"", platform::SW_SHOWNORMAL);
    // Put back straight after the call, so that nothing later in the process meets the failing
    // function.
    Parvel::SetHashPathsStartup(&ondrelInitializeHashPaths);
    EXPECT_EQ(exitCode, Parvel::kWindowSetUpFailureExitCode);
    EXPECT_EQ(platform::FindWindow(u"Parvel", nullptr), nullptr);
    EXPECT_NE(output.text().find(u"parvelmain - The shell window could not be set up.\n"), std::u16string::npos);
    ::unsetenv("PARVEL_RUNTIME_DIR");
}

TEST_F(SetUpTest, AnExistingShellWindowIsBroughtForwardAndTheStartEndsWithoutFailure) {
    platform::WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &platform::DefWindowProc;
    windowClass.lpszClassName = u"Parvel";
    platform::RegisterClass(&windowClass);
    const platform::HWND existing =
        platform::CreateWindow(u"Parvel", u"Start", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Parvel::InitInstance(nullptr, platform::SW_SHOWNORMAL), Parvel::WindowSetUp::FoundExisting);
    EXPECT_EQ(platform::GetForegroundWindow(), existing);
    // The test made this window itself and destroys it here, before TearDown unregisters its
    // class.
    platform::DestroyWindow(existing);
}

TEST_F(SetUpTest, TheWindowIsRegisteredForTheHomeKeyAndTheNavigationDriver) {
    // Clears the record first, so that the calls compared below, in number and order, come from
    // this start alone.
    platform::navigation_simulation::Reset();
    ASSERT_EQ(Parvel::InitInstance(nullptr, platform::SW_SHOWNORMAL), Parvel::WindowSetUp::Shown);
    platform::DWORD homeMessage = 0;
    platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, u"ControlPanel\\Keybd\\ChangeHomeByPostMessage", u"Parvel",
                               &homeMessage);
    EXPECT_EQ(homeMessage, 102037u);
    EXPECT_EQ(platform::navigation_simulation::Calls(),
              (std::vector<std::u16string>{u"open 1", u"get mode", u"set mode 0x20"}));
}

}  // namespace
}  // namespace shellwindow
