// The records of "messaging_svc": stored messages (MailMessage) with their actions, accounts (MailAccount),
// conversation entries (IThreadedMessage) and conversations (MessageThreader).

#include "MessagingBindings.h"
#include "ServiceCall.h"

#include "Parvel/script/Conventions.h"

#include "Parvel/Services/Shell.h"
#include "Parvel/Services/ShellLocation.h"
#include "Time.h"
#include "platform/DebugOutput.h"
#include "platform/Library.h"
#include "platform/MessageStore.h"

namespace Parvel::database::script {
namespace {

using namespace Parvel::script;
using Bstrlib::BString;

// ---- MailMessage ----------------------------------------------------------------------------------------

Services::Time GetTimeReceived(MailMessage& message) { return Services::Time(message.GetTimeReceived()); }

// Brace initialisation refuses narrowing, so a GetSize that returned a wider type than 32 bits
// would stop compiling here instead of losing its high bits.
Ulong GetSize(MailMessage& message) { return Ulong{message.GetSize()}; }

// The shell hears where the message is shown (mail or text messages; other kinds go unannounced), then the
// platform's messaging screen shows it. Its answer is not looked at.
void ShowMessageInShell(MailMessage& message) {
    // The announcement comes before the display call at the end. The switch names every
    // MessageType and has no default, so a compiler that checks enum switches can point here when
    // a kind is added.
    switch (message.GetMessageType()) {
        case MessageType::Email:
            Services::Shell::OnNavigateTo.Invoke(Services::ShellLocation_EmailReadMessage);
            break;
        case MessageType::SMS:
            Services::Shell::OnNavigateTo.Invoke(Services::ShellLocation_MessagingReadMessage);
            break;
        case MessageType::MMS:
        case MessageType::Other:
            break;
    }
    // An empty identifier gives a null pointer and size 0, so the two arguments agree with each
    // other in that case too.
    const MessageID& id = message.GetID();
    platform::mapi::MailDisplayMessage(id.GetData(), id.GetSize());
}

// A multimedia message forwards through its client's transport library, loaded only for this check.
bool CanForwardMultimedia() {
    // Without the library the answer is false, and the debug line tells this case apart from a
    // library that loads but lacks the export.
    const platform::HMODULE transport = platform::LoadLibrary(u"MMSTransport.Dll");
    if (transport == nullptr) {
        platform::OutputDebugString(u"[Parvel] Load MMSTransport.Dll failed.\r\n");
        return false;
    }
    // The address is only compared with null and never called or kept, so nothing refers into the
    // library once it is freed on the next line.
    const bool exported = platform::GetProcAddress(transport, "ForwardMsgWithUI") != nullptr;
    // Pairs with the LoadLibrary above. It runs before the result is examined, so both outcomes
    // give the library back.
    platform::FreeLibrary(transport);
    if (!exported) {
        platform::OutputDebugString(u"[Parvel] ArcSoft does not support ForwardMsgWithUI().\r\n");
    }
    return exported;
}

// Text messages answer true at once and mail answers false. A multimedia message loads and frees
// its transport library on each call, since the answer is not cached.
bool Forwardable(MailMessage& message) {
    switch (message.GetMessageType()) {
        case MessageType::SMS:
            return true;
        case MessageType::MMS:
            return CanForwardMultimedia();
        case MessageType::Email:
        case MessageType::Other:
            return false;
    }
    // Reached only by a value outside the four enumerators, such as 7 cast to MessageType; such a
    // message counts as not forwardable.
    return false;
}

// Entries made with Method bind the member function itself. GetTimeReceived, GetSize,
// ShowMessageInShell and Forwardable use Function and go through the free functions above, which
// wrap the result or add steps. The pair of nulls ends the table, so new entries go before it.
const swig_lua_method MailMessage_methods[] = {{"GetMessageType", Method<&MailMessage::GetMessageType>},
                                               {"GetSender", Method<&MailMessage::GetSender>},
                                               {"GetSenderAddress", Method<&MailMessage::GetSenderAddress>},
                                               {"GetReceiver", Method<&MailMessage::GetReceiver>},
                                               {"GetSubject", Method<&MailMessage::GetSubject>},
                                               {"GetBody", Method<&MailMessage::GetBody>},
                                               {"IsBodyPlainText", Method<&MailMessage::IsBodyPlainText>},
                                               {"IsBodyHTML", Method<&MailMessage::IsBodyHTML>},
                                               {"GetTimeReceived", Function<&GetTimeReceived>},
                                               {"GetSize", Function<&GetSize>},
                                               {"ShowMessageInShell", Function<&ShowMessageInShell>},
                                               {"GetID", Method<&MailMessage::GetID, Dependent>},
                                               {"Forwardable", Function<&Forwardable>},
                                               {"Forward", Method<&MailMessage::Forward>},
                                               {"ReplyBySMS", Method<&MailMessage::ReplyBySMS>},
                                               {"ReplyByMMS", Method<&MailMessage::ReplyByMMS>},
                                               {"GetUnread", Method<&MailMessage::GetUnread>},
                                               {"SetUnread", Method<&MailMessage::SetUnread>},
                                               {nullptr, nullptr}};
// The attribute uses the same two members as GetUnread and SetUnread in the method table, so
// assigning Unread in a script does what calling SetUnread does.
const swig_lua_attribute MailMessage_attributes[] = {
    {"Unread", Method<&MailMessage::GetUnread>, Method<&MailMessage::SetUnread>}, {nullptr, nullptr, nullptr}};

// ---- MailAccount ----------------------------------------------------------------------------------------

const swig_lua_method MailAccount_methods[] = {{"GetAccountName", Method<&MailAccount::GetAccountName>},
                                               {"GetUnreadMessages", Method<&MailAccount::GetUnreadMessages>},
                                               {nullptr, nullptr}};

// ---- IThreadedMessage -----------------------------------------------------------------------------------

const swig_lua_method IThreadedMessage_methods[] = {{"GetMessageType", Method<&IThreadedMessage::GetMessageType>},
                                                    {"GetReceivedTime", Method<&IThreadedMessage::GetReceivedTime>},
                                                    {"GetSender", Method<&IThreadedMessage::GetSender>},
                                                    {"GetReceiver", Method<&IThreadedMessage::GetReceiver>},
                                                    {"GetMessageBody", Method<&IThreadedMessage::GetMessageBody>},
                                                    {"GetMessageID", Method<&IThreadedMessage::GetMessageID>},
                                                    {nullptr, nullptr}};

// ---- MessageThreader ------------------------------------------------------------------------------------

// One count belongs to the new handle; the store's failures reach the script as their text.
MessageThreader* NewMessageThreader(BString name, BString number, Log::IScopedLog* log) {
    // The lambda captures by reference, which holds because the parameters live until this
    // function returns, and its result is needed for that return. It moves both strings out, so it
    // must not be run a second time.
    return WithScriptErrorText(
        [&] { return new MessageThreader(std::move(name), std::move(number), Log::ScopedLogPtr(log)); });
}

// nil is "Invalid argument 2": there is no record to delete.
void Delete(MessageThreader& threader, IThreadedMessage& message) {
    // Taking the entry by reference and passing its address means MessageThreader::Delete receives
    // a real entry, not a null pointer.
    WithScriptErrorText([&] { threader.Delete(&message); });
}

// Both deleting calls go through a wrapper, ServiceCall or the Delete function above, while
// GetMailDatabase is bound directly.
const swig_lua_method MessageThreader_methods[] = {
    {"DeleteThread", Function<&ServiceCall<&MessageThreader::DeleteThread>::Call>},
    {"Delete", Function<&Delete>},
    {"GetMailDatabase", Method<&MessageThreader::GetMailDatabase, Dependent>},
    {nullptr, nullptr}};
// One empty slot for the one base name below, plus the terminator. The two arrays run in parallel,
// so a second base would need a further slot here as well as its name there.
swig_lua_class* MessageThreader_bases[] = {nullptr, nullptr};
// Must stay equal to the readable name of t_ICollectionIThreadedMessage in the type table.
const char* MessageThreader_base_names[] = {"ICollection< Parvel::database::IThreadedMessage > *", nullptr};

}  // namespace

// Records are never the script's own through these classes: handles of them share or borrow the record.
swig_lua_class MailMessage_class = {"MailMessage", &TypeSlot<MailMessage>, nullptr,
                                    nullptr,       MailMessage_methods,    MailMessage_attributes,
                                    kNoBases,      kNoBaseNames,           nullptr};
// Unlike messages and conversation entries, accounts have a destructor in the fourth field:
// generator handlers get their own copy of an account, and that copy has to be deleted with its
// handle. The null before it means scripts cannot construct one.
swig_lua_class MailAccount_class = {
    "MailAccount", &TypeSlot<MailAccount>, nullptr, Destructor<MailAccount>, MailAccount_methods, kNoAttributes,
    kNoBases,      kNoBaseNames,           nullptr};
// The last field is the address of the static that holds the class's script type; MailMessage and
// MailAccount leave theirs null. With no constructor and no destructor, scripts can neither create
// an entry nor delete one through this class.
swig_lua_class IThreadedMessage_class = {"IThreadedMessage",
                                         &TypeSlot<IThreadedMessage>,
                                         nullptr,
                                         nullptr,
                                         IThreadedMessage_methods,
                                         kNoAttributes,
                                         kNoBases,
                                         kNoBaseNames,
                                         &IThreadedMessage::s_pvSwigType};
// The only class in this group that scripts can construct. Its fourth field releases a collection
// instead of using Destructor as MailAccount does, because a new handle holds one count and must
// give back just that count.
swig_lua_class MessageThreader_class = {"MessageThreader",
                                        &TypeSlot<MessageThreader>,
                                        Function<&NewMessageThreader, CountedCollection<MessageThreader>>,
                                        &ondrel::script::ReleaseCollection<MessageThreader>,
                                        MessageThreader_methods,
                                        kNoAttributes,
                                        MessageThreader_bases,
                                        MessageThreader_base_names,
                                        &MessageThreader::s_pvSwigType};

}  // namespace Parvel::database::script
