// Parsing with a nesting bound must answer exactly as walking the text first and parsing afterwards would,
// whichever of its two paths (parse first, or walk first for texts with many '<') a document takes.

#include "tarnwell/XmlNestingDepth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kDepth = 8;

enum class Outcome { Parsed, TooDeep, Malformed };

std::string Nested(std::size_t depth, const std::string& inner = "") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<a>";
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += "</a>";
    return text;
}

Outcome CheckFirst(std::string text) {
    if (!tarnwell::xml::NestingWithin(text.c_str(), kDepth)) return Outcome::TooDeep;
    try {
        rapidxml::xml_document<char> document;
        document.parse<rapidxml::parse_validate_closing_tags>(text.data());
        return Outcome::Parsed;
    } catch (const rapidxml::parse_error&) {
        return Outcome::Malformed;
    }
}

Outcome Bounded(std::string text) {
    try {
        rapidxml::xml_document<char> document;
        return tarnwell::xml::ParseWithinNesting<rapidxml::parse_validate_closing_tags>(document, text.data(), kDepth)
                   ? Outcome::Parsed
                   : Outcome::TooDeep;
    } catch (const rapidxml::parse_error&) {
        return Outcome::Malformed;
    }
}

TEST(BoundedParse, AnswersAsCheckingFirstOnBothPaths) {
    // Many '<' outside elements send a document down the walk-first path without changing its depth.
    const std::string manyMarks = "<!--" + std::string(tarnwell::xml::kParseFirstLimit, '<') + "-->";
    const std::vector<std::pair<const char*, std::string>> documents = {
        {"at the bound", Nested(kDepth)},
        {"one deeper", Nested(kDepth + 1)},
        {"deep, then malformed", Nested(kDepth + 1).substr(0, 3 * (kDepth + 1)) + "<"},
        {"malformed before it gets deep", "<a><b></a>" + Nested(kDepth + 1)},
        {"mismatched closing tag past the bound", Nested(kDepth + 1, "<x></y>")},
        {"deep siblings, each within", "<r>" + Nested(kDepth - 1) + Nested(kDepth - 1) + "</r>"},
        {"second sibling too deep", "<r>" + Nested(kDepth - 1) + Nested(kDepth) + "</r>"},
        {"self-closed leaf at the bound", Nested(kDepth - 1, "<b/>")},
        {"markup that looks like elements", Nested(kDepth, "<!-- <a><a><a> --><![CDATA[<a><a>]]>")},
        {"text after the root", Nested(2) + "x"},
        {"empty", ""},
    };
    for (const auto& [what, text] : documents) {
        for (const std::string& prefix : {std::string(), manyMarks}) {
            SCOPED_TRACE(std::string(what) + (prefix.empty() ? "" : ", walked first"));
            EXPECT_EQ(Bounded(prefix + text), CheckFirst(prefix + text));
        }
    }
    EXPECT_EQ(Bounded(Nested(kDepth + 1)), Outcome::TooDeep);
    EXPECT_EQ(Bounded(Nested(kDepth)), Outcome::Parsed);
}

}  // namespace
