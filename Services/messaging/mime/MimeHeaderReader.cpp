/*
 * Reads the headers of a MIME part byte by byte into part_.headers, with names in lower case. Feed
 * is a state machine gathering name_ and value_; a header is stored only when the first byte of
 * the next line shows that it does not continue there. The blank line leads to EndOfHeaders, which
 * takes the media type from the stored headers and therefore has to run after the last
 * StoreHeader.
 */
#include "mime/MimeHeaderReader.h"

namespace Parvel::Services::Messaging {
namespace {

constexpr std::string_view kHeaderBlanks = " \t";

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// "text/plain; charset=\"koi8-r\"": the media type, then each parameter with its quotes stripped.
MimeHeader ParseContentType(std::string name, std::string_view text) {
    MimeHeader header{std::move(name), {}, {}};
    text = Trimmed(text, kHeaderBlanks);
    const std::size_t semicolon = text.find(';');
    header.value = std::string(Trimmed(text.substr(0, semicolon), kHeaderBlanks));
    std::string_view parameters = semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
    while (!parameters.empty()) {
        const std::size_t end = parameters.find(';');
        const std::string_view parameter = parameters.substr(0, end);
        // The separator goes with its parameter, so a final ";" ends the loop instead of adding an
        // empty parameter.
        parameters.remove_prefix(end == std::string_view::npos ? parameters.size() : end + 1);
        const std::size_t equals = parameter.find('=');
        const std::string_view key = Trimmed(parameter.substr(0, equals), kHeaderBlanks);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : Trimmed(parameter.substr(equals + 1), kHeaderBlanks);
        while (!value.empty() && value.front() == '"') value.remove_prefix(1);
        while (!value.empty() && value.back() == '"') value.remove_suffix(1);
        // A repeated parameter keeps its last value, and one without "=" gets an empty value.
        header.parameters.insert_or_assign(std::string(key), std::string(value));
    }
    return header;
}

}  // namespace

FeedResult MimeHeaderReader::Feed(char byte) {
    switch (state_) {
    case State::FirstLineStart:
        // Content that starts with its blank line has no headers at all.
        if (byte == '\n') return EndOfHeaders();
        if (byte == ':') return FeedResult::Rejected;
        // A "\r" is passed over here, so a blank first line written as "\r\n" is still recognised
        // by its "\n".
        if (!IsBlank(byte) && byte != '\r') {
            name_.assign(1, AsciiLower(byte));
            state_ = State::Name;
        }
        return FeedResult::Continue;
    case State::Name:
        if (byte == ':') {
            state_ = State::BeforeValue;
        } else if (!IsBlank(byte)) {
            name_ += AsciiLower(byte);
        }
        return FeedResult::Continue;
    case State::BeforeValue:
        // A line may end before any value; value_ is then still empty, and a folded line can fill
        // it.
        if (byte == '\r') {
            state_ = State::AfterCr;
        } else if (byte == '\n') {
            state_ = State::LineEnd;
        } else if (!IsBlank(byte)) {
            value_.assign(1, byte);
            state_ = State::Value;
        }
        return FeedResult::Continue;
    case State::Value:
        if (byte == '\r') {
            state_ = State::AfterCr;
        } else if (byte == '\n') {
            state_ = State::LineEnd;
        } else {
            value_ += byte;
        }
        return FeedResult::Continue;
    case State::AfterCr:
        // Stray bytes after a "\r" are skipped until the "\n" comes.
        if (byte != '\n') return FeedResult::Rejected;
        state_ = State::LineEnd;
        return FeedResult::Continue;
    case State::LineEnd:
        if (IsBlank(byte)) {
            state_ = State::Value;  // a folded line goes on without its line break and its first blank
        } else if (byte == '\r') {
            // The state stays LineEnd, so the "\n" of this blank line reaches the next branch,
            // where StoreHeader finds an empty name and does nothing.
            StoreHeader();
        } else if (byte == '\n') {
            StoreHeader();
            return EndOfHeaders();
        } else {
            StoreHeader();
            name_.assign(1, AsciiLower(byte));
            state_ = State::Name;
        }
        return FeedResult::Continue;
    }
    return FeedResult::Continue;
}

void MimeHeaderReader::StoreHeader() {
    if (name_.empty()) return;
    MimeHeader header = name_ == "content-type" ? ParseContentType(std::move(name_), value_)
                                                : MimeHeader{std::move(name_), std::move(value_), {}};
    // The key is copied first because the header is moved in the same call. Of two headers with
    // one name, the later wins.
    const std::string key = header.name;
    part_.headers.insert_or_assign(key, std::move(header));
    // A moved-from string has unspecified content, and leftovers in value_ would show up in a
    // following header without a value.
    name_.clear();
    value_.clear();
}

FeedResult MimeHeaderReader::EndOfHeaders() {
    // MIME reads a part without a content type as plain text.
    std::string_view media = "text/plain";
    if (const MimeHeader* contentType = part_.FindHeader("content-type")) media = contentType->value;
    // Without a slash both type and subtype become the whole value: "text" gives "text" twice.
    // Lower case lets handlers compare them with plain literals.
    const std::size_t slash = media.find('/');
    part_.type = AsciiLowered(media.substr(0, slash));
    part_.subtype = AsciiLowered(slash == std::string_view::npos ? media : media.substr(slash + 1));
    return FeedResult::HeadersComplete;
}

}  // namespace Parvel::Services::Messaging
