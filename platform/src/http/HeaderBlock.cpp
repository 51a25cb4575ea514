/*
 * Gathers the header lines of an HTTP response, one per AddLine call, into a status code and a
 * list of fields in order of arrival. A status line starts the block over, so after several
 * responses in a row only the latest one's fields remain.
 */
#include "platform/HttpHeaderBlock.h"

#include <algorithm>

namespace platform::http {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // Both positions are inclusive, hence the + 1: in " ab " they are 1 and 2, giving length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

// Returns true only for the empty line that ends a header block.
bool HeaderBlock::AddLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return true;
    }
    if (line.substr(0, 5) == "HTTP/") {
        Clear();
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            const auto code = line.substr(space + 1);
            // "HTTP/1.1 404 Not Found" yields "404"; without a reason phrase the inner find gives
            // npos and substr takes the rest.
            statusCode_ = std::string(code.substr(0, code.find(' ')));
        }
        return false;
    }
    if (line.front() == ' ' || line.front() == '\t') {
        // A continuation joins the previous value with one space; before the first field it is
        // dropped.
        if (!fields_.empty()) {
            fields_.back().second += ' ';
            fields_.back().second += Trim(line);
        }
        return false;
    }
    const auto colon = line.find(':');
    // Only the first colon splits, so "Host: a:80" keeps "a:80".
    if (colon != std::string_view::npos) {
        fields_.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return false;
}

std::optional<std::string> HeaderBlock::Find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields_) {
        // Of repeated fields, the first to arrive wins.
        if (EqualsIgnoringCase(fieldName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

void HeaderBlock::Clear() {
    statusCode_.clear();
    fields_.clear();
}

}  // namespace platform::http
