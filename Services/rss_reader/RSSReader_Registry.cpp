/*
 * Takes entries from registry values that another program writes. A change of Id makes Read copy
 * the values into the target and raise OnEntry, so no timer is needed. Start and Stop switch
 * Enable along with the following of Id, while Init and Launch both start the program named by the
 * launch value.
 */
#include "RSSReader_Registry.h"

#include "TickerProgram.h"
#include "Trace.h"

#include "platform/Registry.h"
#include "platform/Text.h"

#include <boost/make_shared.hpp>

namespace Orvo::Services::RSSReader {

using Bstrlib::BString;

RSSReader_Registry::RSSReader_Registry()
    : userKey_(boost::make_shared<RegistryKey>(platform::HKEY_CURRENT_USER, BString(u"Software\\Orvo\\VendrillMessage"))),
      machineKey_(boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE,
                                                  BString(u"Software\\Jeyo\\MobileRssTicker.Garsk"))),
      title_(userKey_, BString(u"Title")),
      description_(userKey_, BString(u"Description")),
      dateTime_(userKey_, BString(u"DateTime")),
      image_(userKey_, BString(u"Image")),
      channel_(userKey_, BString(u"Channel")),
      id_(userKey_, BString(u"Id")),
      enable_(userKey_, BString(u"Enable")),
      launch_(machineKey_, BString(u"launch")) {}

RSSReader_Registry::~RSSReader_Registry() {
    // Still connected only when a Start was not followed by a Stop.
    if (following_) id_.OnValueChanged.Disconnect(this, &RSSReader_Registry::Read);
}

bool RSSReader_Registry::Init(RSSInfo& target) {
    // Every Init starts the ticker program, so a page that initialises again brings back a program that ended.
    StartTickerProgram(launch_.GetValue(), u"hidden");
    target_ = &target;
    // RSSReaderBase listens to OnEntry from its Start on, so with Init called first this read
    // fills the target without reaching scripts.
    Read();
    return true;
}

void RSSReader_Registry::Start() {
    following_ = true;
    // Id is followed before Enable is written, so an entry published in answer to Enable is not
    // missed.
    id_.OnValueChanged.Connect(this, &RSSReader_Registry::Read);
    enable_.SetValue(1);
}

void RSSReader_Registry::Stop() {
    enable_.SetValue(0);
    id_.OnValueChanged.Disconnect(this, &RSSReader_Registry::Read);
    following_ = false;
}

void RSSReader_Registry::Launch() {
    // The id is formatted as signed: 4294967295 becomes -1 on the command line.
    const std::u16string commandLine = platform::Format(u"%d", static_cast<std::int32_t>(id_.GetValue()));
    StartTickerProgram(launch_.GetValue(), commandLine.c_str());
}

void RSSReader_Registry::Read() {
    if (target_ == nullptr) return;
    RSSInfo& info = *target_;
    // Emptied first, because the steps below skip empty values and would otherwise leave texts of
    // the previous entry standing.
    info.strTitle = BString();
    info.strDescription = BString();
    info.strOtherInfo = BString();
    info.strImagePath = BString();
    const BString channel = channel_.GetValue();
    if (channel.length() > 0) info.strTitle = channel;
    const BString title = title_.GetValue();
    const BString description = description_.GetValue();
    if (title.length() > 0 || description.length() > 0) {
        // Title and description are joined with nothing between them: "Storm" and "Rain" give
        // "StormRain". The shown title comes from the channel instead.
        info.strDescription = title;
        info.strDescription += description;
    }
    const BString dateTime = dateTime_.GetValue();
    if (dateTime.length() > 0) info.strOtherInfo = dateTime;
    const BString image = image_.GetValue();
    if (image.length() > 0) info.strImagePath = image;
    Trace(u"[RSSReader] - get data\r\n");
    Trace(u"\t\tTitle\t\t: (%s)\r\n", info.strTitle);
    Trace(u"\t\tSum\t\t\t: (%s)\r\n", info.strDescription);
    Trace(u"\t\tOtherInfo   : (%s)\r\n", info.strOtherInfo);
    Trace(u"\t\tImage\t\t: (%s)\r\n", info.strImagePath);
    // An entry with neither title nor description still clears or refills the other texts, but
    // listeners are not told.
    if (info.strDescription.length() > 0) OnEntry.Invoke();
}

}  // namespace Orvo::Services::RSSReader
