#pragma once
// For tests: the host's charsets met so far, set aside for a while, so that a test meets charset names afresh
// whatever other tests asked before it in the same process.

#include <memory>

namespace platform {
namespace codepage {
struct MetCharsets;
}

// While one lives, GetCharsetInfo answers as if it had met none of the host's charsets: each name the table lacks
// is asked of iconv again and its charset takes a new number. When it ends, the names met before lead to their
// numbers again, and the names met meanwhile are forgotten. Every number given stays a valid code page for the
// life of the process. Scopes nest; they end in the reverse order of their beginnings.
class FreshHostCharsets {
public:
    FreshHostCharsets();
    ~FreshHostCharsets();
    FreshHostCharsets(const FreshHostCharsets&) = delete;
    FreshHostCharsets& operator=(const FreshHostCharsets&) = delete;

private:
    std::unique_ptr<codepage::MetCharsets> before_;
};

}  // namespace platform
