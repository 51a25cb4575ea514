#pragma once
// Bounded parsing of documents from outside (files, server answers): rapidxml descends recursively, one level per
// nested element, so such a document could exhaust the stack. NestingWithin walks the text along rapidxml's own
// grammar (same character tables, same constructs) without recursion and finds how deep parsing would go;
// ParseWithinNesting parses with that bound, walking the text first only when the parse itself could go too deep.

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstring>
#include <string>

namespace tarnwell::xml {

// Whether parsing the zero-terminated UTF-8 text with rapidxml's default flags nests no deeper than
// maxDepth elements. Where rapidxml would stop with an error, the walk stops too.
bool NestingWithin(const char* text, std::size_t maxDepth);

// Whether the elements of a parsed document nest deeper than maxDepth (found without recursion).
bool NestsDeeperThan(const rapidxml::xml_document<char>& document, std::size_t maxDepth);

// Every level of nesting opens with '<': a text with at most this many is parsed before its depth is checked,
// since the parser's recursion cannot go deep enough to matter.
inline constexpr std::size_t kParseFirstLimit = 512;

// Whether the first length bytes of text hold more than limit '<'.
bool MoreOpeningsThan(const char* text, std::size_t length, std::size_t limit);

// Parses text in place into document unless it nests deeper than maxDepth: false then (the document's contents
// are unspecified). Throws rapidxml::parse_error as the parse does, but a text too deep before the point where
// it is malformed answers false, exactly as checking first would.
template <int Flags>
bool ParseWithinNesting(rapidxml::xml_document<char>& document, char* text, std::size_t maxDepth) {
    const std::size_t length = std::strlen(text);
    if (MoreOpeningsThan(text, length, kParseFirstLimit)) {
        if (!NestingWithin(text, maxDepth)) return false;
        document.template parse<Flags>(text);
        return true;
    }
    const std::string original(text, length);  // the parse writes into the text
    try {
        document.template parse<Flags>(text);
    } catch (const rapidxml::parse_error&) {
        if (!NestingWithin(original.c_str(), maxDepth)) return false;
        throw;
    }
    return !NestsDeeperThan(document, maxDepth);
}

}  // namespace tarnwell::xml
