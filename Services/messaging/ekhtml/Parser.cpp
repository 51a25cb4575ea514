/*
 * Cuts HTML that arrives in pieces into text, tags and comments and hands them to callbacks. Feed
 * copies input into one buffer and calls Flush when it is full; Flush scans construct after
 * construct from the front and moves the unfinished rest to the start. An unfinished construct
 * keeps its kind in construct_ and its position in resume_, so the next Flush goes on where the
 * last one stopped. Feed can return with unreported bytes in the buffer, so the owner has to call
 * Flush after the last piece.
 */
#include "ekhtml/Parser.h"

#include "ekhtml/CharacterClasses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace ekhtml {
namespace {

// Works in place and on ASCII letters only, so the length and any UTF-8 bytes stay as they are.
void UpperCase(char* text, std::size_t length) {
    std::transform(text, text + length, text, [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
}

}  // namespace

// The sum is kept to 32 bits and wraps for longer names. "BR" gives 5381 * 33 + 82 = 177655, then
// 177655 * 33 + 66 = 5862681.
std::size_t Parser::NameHash::operator()(const std::string& name) const {
    std::uint32_t hash = 5381;
    for (auto c = name.rbegin(); c != name.rend(); ++c) hash = hash * 33 + static_cast<unsigned char>(*c);
    return hash;
}

Parser::Parser(Reallocate reallocate) : reallocate_(reallocate), tagCallbacks_(64) {
    buffer_ = static_cast<char*>(reallocate_(nullptr, kBufferStep));
    if (buffer_ == nullptr) throw std::bad_alloc();
    capacity_ = kBufferStep;
}

Parser::~Parser() { fast_free(buffer_); }

// Registering a name again replaces both of its callbacks, even with empty ones. Lookups use the
// upper-cased name from the markup, so a name registered in lower case is never found.
void Parser::SetTagCallbacks(std::string name, StartTagCallback start, EndTagCallback end) {
    tagCallbacks_.insert_or_assign(std::move(name), TagCallbacks{std::move(start), std::move(end)});
}

void Parser::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        // Flushing comes first because it usually frees room without an allocation; the buffer
        // grows only when one unfinished construct fills it from the front.
        if (held_ == capacity_ && !Flush() && !Grow()) return;
        const std::size_t count = std::min(capacity_ - held_, bytes.size());
        std::memcpy(buffer_ + held_, bytes.data(), count);
        held_ += count;
        bytes.remove_prefix(count);
    }
}

bool Parser::Grow() {
    const std::size_t size = capacity_ + kBufferStep;
    char* grown = static_cast<char*>(reallocate_(buffer_, size));
    if (grown == nullptr) {
        std::fprintf(stderr, "BAD! Can't allocate %d bytes in ekhtml_buffer_grow\n", static_cast<int>(size));
        return false;
    }
    // Replaced only after the check, so a failed growth leaves the old block, its size and its
    // bytes in use.
    buffer_ = grown;
    capacity_ = size;
    return true;
}

bool Parser::Flush() {
    std::size_t start = 0;
    while (start < held_) {
        const std::optional<std::size_t> consumed = ScanConstruct(start);
        if (!consumed) break;
        start += *consumed;
        // The break above skips this reset, so an unfinished construct keeps its state for the
        // next call.
        construct_ = Construct::None;
        resume_ = 0;
    }
    // The unfinished construct moves to offset 0, where the next Flush begins. Its saved offsets
    // stay right because they count from its "<".
    std::memmove(buffer_, buffer_ + start, held_ - start);
    held_ -= start;
    return start > 0;
}

std::optional<std::size_t> Parser::ScanConstruct(std::size_t start) {
    if (construct_ == Construct::None) {
        if (buffer_[start] != '<') return ScanData(start, start);
        if (start + 1 >= held_) return std::nullopt;
        const char next = buffer_[start + 1];
        if (Is(next, kLetter)) {
            construct_ = Construct::StartTag;
            tagState_ = TagState::Name;
        } else if (next == '/') {
            construct_ = Construct::EndTag;
        } else if (next == '!') {
            // Four bytes are needed to tell "<!--" from other "<!" markup.
            if (start + 3 >= held_) return std::nullopt;
            const bool comment = buffer_[start + 2] == '-' && buffer_[start + 3] == '-';
            construct_ = comment ? Construct::Comment : Construct::Special;
        } else {
            return ScanData(start, start + 1);  // a "<" that starts no tag is text
        }
    }
    switch (construct_) {
    case Construct::StartTag:
        return ScanStartTag(start);
    case Construct::EndTag:
        return ScanEndTag(start);
    case Construct::Special:
        return ScanSpecial(start);
    case Construct::Comment:
        return ScanComment(start);
    case Construct::None:
        break;
    }
    return std::nullopt;
}

