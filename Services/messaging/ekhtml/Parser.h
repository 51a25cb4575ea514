#pragma once
// The ekhtml tokenizer: splits narrow (here UTF-8) HTML into text runs, start tags with their attributes, end
// tags and comments, reporting each to a callback as soon as it is complete. Input may come in pieces of any
// size; a construct that is not complete waits in the buffer for the next piece. Nothing about nesting or
// validity is checked, and malformed markup never fails: it becomes text or is passed over.
//
// Texts handed to callbacks point into the tokenizer's buffer and are valid only during the callback. Text
// runs may arrive in several pieces (wherever a piece of input ended), and a piece may end inside a multi-byte
// character. A tokenizer belongs to one owner and one thread.

#include "platform/FastAlloc.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ekhtml {

struct Attribute {
    std::string_view name;
    std::optional<std::string_view> value;  // none for an attribute written without "="
};

using DataCallback = std::function<void(std::string_view text)>;
// The tag name in upper case and the attributes in the order written.
using StartTagCallback = std::function<void(std::string_view name, const std::vector<Attribute>& attributes)>;
using EndTagCallback = std::function<void(std::string_view name)>;
using CommentCallback = std::function<void(std::string_view comment)>;

class Parser {
public:
    // Grows the buffer like fast_realloc (null on failure); the buffer is released with fast_free.
    using Reallocate = void* (*)(void* block, std::size_t size);

    static constexpr std::size_t kBufferStep = 4096;

    explicit Parser(Reallocate reallocate = fast_realloc);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    void SetDataCallback(DataCallback callback) { data_ = std::move(callback); }
    void SetCommentCallback(CommentCallback callback) { comment_ = std::move(callback); }
    // For tags without callbacks of their own.
    void SetDefaultStartTagCallback(StartTagCallback callback) { defaultStart_ = std::move(callback); }
    void SetDefaultEndTagCallback(EndTagCallback callback) { defaultEnd_ = std::move(callback); }
    // Callbacks for one tag (upper-case name); an empty one leaves that side to the default.
    void SetTagCallbacks(std::string name, StartTagCallback start, EndTagCallback end);

    // Copies the bytes into the buffer, flushing it whenever it is full and growing it by kBufferStep when that
    // flush consumed nothing. When the buffer cannot grow, a line goes to stderr and the rest is dropped.
    void Feed(std::string_view bytes);
    // Reports every complete construct in the buffer; true when anything was consumed.
    bool Flush();

private:
    enum class Construct { None, StartTag, EndTag, Special, Comment };
    enum class TagState { Name, BeforeAttribute, AttributeName, AfterAttributeName, BeforeValue, QuotedValue,
                          UnquotedValue, SkipToEnd };

    // Offsets from the construct's "<", so that they survive the buffer moving and growing.
    struct PendingAttribute {
        std::size_t nameStart = 0;
        std::size_t nameLength = 0;
        std::size_t valueStart = 0;
        std::size_t valueLength = 0;
        bool hasValue = false;
    };

    struct TagCallbacks {
        StartTagCallback start;
        EndTagCallback end;
    };
    // Chains names by h = h * 33 + c over their bytes from last to first, from 5381.
    struct NameHash {
        std::size_t operator()(const std::string& name) const;
    };

    // Each scan takes the construct starting at start and answers the bytes it consumed, or nothing while it
    // is incomplete (its state is kept for the next flush).
    std::optional<std::size_t> ScanConstruct(std::size_t start);
    std::size_t ScanData(std::size_t start, std::size_t from);
    std::optional<std::size_t> ScanStartTag(std::size_t start);
    std::optional<std::size_t> ScanEndTag(std::size_t start);
    std::optional<std::size_t> ScanSpecial(std::size_t start);
    std::optional<std::size_t> ScanComment(std::size_t start);
    void ReportStartTag(std::size_t start);
    void ReportEndTag(std::string_view name);
    bool Grow();

    std::string_view View(std::size_t start, std::size_t length) const { return {buffer_ + start, length}; }

    Reallocate reallocate_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t held_ = 0;

    DataCallback data_;
    CommentCallback comment_;
    StartTagCallback defaultStart_;
    EndTagCallback defaultEnd_;
    std::unordered_map<std::string, TagCallbacks, NameHash> tagCallbacks_;

    Construct construct_ = Construct::None;
    std::size_t resume_ = 0;  // offset from the construct's start where its scan goes on
    TagState tagState_ = TagState::Name;
    std::size_t nameLength_ = 0;
    char quote_ = 0;
    PendingAttribute pending_;
    // Kept between tags, so that attribute records are reused rather than allocated per tag.
    std::vector<PendingAttribute> pendingAttributes_;
    std::vector<Attribute> attributes_;
};

}  // namespace ekhtml
