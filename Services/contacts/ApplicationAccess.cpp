/*
 * Reaches the running application's log and window, looking the application up on each call and
 * keeping no pointer to it.
 */
#include "ApplicationAccess.h"

#include "Parvel/Application.h"

namespace Parvel::services::contacts {

Log::ScopedLogPtr ContactsLog() {
    Application* application = Application::Find();
    return application != nullptr ? application->GetLog(Bstrlib::BString(u"Contacts")) : nullptr;
}

void LogContacts(Log::Level level, const Bstrlib::BString& text) {
    const Log::ScopedLogPtr log = ContactsLog();
    // The level is tested first, so no stream is requested for a line nobody takes.
    if (log != nullptr && log->IsEnabled(level)) log->Stream(level)->GetStream() << text;
}

platform::HWND MainWindow() {
    Application* application = Application::Find();
    return application != nullptr ? application->GetHWND() : nullptr;
}

}  // namespace Parvel::services::contacts
