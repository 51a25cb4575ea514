#pragma once
// One response's header block as it arrives line by line: the status line, then "Name: value" lines (a line
// that starts with a space or a tab continues the value before it), then an empty line. A new status line
// starts a new block, so the block left over at the end is the final response's.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

class HeaderBlock {
public:
    // Takes one line, with or without its CR LF; answers true when the line ended the block.
    bool AddLine(std::string_view line);
    // The status code text of the status line ("200" of "HTTP/1.1 200 OK"); empty without a status line.
    const std::string& StatusCode() const { return statusCode_; }
    // The first value of the named header, name compared ignoring ASCII case, leading and trailing blanks cut.
    std::optional<std::string> Find(std::string_view name) const;
    void Clear();

private:
    std::string statusCode_;
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace platform::http
