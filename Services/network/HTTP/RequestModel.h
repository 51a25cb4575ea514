#pragma once
// The values every user of the HTTP client exchanges with it: the request number, the request state, the
// request description, the response description and the two handlers through which a request reports back.

#include "Bstrlib/BString.h"
#include "tarnwell/URL.h"
#include "tarnwell/optional.h"

#include <boost/function.hpp>

#include <cstdint>
#include <vector>

namespace Parvel::Services::HTTP {

// Numbers 1, 2, 3, ... in submission order; 0 means "no request".
using RequestID = std::uint64_t;

struct Status {
    enum Value : std::int32_t {
        Prewaiting = 0,            // queued behind the request that holds the host's slot
        WaitingForConnection = 1,  // waits for its data connection
        Connecting = 3,
        Connected = 4,
        Sending = 5,
        Receiving = 6,  // headers in, body being read
        Completed = 7,
        Error = 8,
        Cancelled = 11,
    };
};

// Final states end a request.
constexpr bool IsFinal(Status::Value status) { return status >= Status::Completed; }

struct RequestInfo {
    enum Verbs : std::int32_t { GET = 0, POST = 1, HEAD = 2 };

    std::int32_t Verb = GET;  // other values are sent as GET
    tarnwell::WebURL Url;
    Bstrlib::BString Body;  // sent as its 16-bit units, two bytes each
    Bstrlib::BString Referrer;
    Bstrlib::BString UserAgent;  // empty: "Orvo HTTP Service"
    std::vector<Bstrlib::BString> ExtraHeaders;  // carried, never sent
    bool UseCookies = true;
    bool KeepConnection = false;
    bool UseRememberedLastModified = false;
    bool RangeRequest = false;
    std::int32_t RangeStart = 0;
    std::int32_t RangeEnd = 0;  // 0 leaves the range open
    Bstrlib::BString IfRange;  // a range is only sent when this is set
    Bstrlib::BString IfModifiedSince;
    // The most body bytes (as written to the body stream, after decoding) the request takes; a longer body ends
    // it with Error. 0: no limit but the stream's own.
    std::uint64_t MaximumBodySize = 0;
};

struct ResponseHeaders {
    std::uint16_t StatusCode = 0;
    tarnwell::optional<std::int32_t> ContentLength;
    tarnwell::optional<Bstrlib::BString> ContentType;
    tarnwell::optional<Bstrlib::BString> ContentDescription;
    tarnwell::optional<Bstrlib::BString> SetCookie;
    tarnwell::optional<Bstrlib::BString> LastModified;
    tarnwell::optional<Bstrlib::BString> ContentEncoding;
    tarnwell::optional<Bstrlib::BString> ETag;
    tarnwell::optional<Bstrlib::BString> ContentRange;
};

using StatusHandler = boost::function<void(RequestID, Status::Value)>;
using HeaderHandler = boost::function<void(RequestID, ResponseHeaders)>;

}  // namespace Parvel::Services::HTTP
