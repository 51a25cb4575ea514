#pragma once
// One part of MIME content: its headers, its media type and the part that encloses it.

#include "AsciiText.h"

#include <map>
#include <string>
#include <string_view>

namespace Parvel::Services::Messaging {

struct MimeHeader {
    std::string name;   // lower case
    std::string value;  // as read; for "content-type" the media type without its parameters
    // Only for "content-type". Names keep their spelling and compare without case, as MIME defines them.
    std::map<std::string, std::string, CaselessLess> parameters;
};

struct MimePart {
    explicit MimePart(const MimePart* enclosing = nullptr)
        : parent(enclosing), depth(enclosing == nullptr ? 0 : enclosing->depth + 1) {}

    // The header of that lower-case name, or null.
    const MimeHeader* FindHeader(std::string_view name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? nullptr : &found->second;
    }
    // A parameter of the "content-type" header, or null.
    const std::string* FindContentTypeParameter(std::string_view name) const {
        const MimeHeader* header = FindHeader("content-type");
        if (header == nullptr) return nullptr;
        const auto found = header->parameters.find(name);
        return found == header->parameters.end() ? nullptr : &found->second;
    }

    const MimePart* const parent;  // null for the top-level part
    const std::size_t depth;       // how many parts enclose this one: 0 for the top-level part
    // Set when the headers are complete, in lower case; a part without "content-type" is text/plain.
    std::string type;
    std::string subtype;
    std::map<std::string, MimeHeader, std::less<>> headers;  // by name; a later header replaces an earlier one
};

}  // namespace Parvel::Services::Messaging
