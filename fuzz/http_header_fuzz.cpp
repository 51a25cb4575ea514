// Fuzzes the response header reader: the input, split into lines, is read as the header block of a response
// and then into a ResponseHeaders. Besides staying free of faults, no reported value may exceed the longest
// header the reader passes on, and a status code is only reported when the status line carried that number
// (leading zeros allowed).
//
// The block's Location is also resolved as the transport does for a hop report, against one of a few addresses
// of the hop under way: only an absolute http or https address with an origin may be reported, reporting is
// stable (the reported address resolves to itself), and a path on the same server ("/x", not "//x") never
// leaves the hop's origin, since such hops are followed with the request's body and identity.

#include "HTTP/ResponseHeaderReader.h"

#include "platform/HttpHeaderBlock.h"
#include "platform/HttpRedirect.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Parvel::Services::HTTP;

class BlockQuery : public IHeaderQuery {
public:
    explicit BlockQuery(const platform::http::HeaderBlock& block) : block_(block) {}
    std::optional<std::string> StatusCode() override { return block_.StatusCode(); }
    std::optional<std::string> Header(std::string_view name) override { return block_.Find(name); }

private:
    const platform::http::HeaderBlock& block_;
};

void CheckLength(const tarnwell::optional<Bstrlib::BString>& value) {
    if (value.HasValue && static_cast<std::size_t>(value.Value.length()) > kMaxHeaderCharacters) {
        std::abort();
    }
}

void CheckHop(const std::string& base, const std::string& location) {
    using platform::http::OriginOf;
    using platform::http::RedirectTarget;
    const auto target = RedirectTarget(base, location);
    if (!target) {
        return;
    }
    if ((target->rfind("http://", 0) != 0 && target->rfind("https://", 0) != 0) || !OriginOf(*target) ||
        RedirectTarget(base, *target) != target) {
        std::abort();
    }
    const bool samePath = location.size() >= 1 && location[0] == '/' &&
                          (location.size() == 1 || (location[1] != '/' && location[1] != '\\'));
    if (samePath && OriginOf(*target) != OriginOf(base)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    platform::http::HeaderBlock block;
    std::size_t start = 0;
    while (start < input.size()) {
        const auto end = input.find('\n', start);
        const auto line = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start + 1);
        if (block.AddLine(line)) {
            break;
        }
        start += line.size();
    }
    BlockQuery query(block);
    const ResponseHeaders headers = ReadResponseHeaders(query, nullptr);
    const std::string& statusText = block.StatusCode();
    if (headers.StatusCode != 0 &&
        (statusText.empty() || statusText.find_first_not_of("0123456789") != std::string::npos ||
         std::stoul(statusText) != headers.StatusCode)) {
        std::abort();
    }
    for (const auto* field : {&headers.ContentType, &headers.ContentDescription, &headers.SetCookie,
                              &headers.LastModified, &headers.ContentEncoding, &headers.ETag, &headers.ContentRange}) {
        CheckLength(*field);
    }
    if (const auto location = block.Find("Location")) {
        static const std::string kBases[] = {"http://127.0.0.1:8080/a/b?c=d", "https://Example.test/",
                                             "https://[::1]:8443/p#f"};
        CheckHop(kBases[size % 3], *location);
    }
    return 0;
}
