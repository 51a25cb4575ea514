// The message pages' actions on a message: they hand it to the device's messaging program.

#include "Registry/RegistryKey.h"
#include "platform/DebugOutput.h"
#include "platform/Launch.h"
#include "platform/MailCompose.h"
#include "store/CommandLine.h"
#include "store/MailMessage.h"

namespace Parvel::database {

namespace {

const char16_t kMessagingProgram[] = u"tmail.exe";

void StartMessagingProgram(const Bstrlib::BString& commandLine) {
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(kMessagingProgram, commandLine.data(), nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr,
                            &info);
}

}  // namespace

void MailMessage::StartSmsCompose(const Bstrlib::BString& address) {
    // The stored address has its quotes escaped for display; the program gets the address itself, quoted by
    // its own splitting rules so that no address can add options of its own.
    Bstrlib::BString commandLine(u"-service \"SMS\" -to ");
    commandLine += QuoteArgument(UnescapeQuotes(address));
    StartMessagingProgram(commandLine);
}

void MailMessage::Forward() {
    switch (GetMessageType()) {
        case MessageType::SMS: {
            Bstrlib::BString text = GetSubject();
            if (text.length() == 0) text = GetBody();
            Bstrlib::BString commandLine(u"-service \"SMS\" -body ");
            commandLine += QuoteArgument(text);
            StartMessagingProgram(commandLine);
            break;
        }
        case MessageType::MMS:
            // The multimedia client's forwarding library is not on this device.
            platform::OutputDebugString(u"[Parvel] Load MMSTransport.Dll failed.\r\n");
            break;
        case MessageType::Email:
        case MessageType::Other: break;
    }
}

void MailMessage::ReplyBySMS() {
    RegistryKey settings(platform::HKEY_CURRENT_USER, u"Software\\Microsoft\\Inbox\\Settings\\OEM");
    platform::DWORD threadingDisabled = 0;
    if (!settings.GetDWORDValue(u"SMSInboxThreadingDisabled", threadingDisabled) || threadingDisabled == 0) {
        LoadProperties(false);
        platform::mapi::MailDisplayMessage(id_.GetData(), id_.GetSize());
        return;
    }
    StartSmsCompose(GetSenderAddress());
}

void MailMessage::ReplyByMMS() {
    RegistryKey settings(platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\ArcSoft\\ArcSoft MMS UA\\Config\\UI");
    Bstrlib::BString className;
    Bstrlib::BString accountName;
    settings.GetStringValue(u"MMSClassName", className);
    settings.GetStringValue(u"MMSAccountName", accountName);
    if (className.length() == 0 && accountName.length() == 0) return;
    const Bstrlib::BString recipient = GetSenderAddress();
    Bstrlib::BString subject(u"RE: ");
    subject += GetSubject();
    platform::MAILCOMPOSEMESSAGESTRUCT compose{};
    compose.cbSize = sizeof compose;
    compose.dwVersion = 1;
    compose.pszAccount = accountName.data();
    compose.pszMessageClass = className.data();
    compose.pszTo = recipient.data();
    compose.pszSubject = subject.data();
    compose.pszBody = u"";
    if (platform::MailComposeMessage(&compose) != 0)
        platform::OutputDebugString(u"[Parvel][Messaging] Fail to reply MMS.\r\n");
}

}  // namespace Parvel::database
