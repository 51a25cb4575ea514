// Our seed text for the messaging store: what a running shell starts from and what tests write by hand.

#include "platform/MessageStore.h"
#include "platform/Text.h"

#include <charconv>
#include <optional>

namespace platform::message_store_simulation {

namespace {

namespace tags = mapi::tags;

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The bytes a seed text stands for; nullopt for an escape that does not stand for anything.
std::optional<std::string> Unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case '\\': bytes += '\\'; break;
            case 'x': {
                if (i + 2 >= text.size()) return std::nullopt;
                const auto high = HexDigit(text[i + 1]);
                const auto low = HexDigit(text[i + 2]);
                if (!high || !low) return std::nullopt;
                bytes += static_cast<char>(*high * 16 + *low);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::u16string> UnescapeText(std::string_view text) {
    const auto bytes = Unescape(text);
    if (!bytes) return std::nullopt;
    return Utf8ToUtf16(*bytes);
}

template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

class SeedReader {
public:
    explicit SeedReader(std::vector<std::string>* errors) : errors_(errors) {}

    void Line(std::size_t number, std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') return;
        const std::vector<std::string_view> fields = Fields(line);
        if (!Apply(fields)) Fail(number, line);
    }

    std::size_t Finish() {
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
            const auto transport = count == 3 ? UnescapeText(fields[2]) : std::optional<std::u16string>(u"");
            if (!name || !transport) return false;
            store_ = AddStore(*name, *transport);
            return true;
        }
        if (keyword == "message" && count == 2) {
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
            message_.Stream(tag, *bytes);
            return true;
        }
        return false;
    }

    void Flush() {
        if (!inMessage_) return;
        DeliverMessage(folder_, message_);
        inMessage_ = false;
        ++added_;
    }

    void Fail(std::size_t number, std::string_view line) {
        if (!errors_) return;
        constexpr std::size_t kShown = 60;
        errors_->push_back("line " + std::to_string(number) + ": " + std::string(line.substr(0, kShown)));
    }

    std::vector<std::string>* errors_;
    EntryId store_;
    EntryId folder_;
    MessageSpec message_;
    bool inMessage_ = false;  // message_ is being read
    std::size_t added_ = 0;
};

}  // namespace

std::size_t LoadSeed(std::string_view seed, std::vector<std::string>* errors) {
    SeedReader reader(errors);
    std::size_t number = 1;
    for (std::size_t start = 0; start < seed.size(); ++number) {
        std::size_t end = seed.find('\n', start);
        if (end == std::string_view::npos) end = seed.size();
        reader.Line(number, seed.substr(start, end - start));
        start = end + 1;
    }
    return reader.Finish();
}

}  // namespace platform::message_store_simulation
