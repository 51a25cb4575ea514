/*
 * Translates shell locations to names and back over one table indexed by location. Logging accepts
 * any number and falls back to a fixed word, while the lookup by name searches the table and
 * returns nothing when no entry matches. The two directions are not exact inverses: a few
 * locations have a log name that the lookup skips, and log names lack the prefix the lookup
 * requires.
 */
#include "Parvel/Services/ShellLocation.h"

#include <array>

namespace Parvel::Services {

namespace {

// Indexed by location; null for the ones that log as "unknown" and cannot be named.
constexpr std::array<const char16_t*, 37> kNames = {
    nullptr,
    u"Clock",
    u"Alarm",
    nullptr,
    u"CalendarAgendaView",
    u"CalendarDayView",
    u"CalendarWeekView",
    u"CalendarMonthView",
    u"CalendarYearView",
    u"VoiceMail",
    u"Email",
    u"EmailCreateMessage",
    u"EmailAddAccount",
    u"EmailNewMessage",
    u"EmailReadMessage",
    u"Messaging",
    u"MessagingComposeSMS",
    u"MessagingComposeMMS",
    u"MessagingReadMessage",
    u"MissedCallLog",
    u"WiFi",
    u"Dialer",
    u"PhoneSettings",
    u"Bluetooth",
    u"Sound",
    u"Settings",
    u"NewContact",
    u"ContactList",
    u"Opera",
    u"Album",
    u"Camera",
    u"SIMManager",
    u"Ampliva",
    u"MuteExe",
    u"GroupSending",
    nullptr,
    nullptr,
};

// Locations that log by name but are opened only by number.
bool NamedOnlyInLogs(std::int32_t location) {
    return location == ShellLocation_EmailNewMessage || location == ShellLocation_EmailReadMessage ||
           location == ShellLocation_MessagingReadMessage;
}

}  // namespace

const char16_t* ShellLocationLogName(std::int32_t location) {
    if (location == ShellLocation_Custom) return u"Custom";
    // The range tests come before the index, so -1 or 37 never reaches the table; 3 is in range
    // but its entry is null, so it ends the same way.
    if (location < 0 || location >= static_cast<std::int32_t>(kNames.size()) || kNames[location] == nullptr) {
        return u"unknown";
    }
    return kNames[location];
}

std::optional<ShellLocation> ShellLocationFromName(const Bstrlib::BString& name) {
    for (std::int32_t location = ShellLocation_Clock; location < static_cast<std::int32_t>(kNames.size());
         ++location) {
        if (kNames[location] == nullptr || NamedOnlyInLogs(location)) continue;
        // The prefix is required: "ShellLocation::Camera" matches, a bare "Camera" does not.
        if (name == Bstrlib::BString(u"ShellLocation::") + kNames[location]) return ShellLocation(location);
    }
    return std::nullopt;
}

}  // namespace Parvel::Services
