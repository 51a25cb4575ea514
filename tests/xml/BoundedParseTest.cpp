// Parsing with a nesting bound must answer exactly as walking the text first and parsing afterwards would,
// whichever of its two paths (parse first, or walk first for texts with many '<') a document takes.

#include "tarnwell/XmlNestingDepth.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The count that picks the path sums in blocks: every '<' counts wherever the blocks break, and only '<' does.
TEST(BoundedParse, CountsEveryOpeningAcrossBlocks) {
    const auto text = [](std::size_t length, std::size_t every) {
        std::string made(length, 'a');
        for (std::size_t i = 0; i < length; i += every) made[i] = '<';
        if (length > 0) made[length / 2] = static_cast<char>(0xBC);  // a byte whose low bits are those of '<'
        return made;
    };
    for (const std::size_t length : {0, 1, 254, 255, 256, 509, 510, 511, 766, 5000}) {
        for (const std::size_t every : {1, 2, 7, 255, 256}) {
            const std::string made = text(length, every);
            const auto openings = static_cast<std::size_t>(std::count(made.begin(), made.end(), '<'));
            SCOPED_TRACE(std::to_string(length) + " bytes, '<' every " + std::to_string(every));
            for (const std::size_t limit : {std::size_t{0}, openings - 1, openings, openings + 1, std::size_t{512}}) {
                EXPECT_EQ(tarnwell::xml::MoreOpeningsThan(made.data(), made.size(), limit), openings > limit);
            }
        }
    }
}

}  // namespace
