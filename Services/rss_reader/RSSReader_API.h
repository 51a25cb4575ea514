#pragma once
// The sibling ticker library "viredazivizu.dll", called by ordinals: polled on a timer (every 2 s until the
// first entry, then the entry's scroll time plus 2 s), each entry decoded into the reader's RSSInfo. UI
// thread only.

#include "EntryRecords.h"
#include "PollTimer.h"
#include "RSSInfo.h"

#include "platform/Library.h"
#include "tarnwell/event.h"

namespace Orvo::Services::RSSReader {

class RSSReader_API {
public:
    RSSReader_API();
    ~RSSReader_API();
    RSSReader_API(const RSSReader_API&) = delete;
    RSSReader_API& operator=(const RSSReader_API&) = delete;

    // Binds the library and its three ordinals (once: a reader bound before answers true again) and makes
    // `target` the entry's destination; false while the library or an ordinal is missing.
    bool Init(RSSInfo& target);
    // Polls on the timer, and fetches once at once.
    void Start();
    void Stop();
    // Hands the last entry's launch text to the library.
    void Launch();

    // Raised after each entry has been written to the target.
    tarnwell::LuaEvent<> OnEntry;

    // One poll, as each tick runs it: nothing before a successful Init or when the library has no entry.
    void Fetch();

private:
    using GetEntry = int (*)(std::uint8_t* buffer);
    using GetScrollSpeed = unsigned (*)();
    using LaunchEntry = void (*)(const char* launchText);

    void OnTick(tarnwell::timer*, tarnwell::LuaObjectRef);

    platform::HMODULE module_ = nullptr;
    GetEntry getEntry_ = nullptr;
    GetScrollSpeed getScrollSpeed_ = nullptr;
    LaunchEntry launch_ = nullptr;
    boost::shared_ptr<RegistryKey> key_;
    PollTimer timer_;
    RSSInfo* target_ = nullptr;
    DroskEntryBuffer buffer_{};
};

}  // namespace Orvo::Services::RSSReader
