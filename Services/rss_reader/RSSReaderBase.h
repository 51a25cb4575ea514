#pragma once
// Orvo::Services::RSSReader::RSSReaderBase<Source>: one news ticker over one source of entries
// (RSSReader_API, RSSReader_API_Morvek or RSSReader_Registry). The source fills the reader's RSSInfo and raises
// its own event; the reader passes that on to scripts as onMessageInfoChange with the same RSSInfo each time.
// The RSSInfo is shared: a script's handle of it keeps it alive after the reader is gone. UI thread only.

#include "RSSInfo.h"
#include "RSSReader_API.h"
#include "RSSReader_API_Morvek.h"
#include "RSSReader_Registry.h"

#include "Registry/RegistryKey.h"
#include "Registry/RegistryValue.h"
#include "tarnwell/event.h"

#include <boost/shared_ptr.hpp>

#include <memory>

namespace Orvo::Services::RSSReader {

// The entry handed to listeners: the reader's own RSSInfo, held.
using SharedRSSInfo = std::shared_ptr<RSSInfo>;

template <class Source>
class RSSReaderBase {
public:
    RSSReaderBase();
    ~RSSReaderBase();
    RSSReaderBase(const RSSReaderBase&) = delete;
    RSSReaderBase& operator=(const RSSReaderBase&) = delete;

    // The source's Init with the reader's RSSInfo as its destination.
    bool Init();
    // Passes the source's entries on to onMessageInfoChange, then starts the source.
    void Start();
    // Stops the source, then stops passing its entries on.
    void Stop();
    void Launch();

private:
    // Declared before the values, so built before and released after them.
    boost::shared_ptr<RegistryKey> key_;

public:
    // "EnableOnHomeScreen": whether the page shows the ticker (a nonzero DWORD).
    Parvel::Services::RegistryValue<unsigned int, bool> EnableRSS;
    // Fires with the reader's RSSInfo after each new entry.
    tarnwell::LuaEvent<SharedRSSInfo> onMessageInfoChange;
    const SharedRSSInfo m_MsgInfo;
    Source source;

private:
    void Forward();
};

extern template class RSSReaderBase<RSSReader_API>;
extern template class RSSReaderBase<RSSReader_API_Morvek>;
extern template class RSSReaderBase<RSSReader_Registry>;

}  // namespace Orvo::Services::RSSReader

namespace tarnwell {
// Listeners get a handle of the reader's RSSInfo that holds it (nil before the script module opened).
template <>
struct ScriptArgument<Orvo::Services::RSSReader::SharedRSSInfo> {
    static void Push(LuaStateContext& context, const Orvo::Services::RSSReader::SharedRSSInfo& info);
};
}  // namespace tarnwell
