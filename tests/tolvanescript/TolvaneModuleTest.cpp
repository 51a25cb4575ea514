// "tolvane_svc" as pages use it: the downloads wrapper over our own test plugin (its bindings live for the
// process, so the library's story runs in one test), categories and their collections, the status values,
// navigation and photo status.

#include "TolvaneScriptState.h"

#include "kit/DebugOutputCapture.h"
#include "kit/FreshProcess.h"
#include "kit/PluginFolder.h"

#include "platform/Launch.h"

#include <gtest/gtest.h>

namespace {

using platform::launch_simulation::Launches;

// Each test gets a script state of its own from the base class, with both modules loaded and the
// checks `eq` and `raises` at hand as globals.
class TolvaneModuleTest : public tolvanescript::TolvaneScriptState {
protected:
    TolvaneModuleTest() {
        // `e` is local and ends with this chunk, but `eq` and `raises` are set as globals, because
        // every later Run is a separate chunk that could not see locals of this one. A failure is
        // reported with EXPECT, since ASSERT cannot be used in a constructor.
        EXPECT_EQ(Run("require 'machine_status_svc' require 'tolvane_svc' "
                      "local e = require 'expect' eq, raises = e.eq, e.raises"),
                  "");
    }
};

// The library's bindings live for the process: the story runs in a process of its own.
TEST_F(TolvaneModuleTest, TheDownloadsLibraryFromAbsentToPresent) {
    testkit::InFreshProcess([this] {
        // Has to stand before the first wrapper is made, so that the first chunk runs while the
        // library is still absent.
        testkit::PluginFolder folder;
        // `early` is a global on purpose: the next chunk asks it again once the library is there,
        // and the last one releases it. Without the library each call answers with false, 0 or an
        // empty collection rather than an error.
        ASSERT_EQ(Run(R"(
            early = TolvaneDownloadsWrapper()
            eq(swig_type(early), "Parvel::Operators::Tolvane::TolvaneDownloadsWrapper *", "still a wrapper")
            eq(early:NewContentAvailable(), false)
            eq(early:UpdateNow(), false)
            eq(early:GetCategoryCount(), 0)
            local none = early:GetCategories()
            eq(swig_type(none), "Parvel::SimpleCollection< Parvel::Operators::Tolvane::TolvaneCategory > *")
            eq(none:GetCount(), 0)
        )"),
                  "");
        // Comes between the two chunks so that the same process holds a wrapper made before the
        // library (`early`, still counting 0) and one made after it (`w`, counting 3).
        folder.Install(PARVEL_TEST_PLUGINS, "tolvane_downloads.so", "tolvane_downloads.so");
        // GetNextThumbnail changes the category behind `news`, and reading item 0 again shows the
        // change, so both handles reach one object. The loop then appends 2000 items to the 3
        // listed, giving 2003, and `news` must still read "News" however the collection has grown.
        // The raising calls pass the method and its arguments separately, so the wrapper itself is
        // argument 1 and the wrong value argument 2.
        EXPECT_EQ(Run(R"(
            eq(early:GetCategoryCount(), 0, "made before the library: never constructed")
            local w = TolvaneDownloadsWrapper()
            eq(w:GetCategoryCount(), 3, "loaded at the next call")
            local categories = w:GetCategories()
            eq(categories:GetCount(), 3)
            local news = categories:GetItem(0)
            eq(news:GetCategoryName(), "News")
            eq(news:GetCategoryIcon(), "news.png")
            eq(news:GetCategoryId(), 10)
            eq(news:GetThumbnailIcon(), "")
            eq(news:GetThumbnailTitle(), "")
            eq(news:GetThumbnailCopyright(), "")
            eq(news:GetThubmnailIsNew(), false)
            eq(categories:GetItem(3), nil, "past the end")
            eq(categories:GetItem(-1), nil)
            eq(w:GetNextThumbnail(news), true)
            eq(news:GetThumbnailTitle(), "Today")
            eq(categories:GetItem(0):GetThubmnailIsNew(), true, "the stored category, not a copy")
            eq(w:LaunchCategory(news), true)
            eq(w:SetNextThumbnail(news), true)
            eq(w:LaunchCurrentThumbnail(news), true)
            eq(w:LaunchSettings(), true)
            eq(w:LaunchAbout(), true)
            raises("Invalid argument 2", w.LaunchCategory, w, 10)
            raises("Invalid argument 2", w.GetNextThumbnail, w, nil)
            raises("Invalid argument 1", w.UpdateNow, news)
            for i = 1, 2000 do categories:AddItem(news) end
            eq(news:GetCategoryName(), "News", "a handle taken before appending")
            eq(categories:GetCount(), 2003)
            local own = SimpleCollectionTolvaneCategory()
            own:AddItem(news)
            eq(own:GetCount(), 1)
            eq(own:GetItem(0):GetThumbnailTitle(), "Today")
            local generator = LibraryGeneratorTolvaneCategory(own, nil, "", 0)
            eq(generator:GetData(0):GetCategoryName(), "News")
            eq(swig_type(generator.Collection), "ondrel::ICollection< Parvel::Operators::Tolvane::TolvaneCategory > *")
            eq(generator.Collection:GetItem(0):GetCategoryId(), 10)
            w = nil
            collectgarbage() collectgarbage()
        )"),
                  "");
        // `w` has been dropped and collected by now while `early` is still held, so the entry
        // looked for stems from releasing `w`.
        EXPECT_NE(testkit::PluginJournal(u"TolvaneDownloads.DLL").find("delete 1"), std::string::npos);
        // `early` was made without the library and is released with it present; that must not
        // raise an error either.
        EXPECT_EQ(Run("early = nil collectgarbage() collectgarbage()"), "");
    });
}

// Checks both directions: values stored natively are read by the script, and what the script
// assigns is then read back natively.
TEST_F(TolvaneModuleTest, StatusValuesReadTheEditionsKeys) {
    // All 32 bits set is 4294967295 unsigned and -1 signed; the script has to see -1.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel\\Tolvane",
                                              u"AnalogXPosition", 0xFFFFFFFFu),
              platform::ERROR_SUCCESS);
    // Serves two checks: the script must read 7 as ClockTypes_Analog, and finding 7 again at the
    // end proves that the script's assignment of 1 stored nothing.
    ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel\\Tolvane",
                                              u"ClockType", 7u),
              platform::ERROR_SUCCESS);
    const testkit::DebugOutputCapture output;
    // Assigning to `s.ClockType` would replace the member and raises, while assigning to its
    // `Value` is accepted even where nothing is stored. At the end the status is dropped and
    // collected while `value` is still held, so reading it fails if the value does not keep its
    // owner alive.
    EXPECT_EQ(Run(R"(
        local s = TolvaneStatus()
        eq(s.ClockType.Value, ClockTypes_Analog, "7 reads as analog")
        eq(s.ClockType.Exists, true)
        eq(swig_type(s.ClockType), "Parvel::Services::RegistryValue< unsigned int,Parvel::Operators::Tolvane::ClockTypes::Value > *")
        eq(s.AnalogXPosition.Value, -1)
        s.AnalogXPosition.Value = -1
        eq(s.AnalogXPosition.Value, -1)
        s.DigitalYPosition.Value = 44
        eq(s.DigitalYPosition:GetValue(), 44)
        eq(s.SearchPath.Value, "")
        eq(s.SearchPath.Exists, false)
        raises("This variable is immutable", function() s.ClockType = 1 end)
        s.ClockType.Value = 1
        eq(s.ClockType.Value, ClockTypes_Analog, "the clock value stores nothing")
        local value = s.RecentEventsPath
        s = nil
        collectgarbage() collectgarbage()
        eq(value.Value, "", "a value keeps its status alive")
        eq(type(s), "nil")
    )"),
              "");
    platform::DWORD stored = 0;
    EXPECT_EQ(platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel\\Tolvane",
                                         u"ClockType", &stored),
              platform::S_OK);
    EXPECT_EQ(stored, 7u);
    // `stored` still holds 7 from the read above, so a read that left it untouched would fail the
    // check for 44.
    EXPECT_EQ(platform::RegistryGetDWORD(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel\\Tolvane",
                                         u"DigitalYPosition", &stored),
              platform::S_OK);
    EXPECT_EQ(stored, 44u);
}