// The search begins at from, so that a "<" taken as text is not found again; otherwise the run
// would be empty and Flush would never advance. "a < b" arrives as "a " and "< b".
std::size_t Parser::ScanData(std::size_t start, std::size_t from) {
    const void* less = std::memchr(buffer_ + from, '<', held_ - from);
    const std::size_t end = less == nullptr ? held_ : static_cast<std::size_t>(static_cast<const char*>(less) - buffer_);
    if (data_) data_(View(start, end - start));
    return end - start;
}

// A state machine that can stop at any byte. A step that runs out of input saves its offset and
// leaves tagState_ alone, so the next call repeats the same step from there and simply lengthens
// the same run.
std::optional<std::size_t> Parser::ScanStartTag(std::size_t start) {
    if (held_ - start < 3) return std::nullopt;
    std::size_t i = start + std::max<std::size_t>(resume_, 1);
    auto skip = [&](CharacterClass characterClass) {
        while (i < held_ && Is(buffer_[i], characterClass)) ++i;
        return i < held_;
    };
    auto suspend = [&] {
        resume_ = i - start;
        return std::nullopt;
    };
    for (;;) {
        switch (tagState_) {
        case TagState::Name:
            if (!skip(kTagName)) return suspend();
            // Measured from the byte after "<" and not from where this call resumed, so a name
            // split over several flushes gets its full length.
            nameLength_ = i - start - 1;
            tagState_ = TagState::BeforeAttribute;
            break;
        case TagState::BeforeAttribute:
            if (!skip(kBlank)) return suspend();
            if (Is(buffer_[i], kAttributeNameStart)) {
                pending_ = PendingAttribute{i - start, 0, 0, 0, false};
                tagState_ = TagState::AttributeName;
            } else {
                // A byte that cannot start an attribute, such as "/" or a digit, ends the
                // attribute list: in "<a / href=x>" the href is passed over.
                tagState_ = TagState::SkipToEnd;
            }
            break;
        case TagState::AttributeName:
            if (!skip(kAttributeName)) return suspend();
            pending_.nameLength = i - start - pending_.nameStart;
            tagState_ = TagState::AfterAttributeName;
            break;
        case TagState::AfterAttributeName:
            if (!skip(kBlank)) return suspend();
            if (buffer_[i] == '=') {
                ++i;
                tagState_ = TagState::BeforeValue;
            } else {
                pendingAttributes_.push_back(pending_);
                tagState_ = TagState::BeforeAttribute;
            }
            break;
        case TagState::BeforeValue:
            if (!skip(kBlank)) return suspend();
            // Set before any value is seen, so "a=" directly before ">" reports an empty value
            // rather than none.
            pending_.hasValue = true;
            if (buffer_[i] == '"' || buffer_[i] == '\'') {
                quote_ = buffer_[i++];
                tagState_ = TagState::QuotedValue;
            } else {
                tagState_ = TagState::UnquotedValue;
            }
            pending_.valueStart = i - start;
            break;
        case TagState::QuotedValue:
            // A "<" or ">" ends even a quoted value: the tag ends there.
            while (i < held_ && buffer_[i] != quote_ && buffer_[i] != '<' && buffer_[i] != '>') ++i;
            if (i == held_) return suspend();
            pending_.valueLength = i - start - pending_.valueStart;
            // Only the closing quote is consumed; a "<" or ">" is left for SkipToEnd. With
            // title="x>y" the value is x, and the rest from y on becomes text.
            if (buffer_[i] == quote_) ++i;
            pendingAttributes_.push_back(pending_);
            tagState_ = TagState::BeforeAttribute;
            break;
        case TagState::UnquotedValue:
            if (!skip(kUnquotedValue)) return suspend();
            // The first byte outside the class ends the value: x,y gives x, and the comma then
            // leads to SkipToEnd.
            pending_.valueLength = i - start - pending_.valueStart;
            pendingAttributes_.push_back(pending_);
            tagState_ = TagState::BeforeAttribute;
            break;
        case TagState::SkipToEnd:
            while (i < held_ && buffer_[i] != '<' && buffer_[i] != '>') ++i;
            if (i == held_) return suspend();
            // A "<" is not consumed, so it opens the next construct: "<b <i>" reports B, then I.
            if (buffer_[i] == '>') ++i;
            ReportStartTag(start);
            return i - start;
        }
    }
}

