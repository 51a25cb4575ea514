// The Brenn mail add-on: its registry checks and the programs it starts.

#include "TCustMail.h"

#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Launch.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <optional>

namespace brenntest {
namespace {

using namespace platform;
using Parvel::Operators::Brenn::TCustMail;

// ASSERT_EQ returns from this helper, not from the test that called it, so a key that can't be
// created is reported while the caller goes on. RegCreateKeyEx opens the key when it already
// exists, which lets a value be added to a key made earlier.
void WriteDword(HKEY root, const char16_t* path, const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, path, &key, nullptr), ERROR_SUCCESS);
    RegSetValueEx(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void WriteString(HKEY root, const char16_t* path, const char16_t* name, const std::u16string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, path, &key, nullptr), ERROR_SUCCESS);
    // The registry takes the size in bytes and expects the terminator to be counted, hence one
    // extra character and two bytes for each char16_t. An empty text is therefore written as 2
    // bytes, not 0.
    RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
}

constexpr const char16_t* kFerrel = u"Software\\Brenn\\Ferrel Mail Settings";
constexpr const char16_t* kBlackBerry = u"Software\\Research In Motion\\BlackBerry";

// The presence of the settings key alone makes IsGetFerrel true; IsConfigFerrel also needs the
// value "registered", and 0 counts the same as no value.
TEST(TCustMail, FerrelChecks) {
    struct Case {
        bool key;
        std::optional<DWORD> registered;
        bool get, config;
    };
    const Case cases[] = {
        {false, std::nullopt, false, false},
        {true, std::nullopt, true, false},
        {true, 0, true, false},
        {true, 1, true, true},
    };
    for (const Case& c : cases) {
        // A fresh registry for each row keeps a key written by one row from being seen by the
        // next. The mail object is built after the writes, so the row holds whether the object
        // reads the registry when built or when asked.
        testkit::TempRegistry registry;
        if (c.key) {
            HKEY key = nullptr;
            RegCreateKeyEx(HKEY_CURRENT_USER, kFerrel, &key, nullptr);
            RegCloseKey(key);
        }
        if (c.registered) WriteDword(HKEY_CURRENT_USER, kFerrel, u"registered", *c.registered);
        const TCustMail mail;
        EXPECT_EQ(mail.IsGetFerrel(), c.get) << c.key;
        // 99 appears only in the failure message and marks a row without a value, to tell it from
        // a stored 0.
        EXPECT_EQ(mail.IsConfigFerrel(), c.config) << c.key << " " << c.registered.value_or(99);
    }
}

TEST(TCustMail, BlackBerryChecks) {
    struct Case {
        std::optional<std::u16string> installDir;
        bool get;
    };
    // An InstallDir that exists but is empty counts as not installed, the same as one that is
    // missing.
    const Case cases[] = {{std::nullopt, false}, {u"", false}, {u"\\Program Files\\BlackBerry", true}};
    for (const Case& c : cases) {
        testkit::TempRegistry registry;
        if (c.installDir) WriteString(HKEY_LOCAL_MACHINE, kBlackBerry, u"InstallDir", *c.installDir);
        const TCustMail mail;
        EXPECT_EQ(mail.IsGetBbc(), c.get);
        EXPECT_FALSE(mail.IsConfigBbc()) << "setup is never detected, installed or not";
    }
}

// The four starts are recorded in call order, so the indexes below follow the calls above. The
// list is cleared first because launches from earlier tests would shift them.
TEST(TCustMail, StartsThePrograms) {
    launch_simulation::ClearLaunches();
    const TCustMail mail(u"https://edition.example/bbc");
    EXPECT_TRUE(mail.GoGetFerrel());
    EXPECT_TRUE(mail.GoConfigFerrel());
    EXPECT_TRUE(mail.GoGetBbc());
    EXPECT_TRUE(mail.GoConfigBbc());
    const auto launches = launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 4u);
    EXPECT_EQ(launches[0].image, u"OperaL.exe");
    // The page's path contains spaces, so it is passed in quotes to stay one argument. The
    // settings programs are started by their full path with no arguments.
    EXPECT_EQ(launches[0].commandLine, u"\"\\Program Files\\Brenn\\Ferrel Mail\\installer01.html\"");
    EXPECT_EQ(launches[1].image, u"\\Program Files\\Brenn\\Ferrel Mail Settings\\sevenSettingsApp.exe");
    EXPECT_EQ(launches[1].commandLine, u"");
    EXPECT_EQ(launches[2].image, u"OperaL.exe");
    EXPECT_EQ(launches[2].commandLine, u"https://edition.example/bbc") << "the page is the edition's setting";
    EXPECT_EQ(launches[3].image, u"\\Program Files\\BlackBerry\\BBSettings.exe");
    EXPECT_EQ(launches[0].flags, 0u);
}

TEST(TCustMail, FailedStartsReportAndAnswerFalse) {
    for (const char16_t* image : {u"OperaL.exe", u"sevenSettingsApp.exe", u"BBSettings.exe"}) {
        // The handlers are registered by bare file name, and they also catch the programs that are
        // started with a full path. Returning false makes the start fail.
        launch_simulation::MapInProcessProgram(image, [](std::u16string_view) { return false; });
    }
    testkit::DebugOutputCapture output;
    const TCustMail mail;
    EXPECT_FALSE(mail.GoGetFerrel());
    EXPECT_FALSE(mail.GoConfigFerrel());
    EXPECT_FALSE(mail.GoGetBbc()) << "the result of the start is returned, not a constant true";
    EXPECT_FALSE(mail.GoConfigBbc());
    // The three messages follow one another without a separator. GoGetBbc fails as well but writes
    // nothing, so its name is absent from the expected text.
    EXPECT_EQ(output.text(), u"GoGetFerrel Create Process Error Code : 2GoConfigFerrel Create Process Error Code : 2"
                             u"GoConfigBbc Create Process Error Code : 2");
    // The handlers outlive the test object, so they are removed here or later starts in the same
    // process would fail too. The checks above are EXPECTs, which do not return early, so this
    // loop is reached even when one fails.
    for (const char16_t* image : {u"OperaL.exe", u"sevenSettingsApp.exe", u"BBSettings.exe"}) {
        launch_simulation::UnmapInProcessProgram(image);
    }
}

}  // namespace
}  // namespace brenntest
