#pragma once
// What the contacts service takes from the running application: its "Contacts" log channel and its main
// window. Without an application (tests of the service alone) there is no channel and no window.

#include "Bstrlib/BString.h"
#include "Log/ScopedLog.h"
#include "platform/Types.h"

namespace Parvel::services::contacts {

// Null without a running application.
Log::ScopedLogPtr ContactsLog();
// Writes one line at that level on the "Contacts" channel when a sink takes it.
void LogContacts(Log::Level level, const Bstrlib::BString& text);
platform::HWND MainWindow();

}  // namespace Parvel::services::contacts
