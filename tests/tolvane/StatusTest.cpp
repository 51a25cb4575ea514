// The edition's status values, navigation and photo upload status: the registry table's conversions, what is
// read-only, which programs start, and the photo library's answer.

#include "TolvaneNavigation.h"
#include "TolvanePhotos.h"
#include "TolvaneStatus.h"

#include "kit/FreshProcess.h"
#include "kit/PluginFolder.h"
#include "kit/TempRegistry.h"
#include "kit/TraceCapture.h"
#include "kit/UiThread.h"

#include "platform/Launch.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Parvel::Operators::Tolvane;
using platform::launch_simulation::Launch;

// Covers three separate parts of the edition. Status tests write registry values behind a
// TolvaneStatus and read them through its members, or set a member and look at what was stored.
// Navigation tests call NavigateTo and inspect the launches that the simulated platform recorded,
// so no program really starts. The photo story asks for an upload status before and after a test
// plugin is installed, in that order, because the first answer depends on the library being
// absent.
constexpr char16_t kPath[] = u"Software\\Orvo\\Parvel\\Tolvane";

class TolvaneStatusTest : public ::testing::Test {
protected:
    // The values appear while a status reads them: their key is there from the start, since a key missing at
    // the first read is not looked for again.
    TolvaneStatusTest() { registry_.createKey(platform::HKEY_CURRENT_USER, kPath); }

    // Reads the registry directly and not through TolvaneStatus, so a test sees what a set really
    // stored. Any failed read counts as absent.
    static std::optional<platform::DWORD> StoredDword(const char16_t* name) {
        platform::DWORD value = 0;
        if (platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, kPath, name, &value) != platform::S_OK) {
            return std::nullopt;
        }
        return value;
    }

    // Declared before ui_, so it is built first and destroyed last; the constructor body can
    // create the key because both members exist by then.
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
};

TEST_F(TolvaneStatusTest, TheClockKindReadsOnlyItsThreeValues) {
    TolvaneStatus status;
    EXPECT_EQ(status.ClockType.GetValue(), ClockTypes::Analog) << "absent";
    EXPECT_FALSE(status.ClockType.GetExists());
    // One status object reads all the rows, so each write must show at the next GetValue. The
    // value 7 is outside the known kinds and falls back to Analog, the same answer as for an
    // absent value.
    const struct {
        platform::DWORD stored;
        ClockTypes::Value read;
    } cases[] = {{0, ClockTypes::Analog}, {1, ClockTypes::Digital}, {2, ClockTypes::None}, {7, ClockTypes::Analog}};
    for (const auto& c : cases) {
        ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kPath, u"ClockType", c.stored),
                  platform::ERROR_SUCCESS);
        EXPECT_EQ(status.ClockType.GetValue(), c.read) << c.stored;
    }
}

TEST_F(TolvaneStatusTest, TheClockKindAndTheTextsStoreNothing) {
    TolvaneStatus status;
    // Must exist before the two sets, as it counts the line that each of them reports.
    TraceCapture trace;
    status.ClockType.SetValue(ClockTypes::Digital);
    status.CallPlanPath.SetValue(Bstrlib::BString(u"\\Windows\\x.exe"));
    EXPECT_EQ(StoredDword(u"ClockType"), std::nullopt);
    EXPECT_FALSE(status.CallPlanPath.GetExists());
    EXPECT_EQ(status.CallPlanPath.GetValue().length(), 0);
    EXPECT_EQ(trace.Lines().size(), 2u) << "the registry value's report of each read-only set";
}

TEST_F(TolvaneStatusTest, PositionsAreTheDwordsBitsBothWays) {
    TolvaneStatus status;
    EXPECT_EQ(status.DigitalYPosition.GetValue(), 0) << "absent";
    // All bits set reads as -1, and setting -1 below stores 0xFFFFFFFF again: the bits are kept
    // and only the sign is seen differently. Unlike the clock kind, positions can be written.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kPath, u"AnalogXPosition", 0xFFFFFFFFu),
              platform::ERROR_SUCCESS);
    EXPECT_EQ(status.AnalogXPosition.GetValue(), -1);
    status.AnalogYPosition.SetValue(-1);
    EXPECT_EQ(StoredDword(u"AnalogYPosition"), 0xFFFFFFFFu);
    status.DigitalXPosition.SetValue(120);
    EXPECT_EQ(StoredDword(u"DigitalXPosition"), 120u);
}

