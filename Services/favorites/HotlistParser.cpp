#include "HotlistParser.h"

#include "Bstrlib/BStringBatch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace Parvel::Services::WebFavorites {
namespace {

constexpr std::string_view kHeader = "Opera Hotlist version 2.0";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxVersionDigits = 10;
constexpr std::size_t kMaxStampDigits = 20;  // "ID" and "CREATED"
constexpr std::uint64_t kAcceptedVersion = 3;

// ' ', and '\t' '\n' '\v' '\f' '\r', which follow each other.
constexpr bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }
constexpr bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text being read and the position in it, with the reading steps the grammar is made of.
class HotlistCursor {
public:
    explicit HotlistCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }
    char Current() const { return AtEnd() ? '\0' : text_[position_]; }
    bool LooksAt(std::string_view prefix) const {
        return text_.size() - position_ >= prefix.size() && text_.compare(position_, prefix.size(), prefix) == 0;
    }

    // Passes over white space, line ends included. Runs are a few characters (a line end and an indent): a
    // plain loop beats the library's unrolled search here.
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[position_])) ++position_;
    }

    // On a match, passes over the token and the white space after it.
    bool MatchToken(std::string_view token) {
        if (!LooksAt(token)) return false;
        position_ += token.size();
        SkipBlanks();
        return true;
    }

    // A key: its name, "=" and the spaces and tabs after it (never a line end, so an empty value stays empty).
    // Nothing is passed over when it does not match.
    bool MatchKey(std::string_view name) {
        const std::size_t start = position_;
        if (!MatchToken(name) || Current() != '=') {
            position_ = start;
            return false;
        }
        ++position_;
        while (Current() == ' ' || Current() == '\t') ++position_;
        return true;
    }

    // A decimal number of at most `maxDigits` digits (no digit reads 0; a larger value saturates); no value
    // when more digits follow.
    std::optional<std::uint64_t> ReadNumber(std::size_t maxDigits) {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        constexpr std::uint64_t kAnyDigitFits = (kMax - 9) / 10;  // up to here, no digit can overflow
        std::uint64_t value = 0;
        for (std::size_t digits = 0; IsDigit(Current()); ++digits, ++position_) {
            if (digits == maxDigits) return std::nullopt;
            const auto digit = static_cast<std::uint64_t>(Current() - '0');
            const bool fits = value <= kAnyDigitFits || value <= (kMax - digit) / 10;
            value = fits ? value * 10 + digit : kMax;
        }
        return value;
    }

    // The rest of the line.
    std::string_view ReadValue() {
        const std::size_t start = position_;
        position_ = LineEndFrom(start);
        return text_.substr(start, position_ - start);
    }

    // Moves to the next ',' or line end (or the end of the text).
    void SkipToCommaOrLineEnd() {
        const std::size_t found = text_.find_first_of(",\r\n", position_);
        position_ = found == std::string_view::npos ? text_.size() : found;
    }

    // Moves to the first line from here on (this one included when the position starts it) whose first
    // character is `first`, or to the end of the text.
    void SkipToLineBeginningWith(char first) {
        for (std::size_t at = text_.find(first, position_); at != std::string_view::npos; at = text_.find(first, at + 1)) {
            if (at == 0 || IsLineEnd(text_[at - 1])) {
                position_ = at;
                return;
            }
        }
        position_ = text_.size();
    }

    // Passes over the lines ahead that hold a key ("name=value"), up to the next entry. True when one of them
    // is the key `named` (nothing asked: false).
    bool SkipKeyLines(std::string_view named = {}) {
        bool seen = false;
        for (SkipBlanks(); !AtEnd() && Current() != '#' && Current() != '-'; SkipBlanks()) {
            const std::size_t start = position_;
            const std::string_view line = ReadValue();
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                position_ = start;
                return seen;
            }
            if (!named.empty() && TrimmedKey(line.substr(0, equals)) == named) seen = true;
        }
        return seen;
    }

private:
    static std::string_view TrimmedKey(std::string_view key) {
        while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
        return key;
    }

    // The first line end ('\n' or '\r') from `start` on, or the end of the text.
    std::size_t LineEndFrom(std::size_t start) {
        const std::size_t newline = nextNewline_.Within(text_, start, text_.size());
        return nextCarriageReturn_.Within(text_, start, newline);
    }

    // The next place of one character, kept between searches. Reading moves forward, so each byte of the text is
    // searched over about once; a search looks at least kLookAhead bytes ahead, so that a character the text
    // lacks (most hotlists have no '\r') costs a search every few kilobytes, not one every line, and never one
    // over the whole text ahead of reading it.
    class NextOccurrence {
    public:
        explicit NextOccurrence(char wanted) : wanted_(wanted) {}

        // The first position in [start, limit) holding the character, or limit.
        std::size_t Within(std::string_view text, std::size_t start, std::size_t limit) {
            const bool known =
                start >= searchedFrom_ && start <= found_ && (found_ < searchedTo_ || limit <= searchedTo_);
            if (!known) {
                const std::size_t end = std::max(limit, std::min(text.size(), start + kLookAhead));
                const void* at = end > start ? std::memchr(text.data() + start, wanted_, end - start) : nullptr;
                searchedFrom_ = start;
                searchedTo_ = end;
                found_ = at == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
            }
            return std::min(found_, limit);
        }

    private:
        static constexpr std::size_t kLookAhead = 4096;
        char wanted_;
        // The search over [searchedFrom_, searchedTo_) found the character at found_, or did not (found_ is then
        // searchedTo_); it answers every start up to found_. Nothing is searched yet.
        std::size_t searchedFrom_ = std::string_view::npos;
        std::size_t searchedTo_ = 0;
        std::size_t found_ = 0;
    };

    std::string_view text_;
    std::size_t position_ = 0;
    NextOccurrence nextNewline_{'\n'};
    NextOccurrence nextCarriageReturn_{'\r'};
};

