#pragma once
// The outside ticker library "mProRssInterface.dll" with its background program: the program starts hidden at
// the first Init, the library is polled on a timer (every 3 s, or the "Timer" setting), each entry decoded into
// the reader's RSSInfo with the description's markup removed. UI thread only.

#include "EntryRecords.h"
#include "PollTimer.h"
#include "RSSInfo.h"

#include "platform/Library.h"
#include "tarnwell/event.h"

namespace Orvo::Services::RSSReader {

class RSSReader_API_Morvek {
public:
    RSSReader_API_Morvek();
    ~RSSReader_API_Morvek();
    RSSReader_API_Morvek(const RSSReader_API_Morvek&) = delete;
    RSSReader_API_Morvek& operator=(const RSSReader_API_Morvek&) = delete;

    // Starts the ticker program (at every call) and binds the library's two entries (once); false while one is
    // missing.
    bool Init(RSSInfo& target);
    void Start();
    void Stop();
    // Opens the last entry's details in the library (entry id 0 after a failed fetch).
    void Launch();

    tarnwell::LuaEvent<> OnEntry;

    // One poll, as each tick runs it: nothing before a successful Init or when the library has no entry.
    void Fetch();

private:
    using GetNextEntry = int (*)(std::uint8_t* record);
    using OnDetailClick = int (*)(std::uint32_t id);

    void OnTick(tarnwell::timer*, tarnwell::LuaObjectRef);

    platform::HMODULE module_ = nullptr;
    GetNextEntry getNextEntry_ = nullptr;
    OnDetailClick onDetailClick_ = nullptr;
    boost::shared_ptr<RegistryKey> userKey_;
    boost::shared_ptr<RegistryKey> machineKey_;
    PollTimer timer_;
    RSSInfo* target_ = nullptr;
    MorvekEntryBuffer record_{};
    std::uint32_t entryId_ = 0;
    Parvel::Services::RegistryValue<Bstrlib::BString, Bstrlib::BString> launch_;
};

}  // namespace Orvo::Services::RSSReader