TEST_F(TolvaneModuleTest, MachineStatusMembersComeThroughTheBase) {
    // The method is only looked up and not called, so the test depends on no appointment.
    EXPECT_EQ(Run(R"(
        local s = TolvaneStatus()
        eq(swig_type(s.WifiOn), "Parvel::Services::RegistryValue< unsigned int,bool > *")
        eq(type(s.IsCurrentAppointmentExpired), "function")
    )"),
              "");
}

// Four calls are accepted and two refused, yet two launches are recorded: a location that starts
// no program is passed over without an error.
TEST_F(TolvaneModuleTest, NavigationStartsProgramsAndRefusesAScriptStringAsSecondArgument) {
    // The record is not tied to this fixture, so it is emptied first; otherwise index 0 below
    // might be another test's launch.
    platform::launch_simulation::ClearLaunches();
    EXPECT_EQ(Run(R"(
        Tolvane_NavigateTo(TolvaneLocation_HomeTab)
        Tolvane_NavigateTo(9)
        Tolvane_NavigateTo(3.9)
        local message = "No matching function for overloaded 'Tolvane_NavigateTo'"
        raises(message, Tolvane_NavigateTo, TolvaneLocation_CallPlan, "x")
        raises(message, Tolvane_NavigateTo)
        Tolvane_NavigateTo(TolvaneLocation_DeviceStatus)
    )"),
              "");
    const auto launches = Launches();
    // An ASSERT, because the lines below index the first two entries.
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].image, u"fexplore.exe");
    EXPECT_EQ(launches[0].commandLine, u"\\My Documents");
    EXPECT_EQ(launches[1].commandLine, u"MYPHONE");
}

// The photo library's bindings live for the process: without it first, then with it, in a process of its own.
TEST_F(TolvaneModuleTest, PhotoStatus) {
    testkit::InFreshProcess([this] {
        testkit::PluginFolder folder;
        // The backslashes are halved twice, by C++ and then by Lua, so four here make one in the
        // path. The raw string further down skips the first step and needs only two.
        EXPECT_EQ(Run("eq(TolvanePhotos_GetStatus('\\\\My Pictures\\\\a.jpg'), -1)"), "");
        folder.Install(PARVEL_TEST_PLUGINS, "tolvane_photo.so", "tolvane_photo.so");
        EXPECT_EQ(Run(R"(
            eq(TolvanePhotos_GetStatus("\\My Pictures\\a.jpg"), 0, "nonzero answer, buffer untouched")
            eq(TolvanePhotos_GetStatus(12), 0)
            eq(TolvanePhotos_GetStatus({}), 0)
        )"),
                  "");
        // Three entries for the three calls made after the install: the number arrives as the text
        // "12" and the table as an empty text. The earlier call that gave -1 left no entry.
        EXPECT_EQ(testkit::PluginJournal(u"nbTolvanePhotoAPI.DLL"),
                  "status \\My Pictures\\a.jpg\nstatus 12\nstatus \n");
    });
}

}  // namespace
