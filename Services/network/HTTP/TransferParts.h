#pragma once
// What both HTTP clients hand the transport the same way: texts in UTF-8, the verb's name, which requests share a
// server (and so wait for each other), and a transfer's headers as the response reader asks for them.

#include "HTTP/RequestModel.h"
#include "HTTP/ResponseHeaderReader.h"

#include "platform/HttpTransport.h"
#include "platform/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace Parvel::Services::HTTP::transfer {

// The user agent a request sends when it names none.
inline constexpr const char16_t* kDefaultAgent = u"Orvo HTTP Service";

inline std::string Utf8(const Bstrlib::BString& text) {
    return platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length())));
}

// Same host name (without case) and port.
inline bool SameServer(RequestInfo& a, RequestInfo& b) {
    return a.Url.GetServer().caselessEqual(b.Url.GetServer()) != 0 && a.Url.GetPort() == b.Url.GetPort();
}

inline const char* VerbText(std::int32_t verb) {
    switch (verb) {
    case RequestInfo::POST:
        return "POST";
    case RequestInfo::HEAD:
        return "HEAD";
    default:
        return "GET";
    }
}

// Whether a transport status is one the clients hand on to their requests; the others are dropped where they
// arrive. A redirect's hop is not among them: only the operator client follows it.
inline bool IsFollowedStatus(platform::DWORD status) {
    switch (status) {
    case platform::http::STATUS_CONNECTING_TO_SERVER:
    case platform::http::STATUS_CONNECTED_TO_SERVER:
    case platform::http::STATUS_SENDING_REQUEST:
    case platform::http::STATUS_RECEIVING_RESPONSE:
    case platform::http::STATUS_CLOSING_CONNECTION:
    case platform::http::STATUS_CONNECTION_CLOSED:
    case platform::http::STATUS_HANDLE_CLOSING:
    case platform::http::STATUS_REQUEST_COMPLETE:
        return true;
    default:
        return false;
    }
}

// The status line and headers of a transfer; nothing before the transfer exists.
class TransferHeaders : public IHeaderQuery {
public:
    TransferHeaders(platform::http::HttpTransport& transport, std::optional<platform::http::TransferId> transfer)
        : transport_(transport), transfer_(transfer) {}
    std::optional<std::string> StatusCode() override {
        return transfer_ ? transport_.QueryStatusCode(*transfer_) : std::nullopt;
    }
    std::optional<std::string> Header(std::string_view name) override {
        return transfer_ ? transport_.QueryHeader(*transfer_, name) : std::nullopt;
    }

private:
    platform::http::HttpTransport& transport_;
    std::optional<platform::http::TransferId> transfer_;
};

}  // namespace Parvel::Services::HTTP::transfer
