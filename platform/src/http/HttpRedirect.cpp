/*
 * Resolves redirect locations and reduces addresses to comparable origins with libcurl's URL
 * parser. Each function chains its parser calls with &&, so the first failure skips the rest and
 * leaves the result empty. Strings from the parser are copied before the clean-up, which success
 * and failure share.
 */
#include "platform/HttpRedirect.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::http {

std::optional<std::string> RedirectTarget(const std::string& base, const std::string& location) {
    CURLU* url = curl_url();
    if (url == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> resolved;
    char* scheme = nullptr;
    char* text = nullptr;
    // The order matters: setting location on a handle that already holds base resolves it against
    // base, so path /a/b with location "c" becomes /a/c.
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0) &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        resolved = text;
    }
    // Strings of steps that were not reached are still null, which curl_free accepts.
    curl_free(text);
    curl_free(scheme);
    curl_url_cleanup(url);
    return resolved;
}

std::optional<std::string> OriginOf(const std::string& address) {
    CURLU* url = curl_url();
    if (url == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in a port the address leaves out, so https without a port and https
    // with :443 give the same origin.
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        std::string lowered(host);
        // Host names ignore case, so spellings that differ only in case must compare equal;
        // unsigned char keeps tolower defined for bytes above 127.
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        origin = std::string(scheme) + "://" + lowered + ":" + port;
    }
    curl_free(port);
    curl_free(host);
    curl_free(scheme);
    curl_url_cleanup(url);
    return origin;
}

}  // namespace platform::http