std::int32_t SaturatedId(std::uint64_t value) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The options line: a comma-separated list that must accept the encoding and the version; other options are
// passed over.
bool ReadOptions(HotlistCursor& cursor) {
    bool encodingAccepted = false;
    bool versionAccepted = false;
    do {
        if (cursor.MatchKey("encoding")) {
            if (!cursor.LooksAt("utf8")) return false;
            encodingAccepted = true;
        } else if (cursor.MatchKey("version")) {
            if (cursor.ReadNumber(kMaxVersionDigits) != kAcceptedVersion) return false;
            versionAccepted = true;
        }
        cursor.SkipToCommaOrLineEnd();
    } while (cursor.MatchToken(","));
    return encodingAccepted && versionAccepted;
}

// What reading one "#URL" entry gave.
enum class EntryRead { Favorite, PassedOver, Broken };

// One "#URL" entry after its token. Names and addresses are UTF-8 (text that is not UTF-8 reads as empty). An
// entry without its "URL" key holds no favourite: browsers write such entries (with or without a "NAME"), and
// the reading goes on after its keys. Only an address without its name breaks the list.
EntryRead ReadFavorite(HotlistCursor& cursor, Bstrlib::BStringBatch& texts, WebFavoriteCollection& favorites) {
    if (!cursor.MatchKey("ID")) return EntryRead::Broken;
    const std::optional<std::uint64_t> id = cursor.ReadNumber(kMaxStampDigits);
    if (!id) return EntryRead::Broken;
    cursor.SkipBlanks();
    if (!cursor.MatchKey("NAME")) return cursor.SkipKeyLines("URL") ? EntryRead::Broken : EntryRead::PassedOver;
    const std::string_view name = cursor.ReadValue();
    cursor.SkipBlanks();
    if (cursor.MatchKey("CREATED")) {
        if (!cursor.ReadNumber(kMaxStampDigits)) return EntryRead::Broken;
        cursor.SkipBlanks();
    }
    if (!cursor.MatchKey("URL")) {
        cursor.SkipKeyLines();
        return EntryRead::PassedOver;
    }
    const std::string_view url = cursor.ReadValue();
    favorites.AddItem(WebFavorite{SaturatedId(*id), texts.FromUTF8(name), {}, texts.FromUTF8(url)});
    cursor.SkipKeyLines();
    return EntryRead::Favorite;
}

// The entries; a hotlist's texts live and die together, so they are made in one batch.
void ReadEntries(HotlistCursor& cursor, bool skipFolderContents, std::uint32_t maximumCount,
                 WebFavoriteCollection& favorites) {
    Bstrlib::BStringBatch texts;
    for (std::uint32_t count = 0;;) {
        cursor.SkipBlanks();
        if (cursor.AtEnd() || count == maximumCount) return;
        if (cursor.MatchToken("#FOLDER")) {
            cursor.SkipToLineBeginningWith(skipFolderContents ? '-' : '#');
        } else if (cursor.MatchToken("#URL")) {
            const EntryRead read = ReadFavorite(cursor, texts, favorites);
            if (read == EntryRead::Broken) return;
            if (read == EntryRead::Favorite) ++count;
        } else if (cursor.Current() == '#') {
            // An entry of a kind that holds no favourite (a separator, a note, ...): its line and its keys.
            cursor.ReadValue();
            cursor.SkipKeyLines();
        } else if (!cursor.MatchToken("-")) {
            return;
        }
    }
}

}  // namespace

WebFavoriteCollectionPtr ParseHotlist(std::string_view bytes, bool skipFolderContents, std::uint32_t maximumCount) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    HotlistCursor cursor(bytes.substr(0, bytes.find('\0')));
    if (!cursor.MatchToken(kHeader) || !cursor.MatchToken("Options:") || !ReadOptions(cursor)) return nullptr;
    WebFavoriteCollectionPtr favorites(new WebFavoriteCollection());
    ReadEntries(cursor, skipFolderContents, maximumCount, *favorites);
    return favorites;
}

}  // namespace Parvel::Services::WebFavorites
