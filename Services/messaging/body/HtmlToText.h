#pragma once
// Reduces mail HTML to readable text: the text of visible elements with runs of blanks and line breaks
// collapsed to one space, line breaks after paragraphs, divisions, tables, rows and BR tags, a space after table
// cells, the text of HEAD and STYLE (and everything inside them) dropped, character entities replaced and the
// ends trimmed.

#include "Bstrlib/BString.h"
#include "ekhtml/Parser.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Parvel::Services::Messaging {

class HtmlToText {
public:
    // The converted text is appended to output, which must outlive the converter.
    explicit HtmlToText(Bstrlib::BString& output);
    HtmlToText(const HtmlToText&) = delete;
    HtmlToText& operator=(const HtmlToText&) = delete;

    // Converts a whole UTF-8 document and appends its text; then trims the whole output.
    void Feed(std::string_view utf8);

private:
    struct OpenElement {
        std::string name;  // upper case
        bool visible;
        bool hidden;
    };

    void OnStartTag(std::string_view name);
    void OnEndTag(std::string_view name);
    void OnText(std::string_view text);
    // Appends text with each run of spaces, line feeds and carriage returns (also one that continues the
    // output's end) as one space, and none right after a line break.
    void AppendCollapsed(std::string_view text);
    // A line feed unless the output already ends with a line break.
    void EnsureLineBreak();

    Bstrlib::BString& output_;
    std::string text_;  // the output as UTF-8 while a document is converted
    std::vector<OpenElement> open_;
    // How many entries of each name the stack holds: an end tag that matches none is known at once, so the stack
    // is searched only when the search ends in removing what it passed.
    std::unordered_map<std::string, std::size_t> openCounts_;
    ekhtml::Parser tokenizer_;
};

}  // namespace Parvel::Services::Messaging
