#pragma once
// Shell: hands the user over to the phone's own screens and programs (clock, calendar, mail and messaging,
// phone, contacts, browser, album, settings panels and the maker's programs), composes messages and shows the
// picture picker. Class-level only, UI thread only. Every line goes at level 0 to the process-wide log the
// application gives it (its channel "Shell"). Failures to start or reach a program are not reported.

#include "Parvel/Services/ShellLocation.h"

#include "Bstrlib/BString.h"
#include "Log/ScopedLog.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace Parvel::Services {

class Shell {
public:
    Shell() = delete;

    // Fired with the location being opened (0 for a custom program), before anything starts.
    static tarnwell::event<std::int32_t> OnNavigateTo;
    static tarnwell::event<std::int32_t>& GetOnNavigateTo() { return OnNavigateTo; }

    // The log every line goes to; null (the default) drops them.
    static void SetLog(Log::ScopedLogPtr log);

    // Opens the location; `argument` is the mail service, browser address, album file or program command
    // line where the location takes one.
    static void NavigateTo(std::int32_t location, const Bstrlib::BString& argument);
    // A "ShellLocation::<name>" opens that location; any other non-empty name is a program started with the
    // argument as its parameters.
    static void NavigateTo(const Bstrlib::BString& name, const Bstrlib::BString& argument);
    // Opens the messaging program composing a message of the service to the recipients.
    static void ComposeMessage(const Bstrlib::BString& service, const Bstrlib::BString& to);
    static void ComposeMessage(const Bstrlib::BString& service, const Bstrlib::BString& to,
                               const Bstrlib::BString& subject, const Bstrlib::BString& text);
    // The picture the user picked in the platform's picker (`flag` picks the picker's mode; an empty folder
    // is the picker's default), or empty.
    static Bstrlib::BString PickPicture(bool flag, const Bstrlib::BString& initialFolder);
    // Whether the device path names an existing file or folder; false for an empty path.
    static bool IsFileExist(const Bstrlib::BString& path);
};

}  // namespace Parvel::Services
