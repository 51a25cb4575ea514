#pragma once
// MailMessage: one message of the messaging store (e-mail, text or multimedia message). It reads its
// properties when first asked, classifies itself by its message class, gives its body text and performs the
// message pages' actions. UI thread only; always held through std::shared_ptr, so every holder (a query
// result, a thread, a script's handle) keeps it alive on its own.

#include "Bstrlib/BString.h"
#include "ondrel/lists/ICollection.h"
#include "platform/MessageStore.h"
#include "platform/WallClock.h"
#include "store/MessageID.h"
#include "store/MessageType.h"

#include <memory>

namespace Parvel::database {

class MailMessage : public std::enable_shared_from_this<MailMessage> {
public:
    // Status bits of the body forms.
    static constexpr std::uint32_t kMimeContent = 0x08000000;
    static constexpr std::uint32_t kPlainText = 0x10000000;
    static constexpr std::uint32_t kHtml = 0x80000000;

    MailMessage() = default;
    MailMessage(const MailMessage&) = delete;
    MailMessage& operator=(const MailMessage&) = delete;
    virtual ~MailMessage() = default;

    // Binds the message to an entry of a store: forgets what was loaded (strings, time and an opened message
    // stay), so the next getter reads again.
    void SetID(const MessageID& id, std::shared_ptr<platform::mapi::MsgStore> store);

    // Reads every property (once, unless forced); whether the message is loaded.
    bool LoadProperties(bool force);
    // Whether the last load succeeded: the getters answer from what it read until a forced load or SetID.
    bool IsLoaded() const { return loaded_; }

    MessageType GetMessageType();
    Bstrlib::BString GetSender();
    // The address with every quote escaped (EscapeQuotes).
    Bstrlib::BString GetSenderAddress();
    Bstrlib::BString GetSubject();
    // The last primary recipient, or for MIME content the "to" header (parsed once per message object).
    Bstrlib::BString GetReceiver();
    Bstrlib::BString GetBody();
    bool IsBodyPlainText();
    bool IsBodyHTML();
    // The delivery time in UTC; all zero when unknown.
    platform::SYSTEMTIME GetTimeReceived();
    std::uint32_t GetSize();
    const MessageID& GetID() const { return id_; }
    bool GetUnread();
    // Opens the message when needed, then sets or clears the read bit in the store only when it changes.
    void SetUnread(bool unread);

    // The messaging program's actions; failures go to the debug output only.
    void Forward();
    void ReplyBySMS();
    void ReplyByMMS();

    // The text between the last "<" and the last ">" when the ">" follows the "<"; else the whole text.
    static Bstrlib::BString GetRawAddress(const Bstrlib::BString& text);
    // Every double quote preceded by a backslash.
    static Bstrlib::BString EscapeQuotes(const Bstrlib::BString& text);

    // For the body reader: the opened store message (null before the first successful open), and the
    // receiver as the MIME content gives it.
    platform::mapi::Message* GetOpenedMessage() const { return message_.get(); }
    std::uint32_t GetStatus() const { return status_; }
    bool IsMimeReceiverParsed() const { return mimeReceiverParsed_; }
    void MarkMimeReceiverParsed() { mimeReceiverParsed_ = true; }
    Bstrlib::BString& ReceiverField() { return receiver_; }

private:
    bool Open();
    void StartSmsCompose(const Bstrlib::BString& address);
    // Reads the recipient table into the receiver; false on a failure other than having no recipients.
    bool ReadRecipients();

    bool loaded_ = false;
    bool mimeReceiverParsed_ = false;
    MessageID id_;
    std::uint32_t status_ = 0;
    std::uint32_t flags_ = 0;
    std::uint32_t size_ = 0;
    Bstrlib::BString receiver_;
    Bstrlib::BString sender_;
    Bstrlib::BString senderAddress_;
    Bstrlib::BString subject_;
    Bstrlib::BString messageClass_;
    platform::SYSTEMTIME timeReceived_{};
    std::unique_ptr<platform::mapi::Message> message_;
    std::shared_ptr<platform::mapi::MsgStore> store_;
};

}  // namespace Parvel::database

namespace ondrel {
// A handle to a message shares its ownership: it outlives the collection's removal of it.
template <>
std::shared_ptr<Parvel::database::MailMessage> ICollection<Parvel::database::MailMessage>::GetItemHandle(
    std::uint32_t index);
}  // namespace ondrel
