// Fuzzes the tray-icon mirror's reading of the records that the shell proxy, another program, writes into
// shared memory: any 624 bytes (shorter inputs are padded with 0xFF, longer ones cut) are published under the
// shared lock and read. Besides staying free of faults: usable records fill the entries from the front, so
// an entry without an image is never followed by one with an image unless drawing failed, and indexes
// outside 0 to 3 give nothing. One icon exists, so records that name it draw a real image.

#include "CShellNotifyIcon.h"

#include "platform/CriticalSection.h"
#include "platform/DebugOutput.h"
#include "platform/FileMapping.h"
#include "platform/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Parvel::Services::ShellNotifyIcon::CShellNotifyIcon;

// The UI thread's dispatcher, registered before the mirror takes its client id from it; the mirror's debug
// lines go nowhere.
struct MainDispatcher {
    MainDispatcher() {
        platform::SetDebugOutputSink([](std::u16string_view) {});
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    }
    CThreadDispatcher dispatcher;
};

struct Mirror {
    Mirror() {
        icon = platform::icon_simulation::CreateIcon(1, 1, {0x00123456}, {false});
        tray.InitializeShareMemory();
        const platform::HANDLE data = platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr,
                                                                  platform::PAGE_READWRITE, 0, 624,
                                                                  u"DataMapping_Parvel");
        const platform::HANDLE lock = platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr,
                                                                  platform::PAGE_READWRITE, 0, 20, u"CSMapping_Parvel");
        records = static_cast<std::uint8_t*>(platform::MapViewOfFile(data, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0));
        section = static_cast<platform::CRITICAL_SECTION*>(
            platform::MapViewOfFile(lock, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (records == nullptr || section == nullptr) std::abort();
    }

    MainDispatcher main;
    platform::HICON icon = nullptr;
    CShellNotifyIcon tray;
    std::uint8_t* records = nullptr;
    platform::CRITICAL_SECTION* section = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Mirror mirror;
    std::vector<std::uint8_t> bytes(CShellNotifyIcon::kDataSize, 0xFF);
    if (size > 0) std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    platform::EnterCriticalSection(mirror.section);
    std::memcpy(mirror.records, bytes.data(), bytes.size());
    platform::LeaveCriticalSection(mirror.section);

    mirror.tray.GetAPIHookInfo();
    if (mirror.tray.GetIconImage(4) != nullptr || mirror.tray.GetIconImage(-1) != nullptr) std::abort();
    bool gap = false;
    for (int index = 0; index < 4; ++index) {
        const auto image = mirror.tray.GetIconImage(index);
        if (image != nullptr && gap) std::abort();
        if (image == nullptr) gap = true;
        if (image != nullptr && (image->GetWidth() != 32 || image->GetHeight() != 32)) std::abort();
        mirror.tray.SendEvent(index);
    }
    return 0;
}
