/*
 * Polls a library that works alongside a separate ticker program. Init starts the program, binds
 * two functions and sets the target; each tick then runs Fetch, which decodes the record into the
 * target and raises OnEntry. The id of the last entry travels from Fetch to Launch in entryId_.
 * Entries do not change the interval, which stays that of the constructor or the setting.
 */
#include "RSSReader_API_Morvek.h"

#include "TickerProgram.h"
#include "Trace.h"

#include "platform/Registry.h"
#include "platform/Text.h"

#include <boost/make_shared.hpp>

namespace Orvo::Services::RSSReader {
namespace {

constexpr unsigned kMorvekStartSeconds = 3;

}  // namespace

RSSReader_API_Morvek::RSSReader_API_Morvek()
    : userKey_(boost::make_shared<RegistryKey>(platform::HKEY_CURRENT_USER,
                                               Bstrlib::BString(u"Software\\Orvo\\VendrillMessage"))),
      machineKey_(boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE,
                                                  Bstrlib::BString(u"Software\\Jeyo\\MobileRssTicker.Morvek"))),
      timer_(userKey_, kMorvekStartSeconds),
      launch_(machineKey_, Bstrlib::BString(u"launch")) {}

RSSReader_API_Morvek::~RSSReader_API_Morvek() {
    Stop();
    if (module_ != nullptr) platform::FreeLibrary(module_);
}

bool RSSReader_API_Morvek::Init(RSSInfo& target) {
    // Every Init starts the ticker program, so a page that initialises again brings back a program that ended.
    StartTickerProgram(launch_.GetValue(), u"hidden");
    if (module_ == nullptr) module_ = platform::LoadLibrary(u"mProRssInterface.dll");
    // The start of the program has been requested by now even when binding fails. After a failed
    // first Init target_ is still null, so ticks do nothing.
    if (module_ == nullptr) return false;
    if (getNextEntry_ == nullptr) {
        getNextEntry_ = reinterpret_cast<GetNextEntry>(platform::GetProcAddress(module_, "GetNextEntry"));
    }
    if (getNextEntry_ == nullptr) return false;
    if (onDetailClick_ == nullptr) {
        onDetailClick_ = reinterpret_cast<OnDetailClick>(platform::GetProcAddress(module_, "OnDetailClick"));
    }
    if (onDetailClick_ == nullptr) return false;
    target_ = &target;
    timer_.FollowSetting();
    return true;
}

void RSSReader_API_Morvek::Start() {
    timer_.timer().Connect(this, &RSSReader_API_Morvek::OnTick);
    // Nothing is fetched here, so the first entry waits for a tick.
    timer_.timer().Start();
}

void RSSReader_API_Morvek::Stop() {
    timer_.timer().Stop();
    timer_.timer().Disconnect(this, &RSSReader_API_Morvek::OnTick);
}

void RSSReader_API_Morvek::OnTick(tarnwell::timer*, tarnwell::LuaObjectRef) { Fetch(); }

void RSSReader_API_Morvek::Fetch() {
    if (target_ == nullptr) return;
    // The record is not cleared between polls. Decoding stops each text at its first NUL or after
    // 255 units, so leftovers behind a NUL do no harm.
    if (getNextEntry_(record_.data()) == 0) {
        Trace(u"[RSSReader] - m_fGetNextEntry get data fail\r\n");
        // The target keeps the previous texts and OnEntry stays silent, but Launch must no longer
        // refer to the previous entry, so it passes 0.
        entryId_ = 0;
        return;
    }
    const MorvekEntry entry = DecodeMorvekEntry(record_);
    entryId_ = entry.id;
    Trace(u"[RSSReader] - m_MsgInfo.Description\t\t: (%s)\r\n", entry.description);
    RSSInfo& info = *target_;
    info.strTitle = entry.title;
    info.strImagePath = entry.imagePath;
    // Only the description is stripped; the other texts pass unchanged. An opening bracket that is
    // never closed cuts the rest, so "up < 5" leaves just "up" and a space.
    info.strDescription = RemoveMarkup(entry.description);
    info.strOtherInfo = entry.otherInfo;
    Trace(u"[RSSReader] - get data\r\n");
    Trace(u"\t\tTitle\t\t: (%s)\r\n", info.strTitle);
    Trace(u"\t\tSum\t\t\t: (%s)\r\n", info.strDescription);
    Trace(u"\t\tOtherInfo   : (%s)\r\n", info.strOtherInfo);
    Trace(u"\t\tImage\t\t: (%s)\r\n", info.strImagePath);
    OnEntry.Invoke();
}

void RSSReader_API_Morvek::Launch() {
    if (onDetailClick_ != nullptr) onDetailClick_(entryId_);
}

}  // namespace Orvo::Services::RSSReader
