/*
 * Turns text into lines of glyph units and shortens them with an ellipsis. Prepare resolves
 * prefixes and line breaks into units and paragraphs, and LayOut then makes one line of each
 * paragraph or wraps it at the break positions ICU reports. Trim is a separate, later step that
 * edits the finished lines for a box. Lines and paragraphs are index ranges into the same unit
 * list, so units must not be inserted or removed once they exist.
 */
#include "TextLayout.h"

#include "../Utf16Units.h"

#include "platform/Text.h"
#include "platform/TextDraw.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <memory>

namespace platform::textdraw {

namespace {

struct Paragraph {
    std::size_t begin;  // units [begin, end)
    std::size_t end;
};

// The text as laid out: prefixes resolved and line breaks taken out, with each unit's offset in it.
struct Prepared {
    std::u16string text;
    // Differs from the unit's index once a character before it took two UTF-16 units.
    std::vector<std::size_t> offsets;
    std::vector<Paragraph> paragraphs;
};

bool IsLineBreak(char32_t c) { return c == u'\r' || c == u'\n'; }

// Reads the character at i (a lone surrogate reads as U+FFFD) and moves i past it.
char32_t NextCharacter(std::u16string_view text, std::size_t& i) {
    const char16_t unit = text[i++];
    // A high surrogate without its partner consumes just itself, so the character after it is
    // still read.
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i])) return CombineSurrogates(unit, text[i++]);
    if (IsSurrogate(unit)) return 0xFFFD;
    return unit;
}

// Appends to layout.units and prepared.offsets in step, so both share one index. With prefixes on,
// "&Open\nx" gives the units O, p, e, n, x with O as mnemonic, and the paragraphs [0, 4) and [4,
// 5).
Prepared Prepare(FontData& font, std::u16string_view text, UINT format, Layout& layout) {
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    Prepared prepared;
    std::size_t paragraphBegin = 0;
    bool endsWithBreak = false;
    bool mnemonicNext = false;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCharacter(text, i);
        endsWithBreak = false;
        if (IsLineBreak(c)) {
            // A CR LF pair is one break, not two.
            if (c == u'\r' && i < text.size() && text[i] == u'\n') ++i;
            // A prefix right before a break is dropped rather than carried over to the next line.
            mnemonicNext = false;
            // In a single line the break vanishes without a space: "a\nb" becomes "ab".
            if (singleLine) continue;
            prepared.paragraphs.push_back({paragraphBegin, layout.units.size()});
            paragraphBegin = layout.units.size();
            endsWithBreak = true;
            continue;
        }
        if (prefixes && c == u'&') {
            // A doubled ampersand falls through and is laid out as one; a single one yields no
            // unit and marks the next character.
            if (i < text.size() && text[i] == u'&') {
                ++i;
            } else {
                mnemonicNext = true;
                continue;
            }
        }
        // IsSpace takes one UTF-16 unit, so characters above U+FFFF count as ink.
        const bool space = c <= 0xFFFF && IsSpace(static_cast<char16_t>(c));
        layout.units.push_back({&font.GlyphFor(c), space, mnemonicNext});
        prepared.offsets.push_back(prepared.text.size());
        AppendCodePoint(prepared.text, c);
        mnemonicNext = false;
    }
    // A final break opens no further paragraph: "a\n" has one and "a\n\n" two. Empty text still
    // gets one empty paragraph.
    if (!endsWithBreak || prepared.paragraphs.empty()) {
        prepared.paragraphs.push_back({paragraphBegin, layout.units.size()});
    }
    return prepared;
}

struct BreakIteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

// This thread's line-break iterator; null when ICU cannot make one.
UBreakIterator* LineBreaker() {
    // Opened once per thread and reused, since the iterator holds the text and position of the
    // current search.
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorClose> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* made = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status)) made = nullptr;
        return std::unique_ptr<UBreakIterator, BreakIteratorClose>(made);
    }();
    return iterator.get();
}

// The units at which a line may break inside the paragraph, its begin and end included.
std::vector<std::size_t> BreakOpportunities(const Prepared& prepared, const Paragraph& paragraph) {
    std::vector<std::size_t> positions{paragraph.begin};
    UBreakIterator* breaker = LineBreaker();
    // Without an iterator the result is just begin and end, so the paragraph stays on one line.
    if (breaker != nullptr && paragraph.end > paragraph.begin) {
        const std::size_t start = prepared.offsets[paragraph.begin];
        // The last paragraph ends past the last unit, which has no offset, so the text's size
        // stands in.
        const std::size_t end =
            paragraph.end < prepared.offsets.size() ? prepared.offsets[paragraph.end] : prepared.text.size();
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(breaker, prepared.text.data() + start, static_cast<int32_t>(end - start), &status);
        if (U_SUCCESS(status)) {
            for (int32_t boundary = ubrk_following(breaker, 0); boundary != UBRK_DONE; boundary = ubrk_next(breaker)) {
                // ICU counts from the start of the paragraph's text, so start is added before the
                // search. For a paragraph at offset 4, boundary 3 is the unit at offset 7.
                const auto unit =
                    std::lower_bound(prepared.offsets.begin() + static_cast<std::ptrdiff_t>(paragraph.begin),
                                     prepared.offsets.begin() + static_cast<std::ptrdiff_t>(paragraph.end),
                                     start + static_cast<std::size_t>(boundary));
                const auto index = static_cast<std::size_t>(unit - prepared.offsets.begin());
                // Keeps the positions strictly rising and leaves the end to the line after the
                // loop, so it is not added twice.
                if (index > positions.back() && index < paragraph.end) positions.push_back(index);
            }
        }
    }
    if (paragraph.end > positions.back()) positions.push_back(paragraph.end);
    return positions;
}