// Offsets become views only now, with the whole tag in the buffer, because earlier views would
// dangle once the buffer moved or grew. Only the tag name is upper-cased; attribute names keep
// their case.
void Parser::ReportStartTag(std::size_t start) {
    char* name = buffer_ + start + 1;
    UpperCase(name, nameLength_);
    for (const PendingAttribute& pending : pendingAttributes_) {
        Attribute attribute{View(start + pending.nameStart, pending.nameLength), std::nullopt};
        if (pending.hasValue) attribute.value = View(start + pending.valueStart, pending.valueLength);
        attributes_.push_back(attribute);
    }
    const std::string_view tag(name, nameLength_);
    const StartTagCallback* callback = &defaultStart_;
    if (!tagCallbacks_.empty()) {
        const auto found = tagCallbacks_.find(std::string(tag));
        if (found != tagCallbacks_.end() && found->second.start) callback = &found->second.start;
    }
    if (*callback) (*callback)(tag, attributes_);
    pendingAttributes_.clear();
    attributes_.clear();
}

void Parser::ReportEndTag(std::string_view name) {
    const EndTagCallback* callback = &defaultEnd_;
    if (!tagCallbacks_.empty()) {
        const auto found = tagCallbacks_.find(std::string(name));
        if (found != tagCallbacks_.end() && found->second.end) callback = &found->second.end;
    }
    if (*callback) (*callback)(name);
}

// The name is all that stands before the next "<" or ">", less trailing blanks: "</p >" gives "P"
// and "</p x>" gives "P X".
std::optional<std::size_t> Parser::ScanEndTag(std::size_t start) {
    const std::size_t nameStart = start + 2;
    if (nameStart >= held_) return std::nullopt;
    const char first = buffer_[nameStart];
    if (!Is(first, kLetter)) {
        if (first == '>' || first == '<') {
            // "</>" and "</<" both report an empty name; in the second the last "<" stays for the
            // next construct.
            ReportEndTag({});
            return first == '>' ? 3 : 2;
        }
        construct_ = Construct::None;
        return ScanData(start, start + 1);  // "</" that starts no tag is text
    }
    std::size_t i = std::max(nameStart, start + resume_);
    while (i < held_ && buffer_[i] != '<' && buffer_[i] != '>') ++i;
    if (i == held_) {
        resume_ = i - start;
        return std::nullopt;
    }
    std::size_t nameEnd = i;
    while (nameEnd > nameStart && Is(buffer_[nameEnd - 1], kBlank)) --nameEnd;
    UpperCase(buffer_ + nameStart, nameEnd - nameStart);
    ReportEndTag(View(nameStart, nameEnd - nameStart));
    return buffer_[i] == '>' ? i + 1 - start : i - start;
}

// Markup such as "<!DOCTYPE html>" is consumed without any callback. A "<" ends it too and stays
// in the buffer.
std::optional<std::size_t> Parser::ScanSpecial(std::size_t start) {
    std::size_t i = start + std::max<std::size_t>(resume_, 2);
    while (i < held_ && buffer_[i] != '<' && buffer_[i] != '>') ++i;
    if (i == held_) {
        resume_ = i - start;
        return std::nullopt;
    }
    return buffer_[i] == '>' ? i + 1 - start : i - start;
}

std::optional<std::size_t> Parser::ScanComment(std::size_t start) {
    constexpr std::size_t kOpener = 4;  // "<!--"
    const std::string_view text(buffer_, held_);
    // Starting behind the opener keeps its own dashes from closing the comment, so "<!-->" stays
    // open.
    std::size_t from = start + std::max(resume_, kOpener);
    for (;;) {
        const std::size_t dashes = text.find("--", from);
        if (dashes == std::string_view::npos) {
            // A last "-" may pair with the next piece's first.
            resume_ = std::max(held_ - 1 - start, kOpener);
            return std::nullopt;
        }
        std::size_t i = dashes + 2;
        while (i < held_ && Is(buffer_[i], kBlank)) ++i;
        if (i == held_) {
            // What follows the blanks is not known yet, so the next scan looks at the same dashes
            // again.
            resume_ = dashes - start;
            return std::nullopt;
        }
        if (buffer_[i] == '>') {
            if (comment_) comment_(View(start + kOpener, dashes - start - kOpener));
            return i + 1 - start;
        }
        // One byte on, not two, because dashes may overlap: in "<!--a--->" the pair at offset 5
        // fails, the one at 6 closes, and the comment is "a-".
        from = dashes + 1;
    }
}

}  // namespace ekhtml
