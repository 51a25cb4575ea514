#pragma once
// An outside ticker program that publishes each entry under HKCU "Software\Orvo\VendrillMessage" and announces
// it by changing "Id"; "Enable" tells it whether a page shows the ticker. UI thread only.

#include "RSSInfo.h"

#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"
#include "tarnwell/event.h"

#include <boost/shared_ptr.hpp>

namespace Orvo::Services::RSSReader {

class RSSReader_Registry {
public:
    RSSReader_Registry();
    ~RSSReader_Registry();
    RSSReader_Registry(const RSSReader_Registry&) = delete;
    RSSReader_Registry& operator=(const RSSReader_Registry&) = delete;

    // Starts the ticker program hidden (at every call), makes `target` the entry's destination and reads the
    // current entry. Always true.
    bool Init(RSSInfo& target);
    // Follows "Id" and writes "Enable" 1.
    void Start();
    // Writes "Enable" 0 and stops following "Id".
    void Stop();
    // Starts the ticker program with the current "Id" as its command line.
    void Launch();

    // Raised after an entry with a description has been written to the target.
    tarnwell::LuaEvent<> OnEntry;

private:
    using TextValue = Parvel::Services::RegistryValue<Bstrlib::BString, Bstrlib::BString>;
    using NumberValue = Parvel::Services::RegistryValue<unsigned int, unsigned int>;

    void Read();

    boost::shared_ptr<RegistryKey> userKey_;
    boost::shared_ptr<RegistryKey> machineKey_;
    RSSInfo* target_ = nullptr;
    TextValue title_;
    TextValue description_;
    TextValue dateTime_;
    TextValue image_;
    TextValue channel_;
    NumberValue id_;
    NumberValue enable_;
    TextValue launch_;
    bool following_ = false;
};

}  // namespace Orvo::Services::RSSReader
