/*
 * Converts HTML to text by reacting to tokenizer callbacks. Start tags push elements with their
 * visibility on a stack, end tags pop them and add separators, and text is appended while the top
 * element is visible. Feed loads the existing output into text_, runs the tokenizer, and then
 * replaces entities, trims and writes back.
 */
#include "body/HtmlToText.h"

#include "AsciiText.h"
#include "body/CharacterEntities.h"
#include "platform/Text.h"

#include <algorithm>

namespace Parvel::Services::Messaging {
namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

HtmlToText::HtmlToText(Bstrlib::BString& output) : output_(output) {
    // The callbacks capture this, so the object must stay at its address.
    tokenizer_.SetDataCallback([this](std::string_view text) { OnText(text); });
    tokenizer_.SetDefaultStartTagCallback(
        [this](std::string_view name, const std::vector<ekhtml::Attribute>&) { OnStartTag(name); });
    tokenizer_.SetDefaultEndTagCallback([this](std::string_view name) { OnEndTag(name); });
}

void HtmlToText::Feed(std::string_view utf8) {
    // The text is built as UTF-8, so that a text run the tokenizer reports in pieces may split a character.
    text_ = platform::Utf16ToUtf8(Bstrlib::View(output_));
    // Marks where the new text begins, so entities are not replaced a second time in earlier
    // output.
    const std::size_t appended = text_.size();
    text_.reserve(appended + utf8.size());  // the text of a document is never longer than the document
    tokenizer_.Feed(utf8);
    tokenizer_.Flush();
    // Done after tokenizing, so "&lt;" cannot start a tag, and after collapsing, so the spaces
    // from two "&nbsp;" both stay.
    ReplaceCharacterEntities(text_, appended);
    const std::u16string text = platform::Utf8ToUtf16(Trimmed(text_, " \t\v\f\r\n"));
    output_ = Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
    text_ = std::string();
}

void HtmlToText::OnStartTag(std::string_view tag) {
    const std::string name = AsciiUppered(tag);
    bool visible = true;
    bool hidden = false;
    if (name == "BR") {
        EnsureLineBreak();
        return;
    }
    // Text directly inside HTML is dropped, but its children stay visible: only hidden is
    // inherited, visible is not.
    if (name == "HTML") {
        visible = false;
    } else if (name == "HEAD" || name == "STYLE") {
        visible = false;
        hidden = true;
    }
    if (!open_.empty() && open_.back().hidden) hidden = true;
    ++openCounts_[name];
    open_.push_back({name, visible && !hidden, hidden});
}

void HtmlToText::OnEndTag(std::string_view tag) {
    if (open_.empty()) return;
    const std::string name = AsciiUppered(tag);
    if (name == "BR") return;
    // Separators are added even when the end tag matches no open element, provided the stack is
    // not empty.
    if (name == "DIV" || name == "P" || name == "TABLE" || name == "TR") {
        EnsureLineBreak();
    } else if (name == "TD" || name == "TH") {
        AppendCollapsed(" ");
    }
    // Closing an element closes everything opened inside it; an end tag nothing matches changes nothing.
    const auto count = openCounts_.find(name);
    // A nonzero count guarantees a match on the stack, so the loop ends before open_ runs empty.
    // With HTML, HEAD and META open, an end tag for HEAD removes META and HEAD.
    if (count == openCounts_.end() || count->second == 0) return;
    for (;;) {
        const bool matches = open_.back().name == name;
        --openCounts_[open_.back().name];
        open_.pop_back();
        if (matches) return;
    }
}

// Text outside any element counts as visible.
void HtmlToText::OnText(std::string_view text) {
    if (open_.empty() || open_.back().visible) AppendCollapsed(text);
}

void HtmlToText::AppendCollapsed(std::string_view text) {
    // The state starts from the end of text_, so a run of blanks split over two calls still gives
    // one space. "a \r\n b" becomes "a b".
    bool afterSpace = !text_.empty() && text_.back() == ' ';
    bool afterBreak = !text_.empty() && IsLineBreak(text_.back());
    while (!text.empty()) {
        const char c = text.front();
        if (IsLineBreak(c) || c == ' ') {
            if (!afterSpace && !afterBreak) text_ += ' ';
            afterBreak = IsLineBreak(c);
            afterSpace = !afterBreak;
            text.remove_prefix(1);
            continue;
        }
        const std::size_t run = std::min(text.find_first_of(" \r\n"), text.size());
        text_.append(text.substr(0, run));
        text.remove_prefix(run);
        afterSpace = afterBreak = false;
    }
}

void HtmlToText::EnsureLineBreak() {
    if (text_.empty() || !IsLineBreak(text_.back())) text_ += '\n';
}

}  // namespace Parvel::Services::Messaging
