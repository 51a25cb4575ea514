/*
 * Loads one store entry lazily and answers questions about it from cached fields. SetID binds an
 * entry and a store and marks the cache stale; the next getter calls LoadProperties, which opens
 * the entry through Open, copies a fixed set of properties into the fields and lets ReadRecipients
 * fill the receiver. The getters ignore the load's result, so after a failure they answer with
 * whatever the fields hold, and the next one tries again. SetUnread works on the store directly
 * and keeps the cached flags in step.
 */
#include "store/MailMessage.h"

#include "body/MessageBodyText.h"
#include "Time.h"

namespace Parvel::database {

namespace mapi = platform::mapi;
namespace tags = platform::mapi::tags;

namespace {

// The properties LoadProperties reads, in order; the required ones make the message incomplete when missing.
constexpr mapi::ULONG kLoadTags[] = {tags::kEntryId,   tags::kSenderName,   tags::kSenderEmailAddress,
                                     tags::kSubject,   tags::kDeliveryTime, tags::kSize,
                                     tags::kMessageClass, tags::kMessageFlags, tags::kMessageStatus};
// Indexed by the same positions as kLoadTags: a tag added or moved there needs the same edit here
// and in the switch of LoadProperties.
constexpr bool kRequired[] = {true, false, true, false, true, true, true, false, false};

Bstrlib::BString TextOf(const mapi::PropValue& value) {
    return Bstrlib::BString(value.text.data(), static_cast<std::int32_t>(value.text.size()));
}

}  // namespace

void MailMessage::SetID(const MessageID& id, std::shared_ptr<mapi::MsgStore> store) {
    // GetID hands out a reference to id_, so a caller may pass the message's own identifier back;
    // that self-assignment is skipped.
    if (&id != &id_) id_ = id;
    store_ = std::move(store);
    loaded_ = false;
    mimeReceiverParsed_ = false;
    status_ = 0;
    flags_ = 0;
    size_ = 0;
}

bool MailMessage::Open() {
    if (message_) return true;
    if (!store_) return false;
    return store_->OpenEntry(id_.Bytes(), 0, &message_) >= 0 && message_;
}

bool MailMessage::LoadProperties(bool force) {
    if (!force && loaded_) return true;
    // Cleared first, so a forced reload that fails leaves the message unloaded and the next getter
    // reads again.
    loaded_ = false;
    if (!store_ || !Open()) return false;
    std::vector<mapi::PropValue> values;
    if (message_->GetProps(std::vector<mapi::ULONG>(std::begin(kLoadTags), std::end(kLoadTags)), mapi::kUnicode,
                           &values) < 0)
        return false;
    bool incomplete = false;
    for (std::size_t position = 0; position < values.size() && position < std::size(kLoadTags); ++position) {
        const mapi::PropValue& value = values[position];
        // An error tag stands where the store has no value, and the field then keeps its former
        // content. A missing subject (position 3) is tolerated; a missing sender address (position
        // 2) makes the load incomplete, yet the loop still takes the remaining fields.
        if (value.tag == mapi::kErrorTag) {
            incomplete = incomplete || kRequired[position];
            continue;
        }
        switch (position) {
            case 1: sender_ = TextOf(value); break;
            case 2: senderAddress_ = EscapeQuotes(TextOf(value)); break;
            case 3: subject_ = TextOf(value); break;
            case 4:
                timeReceived_ = Services::Time::FromFileTime(platform::UInt64ToFileTime(value.time)).GetSystemTime();
                break;
            case 5: size_ = static_cast<std::uint32_t>(value.number); break;
            case 6: messageClass_ = TextOf(value); break;
            case 7: flags_ = static_cast<std::uint32_t>(value.number); break;
            case 8: status_ = static_cast<std::uint32_t>(value.number); break;
            default: break;
        }
    }
    // ReadRecipients stands first because && would otherwise skip it, and leave the receiver
    // unread, whenever a required property is missing.
    loaded_ = ReadRecipients() && !incomplete;
    return loaded_;
}

bool MailMessage::ReadRecipients() {
    std::unique_ptr<mapi::Table> table;
    const platform::HRESULT opened = message_->GetRecipientTable(0, &table);
    // Having no recipients is a valid state, not a failure: the receiver stays as it was and the
    // load can still succeed.
    if (opened == mapi::kNoRecipients) return true;
    if (opened < 0 || !table) return false;
    for (;;) {
        std::vector<mapi::Row> rows;
        // Rows are fetched one at a time until an empty batch marks the end. A failure midway
        // fails the load, though a receiver taken from an earlier row stays.
        if (table->QueryRows(1, &rows) < 0) return false;
        if (rows.empty()) return true;
        bool primary = false;
        const mapi::PropValue* name = nullptr;
        for (const mapi::PropValue& value : rows.front()) {
            if (value.tag == tags::kRecipientType) primary = value.number == 1;
            // Points into rows, which lives until the end of this pass. Type and name are
            // collected first and judged after the loop, so their order within the row does not
            // matter.
            if (value.tag == tags::kDisplayName) name = &value;
        }
        if (primary && name) receiver_ = TextOf(*name);
    }
}

MessageType MailMessage::GetMessageType() {
    LoadProperties(false);
    // The class must match in full; any other class, or the empty one before a first load, falls
    // through to Other.
    if (messageClass_ == u"IPM.SMStext" || messageClass_ == u"IPM.SMStext.SIM") return MessageType::SMS;
    if (messageClass_ == u"IPM.MMS") return MessageType::MMS;
    if (messageClass_ == u"IPM.Note") return MessageType::Email;
    return MessageType::Other;
}

Bstrlib::BString MailMessage::GetSender() {
    LoadProperties(false);
    return sender_;
}

Bstrlib::BString MailMessage::GetSenderAddress() {
    LoadProperties(false);
    return senderAddress_;
}

Bstrlib::BString MailMessage::GetSubject() {
    LoadProperties(false);
    return subject_;
}

Bstrlib::BString MailMessage::GetReceiver() {
    LoadProperties(false);
    if ((status_ & kMimeContent) != 0 && !mimeReceiverParsed_) {
        // Set before the parse, so a parse that finds nothing is not repeated by later calls;
        // SetID clears it.
        mimeReceiverParsed_ = true;
        ReadMimeReceiver(*this);
    }
    return receiver_;
}

Bstrlib::BString MailMessage::GetBody() {
    LoadProperties(false);
    return ReadBodyText(*this);
}

bool MailMessage::IsBodyPlainText() {
    LoadProperties(false);
    // MIME content counts as plain text here even when the plain text bit is clear.
    return (status_ & (kMimeContent | kPlainText)) != 0;
}

bool MailMessage::IsBodyHTML() {
    LoadProperties(false);
    return (status_ & kHtml) != 0;
}

platform::SYSTEMTIME MailMessage::GetTimeReceived() {
    LoadProperties(false);
    return timeReceived_;
}

std::uint32_t MailMessage::GetSize() {
    LoadProperties(false);
    return size_;
}

bool MailMessage::GetUnread() {
    LoadProperties(false);
    return (flags_ & 1) == 0;
}

void MailMessage::SetUnread(bool unread) {
    if (!Open()) return;
    std::vector<mapi::PropValue> values;
    // The flags are read fresh from the store, not from the cache, so the other bits written back
    // are current. The tag is checked too, since a successful call can still carry an error entry
    // in place of the value.
    if (message_->GetProps({tags::kMessageFlags}, mapi::kUnicode, &values) < 0 || values.empty() ||
        values.front().tag != tags::kMessageFlags)
        return;
    const std::uint32_t before = static_cast<std::uint32_t>(values.front().number);
    // Bit 0 means read: flags 0x11 become 0x10 when marked unread, and the remaining bits are
    // kept.
    const std::uint32_t after = unread ? (before & ~1u) : (before | 1u);
    flags_ = before;
    if (after == before) return;
    // The cache takes the new flags after the store has accepted them; on a failure it keeps what
    // the store last reported.
    if (message_->SetProps({mapi::PropValue::Long(tags::kMessageFlags, static_cast<std::int32_t>(after))}) >= 0)
        flags_ = after;
}

Bstrlib::BString MailMessage::GetRawAddress(const Bstrlib::BString& text) {
    const std::int32_t open = text.reversefind(u"<", text.length());
    const std::int32_t close = text.reversefind(u">", text.length());
    // For "X <12>" open is 2 and close is 5, so midstr takes 2 characters from position 3 and
    // gives "12". With "<>" the result is empty.
    if (open < 0 || close < 0 || close < open) return text;
    return text.midstr(open + 1, close - open - 1);
}

Bstrlib::BString MailMessage::EscapeQuotes(const Bstrlib::BString& text) {
    Bstrlib::BString result = text;
    result.findreplace(u"\"", u"\\\"");
    return result;
}

}  // namespace Parvel::database

namespace ondrel {
template <>
std::shared_ptr<Parvel::database::MailMessage> ICollection<Parvel::database::MailMessage>::GetItemHandle(
    std::uint32_t index) {
    // The handle joins the ownership that already exists through weak_from_this; building a new
    // shared_ptr from the raw pointer would delete the message twice. An index without an item
    // gives null.
    Parvel::database::MailMessage* message = GetItem(index);
    return message != nullptr ? message->weak_from_this().lock() : nullptr;
}
}  // namespace ondrel
