#pragma once
// Reads the final response's headers into a ResponseHeaders, the way the internet layer answers header
// queries: the first occurrence of each header, at most 2047 characters (a longer value counts as absent).

#include "HTTP/RequestModel.h"

#include "Log/ScopedLog.h"

#include <optional>
#include <string>
#include <string_view>

namespace Parvel::Services::HTTP {

// The internet layer's header queries on one request.
class IHeaderQuery {
public:
    virtual ~IHeaderQuery() = default;
    virtual std::optional<std::string> StatusCode() = 0;
    virtual std::optional<std::string> Header(std::string_view name) = 0;
};

// Without a status code every field stays absent. A status code or Content-Length that is not wholly a
// number is absent (status code 0). Logs "Status code: <code>" at level 0 on log when it is given.
ResponseHeaders ReadResponseHeaders(IHeaderQuery& query, Log::IScopedLog* log);

// The longest header value, in characters, that is reported.
constexpr std::size_t kMaxHeaderCharacters = 2047;

}  // namespace Parvel::Services::HTTP