TEST_F(TolvaneStatusTest, TheTextsComeFromTheMachinesKey) {
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kPath, u"SearchPath",
                                              std::u16string_view(u"\\Windows\\search.exe")),
              platform::ERROR_SUCCESS);
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kPath, u"SearchArguments",
                                              std::u16string_view(u"-user")),
              platform::ERROR_SUCCESS);
    // Made after the writes, because the fixture creates the key for the current user only, and a
    // key that is missing at the first read is not looked for again.
    TolvaneStatus status;
    EXPECT_EQ(std::u16string(status.SearchPath.GetValue().data()), u"\\Windows\\search.exe");
    EXPECT_EQ(status.SearchArguments.GetValue().length(), 0) << "not the current user's key";
}

TEST(TolvaneNavigation, StartsTheProgramOfEachLocation) {
    const struct {
        std::int64_t location;
        // Expected image and command line, or nullopt where nothing may start: the home tab and
        // the numbers 9 and -1, which name no location.
        std::optional<std::pair<std::u16string, std::u16string>> started;
    } cases[] = {
        {TolvaneLocation::CallPlan, {{u"\\Windows\\CallPlan.exe", u""}}},
        {TolvaneLocation::DeviceStatus, {{u"\\Windows\\DeviceStatus.exe", u"MYPHONE"}}},
        {TolvaneLocation::HomeTab, std::nullopt},
        {TolvaneLocation::MyDocuments, {{u"fexplore.exe", u"\\My Documents"}}},
        {9, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        // Launches add up across calls, so each row starts from an empty record.
        platform::launch_simulation::ClearLaunches();
        NavigateTo(c.location);
        const auto launches = platform::launch_simulation::Launches();
        if (!c.started) {
            EXPECT_TRUE(launches.empty()) << c.location;
            // Nothing was started, so there is no first launch to look at below.
            continue;
        }
        ASSERT_EQ(launches.size(), 1u) << c.location;
        EXPECT_EQ(launches[0].call, u"CreateProcess");
        EXPECT_EQ(launches[0].image, c.started->first);
        EXPECT_EQ(launches[0].commandLine, c.started->second);
        EXPECT_EQ(launches[0].flags, 0u);
    }
}

TEST(TolvaneNavigation, TheOperatorProgramsAreEditionSettings) {
    ::setenv("PARVEL_PROGRAM_CALL_PLAN", "\\Operator\\plan.exe", 1);
    platform::launch_simulation::ClearLaunches();
    NavigateTo(TolvaneLocation::CallPlan);
    ::unsetenv("PARVEL_PROGRAM_CALL_PLAN");
    // The variable is already unset at this point, before the assertion that can leave the test
    // early, so the setting cannot leak into other tests.
    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].image, u"\\Operator\\plan.exe");
}

// First without the photo library, then with it.
void PhotoStatusStory() {
    testkit::PluginFolder folder;
    const Bstrlib::BString path(u"\\My Pictures\\a.jpg");
    // The missing library is not remembered: the same function finds it once it is installed
    // below.
    EXPECT_EQ(GetPhotoUploadStatus(path), -1) << "no library";
    folder.Install(PARVEL_TEST_PLUGINS, "tolvane_photo.so", "tolvane_photo.so");
    const auto configure =
        testkit::PluginExport<void (*)(int, int, std::int32_t)>(u"nbTolvanePhotoAPI.DLL", "TestPhoto_Configure");
    ASSERT_NE(configure, nullptr);
    // Results 1 and 5 both count as success, and the status is passed on unchanged, even when
    // negative. In the first row the plugin is told not to write a status, and 0 is expected. In
    // the last row the result is 0, so the answer is -1 although the status was set to 7.
    const struct {
        int result;
        int writeStatus;
        std::int32_t status;
        std::int32_t expected;
    } cases[] = {{1, 0, 0, 0}, {5, 1, 7, 7}, {1, 1, -3, -3}, {0, 1, 7, -1}};
    for (const auto& c : cases) {
        configure(c.result, c.writeStatus, c.status);
        EXPECT_EQ(GetPhotoUploadStatus(path), c.expected) << c.result << " " << c.status;
    }
    // Four entries for four rows: the failing one reached the library too, and the call made
    // before the installation left no trace.
    EXPECT_EQ(testkit::PluginJournal(u"nbTolvanePhotoAPI.DLL"),
              "status \\My Pictures\\a.jpg\nstatus \\My Pictures\\a.jpg\nstatus \\My Pictures\\a.jpg\n"
              "status \\My Pictures\\a.jpg\n");
}

// The photo library's bindings live for the process, so the whole story runs in one test, and in a process of
// its own, since a run before it in this process (a repeated run) would have left its library bound.
TEST(TolvanePhotos, StatusIsTheFirstWordOfTheAnswerOrMinusOne) { testkit::InFreshProcess(PhotoStatusStory); }

}  // namespace