std::int64_t Width(const Layout& layout, std::size_t begin, std::size_t end) {
    std::int64_t width = 0;
    for (std::size_t i = begin; i < end; ++i) width += layout.units[i].glyph->advance;
    return width;
}

std::size_t WithoutTrailingSpaces(const Layout& layout, std::size_t begin, std::size_t end) {
    while (end > begin && layout.units[end - 1].space) --end;
    return end;
}

// Fills lines greedily, piece by piece; spaces at a piece's end do not count against the width.
// With 10 pixels per character and width 50, "ab cd ef" fits "ab cd" (30 + 20), then 60 + 20 is
// too wide and "ef" starts a new line.
void Wrap(Layout& layout, const Prepared& prepared, const Paragraph& paragraph, std::int64_t width) {
    const std::vector<std::size_t> positions = BreakOpportunities(prepared, paragraph);
    std::size_t lineBegin = paragraph.begin;
    std::int64_t lineWidth = 0;  // trailing spaces included
    bool hasInk = false;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const std::size_t begin = positions[i];
        const std::size_t end = positions[i + 1];
        const std::size_t inkEnd = WithoutTrailingSpaces(layout, begin, end);
        // Without ink on the line there is no break, so a word wider than the box gets an overlong
        // line instead of an empty one before it.
        if (hasInk && lineWidth + Width(layout, begin, inkEnd) > width) {
            const std::size_t lineEnd = WithoutTrailingSpaces(layout, lineBegin, begin);
            layout.lines.push_back({lineBegin, lineEnd, Width(layout, lineBegin, lineEnd), false});
            lineBegin = begin;
            lineWidth = 0;
            hasInk = false;
        }
        lineWidth += Width(layout, begin, end);
        hasInk = hasInk || inkEnd > begin;
    }
    // The paragraph's last line keeps its trailing spaces, and its width counts them. An empty
    // paragraph gets an empty line here.
    layout.lines.push_back({lineBegin, paragraph.end, Width(layout, lineBegin, paragraph.end), false});
}

// Cuts the line so that it and "..." fit in width; only "..." when nothing else does.
void Cut(const Layout& layout, Line& line, std::int64_t width, std::int64_t ellipsisWidth) {
    // With width 100, dots of 15 and advances of 10, room is 85: eight units fit and the line
    // becomes 95 wide. A negative room takes no units.
    const std::int64_t room = width - ellipsisWidth;
    std::size_t end = line.begin;
    std::int64_t used = 0;
    while (end < line.end && used + layout.units[end].glyph->advance <= room) {
        used += layout.units[end].glyph->advance;
        ++end;
    }
    // Spaces before the dots go, so they follow the last ink directly.
    end = WithoutTrailingSpaces(layout, line.begin, end);
    line.end = end;
    line.width = Width(layout, line.begin, end) + ellipsisWidth;
    line.ellipsis = true;
}

}  // namespace

std::int64_t Layout::Widest() const {
    std::int64_t widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    return widest;
}

Layout LayOut(FontData& font, std::u16string_view text, UINT format, std::int64_t width) {
    Layout layout;
    const Prepared prepared = Prepare(font, text, format, layout);
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
    for (const Paragraph& paragraph : prepared.paragraphs) {
        if (wrap) {
            Wrap(layout, prepared, paragraph, width);
        } else {
            layout.lines.push_back(
                {paragraph.begin, paragraph.end, Width(layout, paragraph.begin, paragraph.end), false});
        }
    }
    return layout;
}

void Trim(Layout& layout, FontData& font, UINT format, std::int64_t width, std::int64_t height) {
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) == 0 || layout.lines.empty()) return;
    const std::int64_t ellipsisWidth = 3 * font.GlyphFor(U'.').advance;
    if ((format & DT_END_ELLIPSIS) != 0) {
        bool cutOff = false;
        const std::int64_t lineHeight = font.metrics.height;
        if ((format & DT_SINGLELINE) == 0 && lineHeight > 0) {
            // Counts whole lines and keeps at least one: height 50 at line height 16 leaves 3.
            const auto fitting = static_cast<std::size_t>(std::max<std::int64_t>(height / lineHeight, 1));
            if (fitting < layout.lines.size()) {
                layout.lines.resize(fitting);
                cutOff = true;
            }
        }
        Line& last = layout.lines.back();
        // After dropped lines the last one gets its dots even if it fits, to show that text is
        // missing.
        if (cutOff || last.width > width) Cut(layout, last, width, ellipsisWidth);
    }
    if ((format & DT_WORD_ELLIPSIS) != 0) {
        for (Line& line : layout.lines) {
            // A line already cut may still be wider than a box narrower than the dots; it is not
            // cut again.
            if (!line.ellipsis && line.width > width) Cut(layout, line, width, ellipsisWidth);
        }
    }
}

}  // namespace platform::textdraw
