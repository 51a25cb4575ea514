/*
 * Joins one source of entries to the scripts. Init lends the source the shared RSSInfo to fill,
 * Start hooks Forward to the source's OnEntry, and Forward then sends that same object out through
 * onMessageInfoChange. ScriptArgument turns the shared pointer into a script handle with a
 * reference of its own. The explicit instantiations match the extern ones in the header, so a
 * further source type needs a line in both.
 */
#include "RSSReaderBase.h"

#include "platform/Registry.h"
#include "tarnwell/swig/Runtime.h"

#include <boost/make_shared.hpp>

namespace Orvo::Services::RSSReader {
namespace {

bool NonZero(const unsigned int& stored) { return stored != 0; }

}  // namespace

template <class Source>
RSSReaderBase<Source>::RSSReaderBase()
    : key_(boost::make_shared<RegistryKey>(platform::HKEY_CURRENT_USER,
                                           Bstrlib::BString(u"Software\\Orvo\\VendrillMessage"))),
      EnableRSS(key_, Bstrlib::BString(u"EnableOnHomeScreen"), &NonZero),
      m_MsgInfo(std::make_shared<RSSInfo>()) {}

template <class Source>
RSSReaderBase<Source>::~RSSReaderBase() {
    source.OnEntry.Disconnect(this, &RSSReaderBase::Forward);
}

template <class Source>
bool RSSReaderBase<Source>::Init() {
    return source.Init(*m_MsgInfo);
}

template <class Source>
void RSSReaderBase<Source>::Start() {
    // Connected before the source starts, because RSSReader_API fetches inside its Start and can
    // raise OnEntry before that call returns.
    source.OnEntry.Connect(this, &RSSReaderBase::Forward);
    source.Start();
}

template <class Source>
void RSSReaderBase<Source>::Stop() {
    source.Stop();
    source.OnEntry.Disconnect(this, &RSSReaderBase::Forward);
}

template <class Source>
void RSSReaderBase<Source>::Launch() {
    source.Launch();
}

template <class Source>
void RSSReaderBase<Source>::Forward() {
    onMessageInfoChange.Invoke(m_MsgInfo);
}

template class RSSReaderBase<RSSReader_API>;
template class RSSReaderBase<RSSReader_API_Morvek>;
template class RSSReaderBase<RSSReader_Registry>;

}  // namespace Orvo::Services::RSSReader

namespace tarnwell {
namespace {

void ReleaseSharedInfo(void* holder) { delete static_cast<Orvo::Services::RSSReader::SharedRSSInfo*>(holder); }

}  // namespace

void ScriptArgument<Orvo::Services::RSSReader::SharedRSSInfo>::Push(
    LuaStateContext& context, const Orvo::Services::RSSReader::SharedRSSInfo& info) {
    lua_State* L = context.GetState();
    auto* type = static_cast<swig_type_info*>(Orvo::Services::RSSReader::RSSInfo::s_pvSwigType);
    if (type == nullptr || info == nullptr) {
        lua_pushnil(L);
        return;
    }
    // The handle owns this heap copy of the shared pointer. ReleaseSharedInfo deletes the copy,
    // which drops one reference and not the RSSInfo itself.
    auto* holder = new Orvo::Services::RSSReader::SharedRSSInfo(info);
    SWIG_Lua_NewPointerObj(L, info.get(), type, 1, &ReleaseSharedInfo, holder);
}

}  // namespace tarnwell
