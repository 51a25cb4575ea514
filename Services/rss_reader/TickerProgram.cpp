#include "TickerProgram.h"

#include "platform/Launch.h"

namespace Orvo::Services::RSSReader {
namespace {

// A new console for the program, as the ticker programs expect.
constexpr platform::DWORD kCreateNewConsole = 0x10;

}  // namespace

void StartTickerProgram(const Bstrlib::BString& application, const char16_t* commandLine) {
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(application.data(), commandLine, nullptr, nullptr, 0, kCreateNewConsole, nullptr, nullptr,
                            nullptr, &info);
}

}  // namespace Orvo::Services::RSSReader
