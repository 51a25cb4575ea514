// Our seed text for the messaging store: what a running shell starts from and what tests write by hand.

#include "../seed/SeedText.h"
#include "platform/MessageStore.h"

#include <charconv>
#include <optional>

namespace platform::message_store_simulation {

namespace {

namespace tags = mapi::tags;

using seed::Fields;
using seed::ForEachLine;
using seed::Unescape;
using seed::UnescapeText;

// A whole field as a decimal number of the width the message property keeps; nullopt for anything else.
template <class T>
std::optional<T> Number(std::string_view text) {
    // from_chars takes no leading blank or plus sign, and the end check refuses leftovers: "12"
    // passes, "12x" and an empty field do not. A value out of range for T gives nullopt as well.
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Builds one message at a time. A message line opens it, the property lines after it fill it, and
// it is delivered when the next message or store line, or Finish, flushes it.
class SeedReader {
public:
    explicit SeedReader(std::vector<std::string>* errors) : errors_(errors) {}

    void Line(std::size_t number, std::string_view line) {
        const std::vector<std::string_view> fields = Fields(line);
        // A refused line is reported, and reading goes on with the next one.
        if (!Apply(fields)) Fail(number, line);
    }

    std::size_t Finish() {
        // The last message has no later line to flush it. The count returned is of messages, not
        // stores.
        Flush();
        return added_;
    }

private:
    bool Apply(const std::vector<std::string_view>& fields) {
        const std::string_view keyword = fields[0];
        const std::size_t count = fields.size();
        if (keyword == "store" && (count == 2 || count == 3)) {
            Flush();
            const auto name = UnescapeText(fields[1]);
            // Two fields mean that no transport was given, which becomes an empty text, so nullopt
            // is left to mean a text that could not be unescaped.
            const auto transport = count == 3 ? UnescapeText(fields[2]) : std::optional<std::u16string>(u"");
            if (!name || !transport) return false;
            store_ = AddStore(*name, *transport);
            return true;
        }
        if (keyword == "message" && count == 2) {
            // The message before this line is delivered first, while folder_ still names its
            // folder. If this line is then refused, inMessage_ stays false, so the property lines
            // under it are refused too and do not land in the earlier message.
            Flush();
            if (store_.empty()) return false;
            if (fields[1] == "inbox") folder_ = Inbox(store_);
            else if (fields[1] == "sent") folder_ = SentItems(store_);
            else if (fields[1] == "outbox") folder_ = Outbox(store_);
            else return false;
            message_ = MessageSpec();
            inMessage_ = true;
            return true;
        }
        if (!inMessage_) return false;
        if ((keyword == "class" || keyword == "subject") && count == 2) {
            const auto text = UnescapeText(fields[1]);
            if (!text) return false;
            if (keyword == "class") {
                message_.Class(*text);
            } else {
                message_.Subject(*text);
            }
            return true;
        }
        if (keyword == "sender" && count == 3) {
            const auto name = UnescapeText(fields[1]);
            const auto address = UnescapeText(fields[2]);
            if (!name || !address) return false;
            message_.Sender(*name, *address);
            return true;
        }
        if (keyword == "recipient" && (count == 2 || count == 3)) {
            const auto type = Number<std::int32_t>(fields[1]);
            // An absent name and an unreadable one both leave this empty; the field count tells
            // them apart, and only the unreadable one is refused. An absent name goes on as null,
            // which gives a recipient without a display name.
            const auto name = count == 3 ? UnescapeText(fields[2]) : std::optional<std::u16string>();
            if (!type || (count == 3 && !name)) return false;
            message_.Recipient(*type, name ? name->c_str() : nullptr);
            return true;
        }
        if (keyword == "time" && count == 2) {
            const auto time = Number<std::uint64_t>(fields[1]);
            if (!time) return false;
            message_.DeliveryTime(*time);
            return true;
        }
        if ((keyword == "flags" || keyword == "status" || keyword == "size") && count == 2) {
            const auto value = Number<std::uint32_t>(fields[1]);
            if (!value) return false;
            // Read as unsigned so that all 32 bits can be written in decimal: 4294967295 becomes
            // -1 in the signed property.
            const auto number = static_cast<std::int32_t>(*value);
            if (keyword == "flags") {
                message_.Flags(number);
            } else if (keyword == "status") {
                message_.Status(number);
            } else {
                message_.Size(number);
            }
            return true;
        }
        if ((keyword == "plain" || keyword == "html" || keyword == "mime") && count == 2) {
            const auto bytes = Unescape(fields[1]);
            if (!bytes) return false;
            const mapi::ULONG tag = keyword == "plain" ? tags::kPlainBody
                                    : keyword == "html" ? tags::kHtmlBody
                                                        : tags::kMimeContent;
            // Bodies stay bytes as unescaped; they are not turned into UTF-16 as the text fields
            // are.
            message_.Stream(tag, *bytes);
            return true;
        }
        return false;
    }

    void Flush() {
        if (!inMessage_) return;
        DeliverMessage(folder_, message_);
        // Cleared once delivered, so that a further Flush does not deliver the same message again.
        inMessage_ = false;
        ++added_;
    }

    void Fail(std::size_t number, std::string_view line) {
        // Without a list to fill, refused lines are skipped silently.
        if (!errors_) return;
        constexpr std::size_t kShown = 60;
        errors_->push_back("line " + std::to_string(number) + ": " + std::string(line.substr(0, kShown)));
    }

    std::vector<std::string>* errors_;
    // Empty until the first store line succeeds, which is how a message line can tell that it has
    // no store to go to.
    EntryId store_;
    EntryId folder_;
    MessageSpec message_;
    bool inMessage_ = false;  // message_ is being read
    std::size_t added_ = 0;
};

}  // namespace

// Refused lines do not stop the load, but an exception from AddStore or DeliverMessage, such as a
// full store file, passes through to the caller.
std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors) {
    SeedReader reader(errors);
    ForEachLine(seed, [&reader](std::size_t number, std::string_view line) { reader.Line(number, line); });
    return reader.Finish();
}

}  // namespace platform::message_store_simulation
