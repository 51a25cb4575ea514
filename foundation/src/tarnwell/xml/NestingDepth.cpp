#include "tarnwell/XmlNestingDepth.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tarnwell::xml {
namespace {

using Tables = rapidxml::internal::lookup_tables<0>;

bool IsWhitespace(char c) { return Tables::lookup_whitespace[static_cast<unsigned char>(c)] != 0; }
bool IsNameChar(char c) { return Tables::lookup_node_name[static_cast<unsigned char>(c)] != 0; }
bool IsAttributeNameChar(char c) { return Tables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0; }

const char* SkipWhitespace(const char* p) {
    while (IsWhitespace(*p)) ++p;
    return p;
}

bool StartsWith(const char* p, const char* prefix) { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

// The next c, or null when the text ends first. Element texts and attribute values are short, and a plain scan
// of a few characters costs a fraction of what setting up the library's wide search does.
const char* Find(const char* p, char c) {
    while (*p != c) {
        if (*p == '\0') return nullptr;
        ++p;
    }
    return p;
}

// Just past the next terminator, or null when the text ends first.
const char* SkipPast(const char* p, const char* terminator) {
    const char* found = std::strstr(p, terminator);
    return found == nullptr ? nullptr : found + std::strlen(terminator);
}

// After "<!DOCTYPE ": to just past its closing '>', skipping bracketed parts (nested brackets counted).
const char* SkipDoctype(const char* p) {
    while (*p != '>') {
        if (*p == '\0') return nullptr;
        if (*p == '[') {
            ++p;
            for (int brackets = 1; brackets > 0; ++p) {
                if (*p == '[') ++brackets;
                if (*p == ']') --brackets;
                if (*p == '\0') return nullptr;
            }
        } else {
            ++p;
        }
    }
    return p + 1;
}

// After "<!": a comment, CDATA section, DOCTYPE or other declaration; none of them nests elements.
const char* SkipMarkupDeclaration(const char* p) {
    if (StartsWith(p, "!--")) return SkipPast(p + 3, "-->");
    if (StartsWith(p, "![CDATA[")) return SkipPast(p + 8, "]]>");
    if (StartsWith(p, "!DOCTYPE") && IsWhitespace(p[8])) return SkipDoctype(p + 9);
    const char* end = std::strchr(p + 1, '>');
    return end == nullptr ? nullptr : end + 1;
}

enum class TagEnd { Open, SelfClosed, Error };

// After '<' of an element: the name and attributes up to '>' or "/>".
TagEnd SkipStartTag(const char*& p) {
    const char* name = p;
    while (IsNameChar(*p)) ++p;
    if (p == name) return TagEnd::Error;
    p = SkipWhitespace(p);
    while (IsAttributeNameChar(*p)) {
        while (IsAttributeNameChar(*p)) ++p;
        p = SkipWhitespace(p);
        if (*p != '=') return TagEnd::Error;
        p = SkipWhitespace(p + 1);
        const char quote = *p;
        if (quote != '\'' && quote != '"') return TagEnd::Error;
        p = Find(p + 1, quote);  // character references never produce the raw quote
        if (p == nullptr) return TagEnd::Error;
        p = SkipWhitespace(p + 1);
    }
    if (*p == '>') {
        ++p;
        return TagEnd::Open;
    }
    if (p[0] == '/' && p[1] == '>') {
        p += 2;
        return TagEnd::SelfClosed;
    }
    return TagEnd::Error;
}

}  // namespace

bool NestingWithin(const char* text, std::size_t maxDepth) {
    std::size_t depth = 0;
    const char* p = text;
    if (StartsWith(p, "\xEF\xBB\xBF")) p += 3;
    while (p != nullptr) {
        p = SkipWhitespace(p);
        if (*p == '\0') return true;
        if (*p != '<') {
            if (depth == 0) return true;  // rapidxml stops: text outside the root element
            p = Find(p, '<');  // element text; at the end of the text the walk is over
            continue;
        }
        if (depth > 0 && p[1] == '/') {  // closing tag; its name is not checked
            p += 2;
            while (IsNameChar(*p)) ++p;
            p = SkipWhitespace(p);
            if (*p != '>') return true;
            ++p;
            --depth;
            continue;
        }
        ++p;
        if (*p == '?') {
            p = SkipPast(p + 1, "?>");
        } else if (*p == '!') {
            p = SkipMarkupDeclaration(p);
        } else {
            switch (SkipStartTag(p)) {
            case TagEnd::Open:
                if (++depth > maxDepth) return false;
                break;
            case TagEnd::SelfClosed: break;
            case TagEnd::Error: return true;
            }
        }
    }
    return true;
}

bool MoreOpeningsThan(const char* text, std::size_t length, std::size_t limit) {
    // Summed a block at a time into a byte, which the compiler turns into comparisons of many bytes at once:
    // std::count widens every byte's answer to its size_t counter and costs several times as much, and every
    // document from outside is counted before it is parsed.
    constexpr std::size_t kBlock = std::numeric_limits<unsigned char>::max();
    std::size_t count = 0;
    while (length > 0) {
        const std::size_t block = std::min(length, kBlock);
        unsigned char inBlock = 0;
        for (std::size_t i = 0; i < block; ++i) inBlock = static_cast<unsigned char>(inBlock + (text[i] == '<'));
        count += inBlock;
        if (count > limit) return true;
        text += block;
        length -= block;
    }
    return false;
}

bool NestsDeeperThan(const rapidxml::xml_document<char>& document, std::size_t maxDepth) {
    // Depth-first over the tree through parent links; only elements have children.
    const rapidxml::xml_node<char>* node = document.first_node();
    std::size_t depth = 1;
    while (node != nullptr) {
        if (node->type() == rapidxml::node_element && depth > maxDepth) return true;
        if (const rapidxml::xml_node<char>* child = node->first_node()) {
            node = child;
            ++depth;
            continue;
        }
        while (node->next_sibling() == nullptr) {
            node = node->parent();
            if (node == &document) return false;
            --depth;
        }
        node = node->next_sibling();
    }
    return false;
}

}  // namespace tarnwell::xml
