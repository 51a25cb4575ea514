#pragma once
// The platform screens and programs that the shell-out service opens, and their names: the name a log line
// shows and the "ShellLocation::" names by which scripts may name some of them.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <optional>

namespace Parvel::Services {

enum ShellLocation : std::int32_t {
    ShellLocation_Custom = 0,
    ShellLocation_Clock = 1,
    ShellLocation_Alarm = 2,
    ShellLocation_CalendarDefaultView = 3,
    ShellLocation_CalendarAgendaView = 4,
    ShellLocation_CalendarDayView = 5,
    ShellLocation_CalendarWeekView = 6,
    ShellLocation_CalendarMonthView = 7,
    ShellLocation_CalendarYearView = 8,
    ShellLocation_VoiceMail = 9,
    ShellLocation_Email = 10,
    ShellLocation_EmailCreateMessage = 11,
    ShellLocation_EmailAddAccount = 12,
    ShellLocation_EmailNewMessage = 13,
    ShellLocation_EmailReadMessage = 14,
    ShellLocation_Messaging = 15,
    ShellLocation_MessagingComposeSMS = 16,
    ShellLocation_MessagingComposeMMS = 17,
    ShellLocation_MessagingReadMessage = 18,
    ShellLocation_MissedCallLog = 19,
    ShellLocation_WiFi = 20,
    ShellLocation_Dialer = 21,
    ShellLocation_PhoneSettings = 22,
    ShellLocation_Bluetooth = 23,
    ShellLocation_Sound = 24,
    ShellLocation_Settings = 25,
    ShellLocation_NewContact = 26,
    ShellLocation_ContactList = 27,
    ShellLocation_Opera = 28,
    ShellLocation_Album = 29,
    ShellLocation_Camera = 30,
    ShellLocation_SIMManager = 31,
    ShellLocation_Ampliva = 32,
    ShellLocation_MuteExe = 33,
    ShellLocation_GroupSending = 34,
    ShellLocation_IEHome = 35,
    ShellLocation_IEFavorites = 36,
};

// The location's name in log lines: "Custom" for 0, "unknown" for CalendarDefaultView, IEHome, IEFavorites and
// every value outside the table.
const char16_t* ShellLocationLogName(std::int32_t location);

// The location a script names as "ShellLocation::<name>" (compared exactly); nullopt for any other text and
// for the six locations that cannot be named this way.
std::optional<ShellLocation> ShellLocationFromName(const Bstrlib::BString& name);

}  // namespace Parvel::Services
