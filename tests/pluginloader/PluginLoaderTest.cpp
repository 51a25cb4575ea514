// The plugin loader: device libraries load only as plugins of the one configured folder, by the plugin table's
// bare names; entry points by C name or through a library's ordinal table; built-in modules; failure
// injection; nothing unloaded.

#include "kit/PluginFolder.h"

#include "platform/Errors.h"
#include "platform/LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

// These tests drive LoadLibrary, GetProcAddress and FreeLibrary against real plugin libraries that
// PluginFolder copies in from the built ones, or against functions registered in the test itself.
// A test installs a library under the file name the loader looks for, loads it by its device name,
// and resolves entry points through the handle it gets. Where a failure's cause matters, the last
// error is set to 0 first, so a code left by an earlier call cannot pass for the expected one.
constexpr char kBuilt[] = PARVEL_TEST_PLUGINS;

TEST(PluginLoader, LoadsOnlyTheTablesBareNamesFromThePluginFolder) {
    testkit::PluginFolder folder;
    folder.Install(kBuilt, "tolvane_downloads.so", "tolvane_downloads.so");
    // Names that would reach another folder, or that the table does not map, load nothing even though the
    // plugin is present.
    const char16_t* const refused[] = {
        u"..\\TolvaneDownloads.DLL",          u"sub\\TolvaneDownloads.DLL",
        u"\\Windows\\TolvaneDownloads.DLL",   u"\\Storage Card\\TolvaneDownloads.DLL",
        u"../tolvane_downloads.so",           u"tolvane_downloads.so",
        u"Unknown.dll",                       u"",
        u"TolvaneDownloads.DLL ",
    };
    for (const char16_t* name : refused) {
        // Cleared on each pass, since the previous name leaves the same code behind.
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name), nullptr) << std::string(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    // The same folder now serves the mapped name, which shows that the refusals above came from
    // the names and not from a missing plugin.
    HMODULE module = LoadLibrary(u"TolvaneDownloads.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadLibrary(u"tolvanedownloads.dll"), module) << "names compare without case; one handle";
}

TEST(PluginLoader, FindsNothingWithoutAPluginFolder) {
    testkit::PluginFolder folder;
    // The plugin is installed before the variable goes, so the null below cannot be blamed on an
    // absent file.
    folder.Install(kBuilt, "tolvane_photo.so", "tolvane_photo.so");
    ::unsetenv("PARVEL_PLUGIN_DIR");
    EXPECT_EQ(LoadLibrary(u"nbTolvanePhotoAPI.DLL"), nullptr);
}

TEST(PluginLoader, ALibraryAddedLaterLoadsAtTheNextCall) {
    testkit::PluginFolder folder;
    // This miss must not be remembered: the same name has to succeed once the file is there.
    EXPECT_EQ(LoadLibrary(u"mProRssInterface.dll"), nullptr);
    folder.Install(kBuilt, "morvek_ticker.so", "morvek_ticker.so");
    HMODULE module = LoadLibrary(u"mProRssInterface.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "GetNextEntry"), nullptr);
}

TEST(PluginLoader, AMissingExportIsNullAndTheOthersWork) {
    testkit::PluginFolder folder;
    // The variant takes the usual file name, so the loader finds it under the usual device name.
    folder.Install(kBuilt, "tolvane_downloads_without_launch_about.so", "tolvane_downloads.so");
    HMODULE module = LoadLibrary(u"TolvaneDownloads.DLL");
    ASSERT_NE(module, nullptr);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "TolvaneDownloads_launchAbout"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_NE(GetProcAddress(module, "TolvaneDownloads_launchSettings"), nullptr);
    SetLastError(0);
    // The name is one the library does export, so only the null module can be the cause, and the
    // code differs from that of a missing export.
    EXPECT_EQ(GetProcAddress(nullptr, "TolvaneDownloads_launchSettings"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(PluginLoader, OrdinalsGoThroughTheLibrarysTable) {
    testkit::PluginFolder folder;
    folder.Install(kBuilt, "drosk_ticker.so", "drosk_ticker.so");
    folder.Install(kBuilt, "morvek_ticker.so", "morvek_ticker.so");
    HMODULE drosk = LoadLibrary(u"viredazivizu.dll");
    ASSERT_NE(drosk, nullptr);
    // WORD{1} selects the lookup by ordinal. Two nulls would also compare equal, so ordinal 1 is
    // checked against null separately below.
    EXPECT_EQ(GetProcAddress(drosk, WORD{1}), GetProcAddress(drosk, "DroskTicker_GetEntry"));
    EXPECT_EQ(GetProcAddress(drosk, WORD{2}), GetProcAddress(drosk, "DroskTicker_GetScrollSpeed"));
    EXPECT_EQ(GetProcAddress(drosk, WORD{4}), GetProcAddress(drosk, "DroskTicker_Launch"));
    EXPECT_NE(GetProcAddress(drosk, WORD{1}), nullptr);
    SetLastError(0);
    // Ordinal 3 is a gap between 2 and 4 and must fail rather than fall to a neighbour.
    EXPECT_EQ(GetProcAddress(drosk, WORD{3}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    HMODULE morvek = LoadLibrary(u"mProRssInterface.dll");
    ASSERT_NE(morvek, nullptr);
    EXPECT_EQ(GetProcAddress(morvek, WORD{1}), nullptr) << "a library without an ordinal table";
}

// Two different results tell which registration a call reached.
int Answer42() { return 42; }
int Answer7() { return 7; }

TEST(PluginLoader, ABuiltInModuleLoadsByNameWithoutAnyFolder) {
    // The first list maps names to addresses, the second ordinals to names, so 5 leads to
    // "RIL_Answer", then to Answer42, and the call gives 42.
    library_simulation::RegisterBuiltInModule(
        u"ril.dll", {{{"RIL_Answer", reinterpret_cast<FARPROC>(&Answer42)}}, {{5, "RIL_Answer"}}});
    HMODULE module = LoadLibrary(u"RIL.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(GetProcAddress(module, "RIL_Answer"))(), 42);
    EXPECT_EQ(reinterpret_cast<int (*)()>(GetProcAddress(module, WORD{5}))(), 42);
    EXPECT_EQ(GetProcAddress(module, "RIL_Other"), nullptr);
    // Registering the name again keeps the handle but replaces the exports: the same module now
    // answers 7 where it answered 42.
    library_simulation::RegisterBuiltInModule(u"ril.dll", {{{"RIL_Answer", reinterpret_cast<FARPROC>(&Answer7)}}, {}});
    EXPECT_EQ(LoadLibrary(u"ril.dll"), module);
    EXPECT_EQ(reinterpret_cast<int (*)()>(GetProcAddress(module, "RIL_Answer"))(), 7);
}

TEST(PluginLoader, NothingIsUnloadedAndInjectedFailuresComeFirst) {
    testkit::PluginFolder folder;
    folder.Install(kBuilt, "tolvane_photo.so", "tolvane_photo.so");
    // The injected failure is spent by one load: the first attempt reports ERROR_ACCESS_DENIED,
    // the second succeeds with nothing changed in between. Its name matches without regard to
    // case.
    library_simulation::FailLoads(u"nbtolvanephotoapi.dll", ERROR_ACCESS_DENIED);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(u"nbTolvanePhotoAPI.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HMODULE module = LoadLibrary(u"nbTolvanePhotoAPI.DLL");
    ASSERT_NE(module, nullptr);
    // Resolved before FreeLibrary on purpose: calling the old pointer afterwards works only while
    // the library stays mapped. The journal is empty because reading it records nothing.
    const auto journal = reinterpret_cast<const char* (*)()>(GetProcAddress(module, "TestPlugin_Journal"));
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_STREQ(journal(), "") << "still callable after FreeLibrary";
    EXPECT_EQ(LoadLibrary(u"nbTolvanePhotoAPI.DLL"), module);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
