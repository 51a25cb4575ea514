/*
 * Polls a library for entries and passes each one to the reader. Init binds the functions and sets
 * the target, Start hooks the timer and fetches, and Fetch decodes the buffer into the target,
 * sets the next interval and raises OnEntry. The buffer outlives the fetch because Launch reads
 * the launch text from it again.
 */
#include "RSSReader_API.h"

#include "Trace.h"

#include "platform/Registry.h"
#include "platform/Text.h"

#include <boost/make_shared.hpp>

namespace Orvo::Services::RSSReader {
namespace {

constexpr unsigned kStartSeconds = 2;
// Seconds between the end of one entry's scroll and the next poll.
constexpr unsigned kPauseSeconds = 2;

}  // namespace

RSSReader_API::RSSReader_API()
    : key_(boost::make_shared<RegistryKey>(platform::HKEY_CURRENT_USER,
                                           Bstrlib::BString(u"Software\\Orvo\\VendrillMessage"))),
      timer_(key_, kStartSeconds) {}

RSSReader_API::~RSSReader_API() {
    // Ticks must end before the library is unloaded, since Fetch calls into it through getEntry_.
    Stop();
    if (module_ != nullptr) platform::FreeLibrary(module_);
}

bool RSSReader_API::Init(RSSInfo& target) {
    // Bound once per reader: a second Init must not load the library again.
    if (module_ == nullptr) module_ = platform::LoadLibrary(u"viredazivizu.dll");
    if (module_ == nullptr) return false;
    if (getEntry_ == nullptr) getEntry_ = reinterpret_cast<GetEntry>(platform::GetProcAddress(module_, platform::WORD{1}));
    if (getEntry_ == nullptr) return false;
    if (getScrollSpeed_ == nullptr) {
        getScrollSpeed_ = reinterpret_cast<GetScrollSpeed>(platform::GetProcAddress(module_, platform::WORD{2}));
    }
    if (getScrollSpeed_ == nullptr) return false;
    if (launch_ == nullptr) launch_ = reinterpret_cast<LaunchEntry>(platform::GetProcAddress(module_, platform::WORD{4}));
    if (launch_ == nullptr) return false;
    // Set only once every function is bound, so the null check on target_ in Fetch also guards its
    // calls through getEntry_ and getScrollSpeed_.
    target_ = &target;
    timer_.FollowSetting();
    return true;
}

void RSSReader_API::Start() {
    timer_.timer().Connect(this, &RSSReader_API::OnTick);
    timer_.timer().Start();
    Fetch();
}

void RSSReader_API::Stop() {
    timer_.timer().Stop();
    timer_.timer().Disconnect(this, &RSSReader_API::OnTick);
}

void RSSReader_API::OnTick(tarnwell::timer*, tarnwell::LuaObjectRef) { Fetch(); }

void RSSReader_API::Fetch() {
    if (target_ == nullptr) return;
    // Clears the previous entry, so a poll for which the library writes nothing leaves Launch with
    // an empty launch text.
    buffer_.fill(0);
    if (getEntry_(buffer_.data()) == 0) return;
    // The padding byte after the launch text ends it within the buffer, whatever the library wrote there.
    buffer_.back() = 0;
    const DroskEntry entry = DecodeDroskEntry(buffer_);
    Trace(u"[RSSReader] - get data\r\n");
    Trace(u"\t\tTitle : (%s)\r\n", entry.title);
    Trace(u"\t\tSum   : (%s)\r\n", entry.summary);
    Trace(u"\t\tIsRed : (%d)\r\n", entry.isRed);
    RSSInfo& info = *target_;
    info.strTitle = entry.title;
    info.strImagePath = entry.imagePath;
    info.strDescription = entry.summary;
    info.strOtherInfo = Bstrlib::BString();
    info.IsRed = static_cast<std::int32_t>(entry.isRed);
    const unsigned speed = getScrollSpeed_();
    Trace(u"\t\tSpeed : (%d)\r\n", speed);
    info.nScrollSpeed = ScrollSpeedOf(speed);
    info.iScrollTime = ScrollTimeOf(speed);
    Trace(u"\t\tScrollTime : (%d)\r\n", info.iScrollTime);
    // A speed of 30 gives a scroll time of (100 + 30 - 1) / 30 = 4, so the next poll comes after 6
    // seconds; a speed of 0 counts as 100 and gives 3. This replaces an interval taken from the
    // setting until the setting changes again.
    timer_.SetSeconds(static_cast<unsigned>(info.iScrollTime) + kPauseSeconds);
    OnEntry.Invoke();
}

void RSSReader_API::Launch() {
    const DroskEntry entry = DecodeDroskEntry(buffer_);
    Trace(u"[RSSReader] - launch application(%s)\r\n", entry.launchText);
    // The library gets the raw UTF-8 bytes inside the buffer; the decoded entry above serves the
    // trace only.
    if (launch_ != nullptr) launch_(reinterpret_cast<const char*>(buffer_.data() + kDroskLaunchTextOffset));
}

}  // namespace Orvo::Services::RSSReader
