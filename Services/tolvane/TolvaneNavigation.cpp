/*
 * Maps a location number to a program and its command line and starts it, with no result reported
 * to the caller.
 */
#include "TolvaneNavigation.h"

#include "platform/Launch.h"
#include "platform/Settings.h"

#include <string>

namespace Parvel::Operators::Tolvane {
namespace {

void Start(const std::u16string& program, const char16_t* commandLine) {
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(program.c_str(), commandLine, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &info);
}

}  // namespace

void NavigateTo(std::int64_t location) {
    // The switch works on all 64 bits, so a large number is not cut down to a valid location:
    // 4294967296 reaches default instead of becoming 0, CallPlan.
    switch (location) {
        case TolvaneLocation::CallPlan:
            Start(platform::settings::OperatorProgramNames().callPlan, u"");
            break;
        case TolvaneLocation::DeviceStatus:
            Start(platform::settings::OperatorProgramNames().deviceStatus, u"MYPHONE");
            break;
        case TolvaneLocation::MyDocuments:
            Start(u"fexplore.exe", u"\\My Documents");
            break;
        default:
            break;
    }
}

}  // namespace Parvel::Operators::Tolvane
