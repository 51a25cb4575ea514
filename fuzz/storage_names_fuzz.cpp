// Fuzzes the storage-card list with the registry value as the notification brings it: whatever the bytes, the
// list is "device" and at most five names, each shorter than 31 units and free of ';'.

#include "platform/DebugOutput.h"
#include "songs/SongTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Parvel::Services::Media;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::SetDebugOutputSink([](std::u16string_view) {}), true);
    (void)quiet;
    StorageNameList list;
    SongTables::CallBack_ModifyStorageNames(nullptr, reinterpret_cast<platform::DWORD_PTR>(&list), data,
                                            static_cast<platform::UINT>(size));
    const std::vector<std::u16string> names = list.names();
    if (names.empty() || names.size() > StorageNameList::kMaxEntries || names[0] != u"device") std::abort();
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (names[i].size() >= 31 || names[i].find(u';') != std::u16string::npos) std::abort();
    }
    return 0;
}
