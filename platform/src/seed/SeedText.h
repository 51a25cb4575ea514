#pragma once
// What the seed texts of the device stores share: tab-separated fields, escaped texts and plain numbers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::seed {

std::vector<std::string_view> Fields(std::string_view line);

// The bytes a seed text stands for (escapes \n, \r, \t, \\, \- and \xHH); nullopt for an escape that stands for
// nothing. "\-" is a dash, so that a text "-" can be told from an absent one.
std::optional<std::string> Unescape(std::string_view text);
std::optional<std::u16string> UnescapeText(std::string_view text);

// A whole field as an unsigned decimal number; nullopt for anything else.
std::optional<std::uint64_t> Number(std::string_view text);

// Calls `line` with each line's number (from 1) and text, without its line end; skips empty lines and comments.
template <class Line>
void ForEachLine(std::string_view text, Line line) {
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string_view current = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
        if (current.empty() || current.front() == '#') continue;
        line(number, current);
    }
}

}  // namespace platform::seed
