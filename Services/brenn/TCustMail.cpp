/*
 * Answers two kinds of question for the edition's mail add-on: registry reads tell whether a
 * product is present or registered, and process launches open its installer page or settings
 * program. The launches all go through Start, which reports success as soon as the process exists
 * and does not wait for it. Nothing passes between the checks and the launches, so a caller
 * decides whether to check first.
 */
#include "TCustMail.h"

#include "Registry/RegistryKey.h"

#include "platform/DebugOutput.h"
#include "platform/LastError.h"
#include "platform/Launch.h"
#include "platform/Text.h"

namespace Parvel::Operators::Brenn {

namespace {

using Bstrlib::BString;

constexpr const char16_t* kFerrelSettingsKey = u"Software\\Brenn\\Ferrel Mail Settings";
constexpr const char16_t* kBlackBerryKey = u"Software\\Research In Motion\\BlackBerry";
// A bare file name, so the system has to find it; the settings programs are given by path.
constexpr const char16_t* kBrowserLauncher = u"OperaL.exe";

// Starts the program with the command line; on failure writes the line with the system's error code.
bool Start(const char16_t* program, const std::u16string& commandLine, const char16_t* failureLine) {
    platform::PROCESS_INFORMATION info{};
    if (platform::CreateProcess(program, commandLine.c_str(), nullptr, nullptr, false, 0, nullptr, nullptr,
                                nullptr, &info)) {
        return true;
    }
    // The error code is read as an argument, before Format or the output call could replace it. A
    // null line means a silent failure.
    if (failureLine != nullptr) platform::OutputDebugString(platform::Format(failureLine, platform::GetLastError()));
    return false;
}

}  // namespace

TCustMail::TCustMail(std::u16string bbcPageAddress) : bbcPageAddress_(std::move(bbcPageAddress)) {}

bool TCustMail::IsGetFerrel() const {
    RegistryKey key(platform::HKEY_CURRENT_USER, BString(kFerrelSettingsKey));
    return key.Open(true);
}

bool TCustMail::IsConfigFerrel() const {
    RegistryKey key(platform::HKEY_CURRENT_USER, BString(kFerrelSettingsKey));
    platform::DWORD registered = 0;
    // A missing value and a stored 0 both give false; 1 gives true.
    return key.GetDWORDValue(BString(u"registered"), registered) && registered != 0;
}

bool TCustMail::GoGetFerrel() const {
    // The quotes belong to the argument: without them the spaces in the path would split it.
    return Start(kBrowserLauncher, u"\"\\Program Files\\Brenn\\Ferrel Mail\\installer01.html\"",
                 u"GoGetFerrel Create Process Error Code : %d");
}

bool TCustMail::GoConfigFerrel() const {
    return Start(u"\\Program Files\\Brenn\\Ferrel Mail Settings\\sevenSettingsApp.exe", u"",
                 u"GoConfigFerrel Create Process Error Code : %d");
}

bool TCustMail::IsGetBbc() const {
    RegistryKey key(platform::HKEY_LOCAL_MACHINE, BString(kBlackBerryKey));
    BString installDir;
    // An "InstallDir" that exists but is empty counts as not installed.
    return key.GetStringValue(BString(u"InstallDir"), installDir) && installDir.length() > 0;
}

// Passes no failure line, so only the false result tells of a failed start.
bool TCustMail::GoGetBbc() const { return Start(kBrowserLauncher, bbcPageAddress_, nullptr); }

bool TCustMail::GoConfigBbc() const {
    return Start(u"\\Program Files\\BlackBerry\\BBSettings.exe", u"", u"GoConfigBbc Create Process Error Code : %d");
}

}  // namespace Parvel::Operators::Brenn
