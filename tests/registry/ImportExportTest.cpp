/*
 * Puts registry text in through ImportRegistryText and takes it out through ExportRegistryKey,
 * then checks the stored result. SimulateRegistryWrite plants the starting keys, and StoredHive
 * gives a hive back as text, so most checks compare a whole hive and would also catch a stray key.
 * Each test gets its own fixture object and so starts from a registry of its own.
 */
#include "HiveTextSupport.h"
#include "RegistryTestSupport.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace platform;
using namespace registrytest;

namespace {

class ImportExport : public ::testing::Test {
protected:
    testkit::TempRegistry registry_;
};

// The user data carries the address of the test's counter, which must therefore outlive the watch.
// The counter is atomic, so the count holds whichever thread makes the call.
void CountChange(HREGNOTIFY, DWORD_PTR userData, const BYTE*, UINT) { ++*reinterpret_cast<std::atomic<int>*>(userData); }

TEST_F(ImportExport, AnImportChangesBothHivesAsAnotherProgramWould) {
    SimulateRegistryWrite(HKEY_CURRENT_USER, u"Old\\Deep", u"x", DWORD{1});
    // This value and the key Old\Deep exist only so that the import has something to delete.
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Settings", u"gone", DWORD{1});
    std::atomic<int> changes{0};
    HREGNOTIFY watch = nullptr;
    ASSERT_EQ(RegistryNotifyCallback(HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandLine", &CountChange,
                                     reinterpret_cast<DWORD_PTR>(&changes), &watch),
              S_OK);

    std::vector<std::string> skipped;
    const std::string text = "Windows Registry Editor Version 5.00\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvo]\n\"ParvelTestCommandLine\"=\"--home\"\n"
                             "\"bad\"=dword:xyz\n"
                             "[-HKEY_CURRENT_USER\\Old]\n"
                             "[HKEY_LOCAL_MACHINE\\Settings]\n\"gone\"=-\n\"kept\"=dword:2\n"
                             "[HKEY_CLASSES_ROOT\\X]\n";
    ASSERT_TRUE(ImportRegistryText(Encoded(text, Encoding::Utf16WithMark), &skipped));
    // The count may be read only after this wait, as a notification need not have arrived when the
    // import returns.
    WaitForRegistryNotifications();

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(skipped, (std::vector<std::string>{"line 4: bad dword", "line 9: a root key this registry does not have"}));
    // Old went together with Deep below it. Software holds no values but still has a section of
    // its own.
    EXPECT_EQ(StoredHive(HKEY_CURRENT_USER),
              "\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Orvo]\n"
              "\"ParvelTestCommandLine\"=\"--home\"\n");
    EXPECT_EQ(StoredHive(HKEY_LOCAL_MACHINE), "\n[HKEY_LOCAL_MACHINE\\Settings]\n\"kept\"=dword:00000002\n");
    RegistryCloseNotification(watch);
}

TEST_F(ImportExport, BytesThatAreNoTextChangeNothing) {
    std::vector<std::string> skipped;
    // The byte FF occurs in no valid UTF-8 text. The section line before it is well formed, yet
    // key A must not appear: the text is refused as a whole, with no skipped lines listed.
    EXPECT_FALSE(ImportRegistryText("[HKEY_CURRENT_USER\\A]\n\"v\"=\"\xFF\"\n", &skipped));
    EXPECT_TRUE(SubKeyNames(HKEY_CURRENT_USER).empty());
    EXPECT_TRUE(skipped.empty());
}

TEST_F(ImportExport, AnExportedKeyImportsBackEqual) {
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"", u"home");
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel\\Pages", u"Count", DWORD{3});
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Other", u"x", DWORD{1});

    std::string text;
    // The path is matched without case, while the exported text carries the stored spelling. The
    // sibling Software\Other stays out.
    ASSERT_EQ(ExportRegistryKey(HKEY_LOCAL_MACHINE, u"software\\ORVO", text), ERROR_SUCCESS);
    EXPECT_EQ(text,
              "Windows Registry Editor Version 5.00\n; Parvel registry hive\n"
              "\n[HKEY_LOCAL_MACHINE\\Software\\Orvo]\n"
              "\n[HKEY_LOCAL_MACHINE\\Software\\Orvo\\Parvel]\n@=\"home\"\n"
              "\n[HKEY_LOCAL_MACHINE\\Software\\Orvo\\Parvel\\Pages]\n\"Count\"=dword:00000003\n");

    const std::string whole = StoredHive(HKEY_LOCAL_MACHINE);
    ResetRegistry();
    // Other was not part of the export, so it is written again by hand; only then can the import
    // bring back the whole hive.
    SimulateRegistryWrite(HKEY_LOCAL_MACHINE, u"Software\\Other", u"x", DWORD{1});
    ASSERT_TRUE(ImportRegistryText(text, nullptr));
    EXPECT_EQ(StoredHive(HKEY_LOCAL_MACHINE), whole);

    EXPECT_EQ(ExportRegistryKey(HKEY_LOCAL_MACHINE, u"Software\\Missing", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ExportRegistryKey(HKEY_LOCAL_MACHINE, u"a\\\\b", text), ERROR_BADKEY);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software", &key), ERROR_SUCCESS);
    // Only the handle differs from a valid request: Orvo does exist below Software, but an opened
    // key is not accepted in place of a root.
    EXPECT_EQ(ExportRegistryKey(key, u"Orvo", text), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

}  // namespace
