/*
 * Splits a web address into user name, password, server, port and path, and joins them again.
 * Parse lets the base class do its part first, then cuts the server and its extras off the front
 * of the path; the getters for single parts run EnsureParsed before they read a field. The path is
 * held without its leading slash, which GetPath and GetBody put back.
 */
#include "tarnwell/URL.h"

#include "UrlText.h"

namespace tarnwell {

using Bstrlib::BString;
namespace ut = urltext;

WebURL::WebURL() = default;

WebURL::WebURL(const BString& text) : URL(text) {}

WebURL::WebURL(const char16_t* text) : URL(text) {}

BString WebURL::GetText() { return GetPath(); }

BString WebURL::GetBody() {
    BString body;
    if (username_.length() != 0 || password_.length() != 0) {
        body += username_;
        // The colon is written even when one of the two is empty, so the user name "me" alone
        // gives "me:@".
        body += u':';
        body += password_;
        body += u'@';
    }
    body += server_;
    if (port_ != 0) {
        BString port;
        port.format(u"%u", port_);
        body += u':';
        body += port;
    }
    if (path().length() != 0) {
        body += u'/';
        body += path();
    }
    return body;
}

void WebURL::SetType(URLType type) {
    URL::SetType(type);
    if (type == URLType_Relative || type == URLType_Empty) server_ = BString();
    if (type == URLType_Empty) {
        port_ = 0;
        username_ = BString();
        password_ = BString();
    }
}

BString WebURL::GetServer() {
    EnsureParsed();
    return server_;
}

BString WebURL::GetUsername() {
    EnsureParsed();
    return username_;
}

BString WebURL::GetPassword() {
    EnsureParsed();
    return password_;
}

std::uint32_t WebURL::GetPort() {
    EnsureParsed();
    return port_;
}

BString WebURL::GetPath() {
    EnsureParsed();
    return u"/" + path() + parameters().ToString();
}

void WebURL::Parse(const BString& text, URLType hint) {
    URL::Parse(text, hint);
    // An https address without a port part is served on https's own port, not on http's.
    if (GetType() == URLType_Https && port_ == kHttpPort) port_ = kHttpsPort;

    const BString address = path();
    if (const std::int32_t separator = ut::FirstSeparator(address); separator >= 0) {
        server_ = address.midstr(0, separator);
        SetText(ut::Tail(address, separator + 1));
    } else {
        server_ = address;
        SetText(BString());
    }

    // User name and password are cut off first because they can hold a colon of their own:
    // "me:pw@host:8080" must become "host:8080" before the port is looked for.
    if (const std::int32_t at = server_.find(u'@', 0); at >= 0) {
        const BString user = server_.midstr(0, at);
        server_ = ut::Tail(server_, at + 1);
        const std::int32_t colon = user.find(u':', 0);
        username_ = colon < 0 ? user : user.midstr(0, colon);
        password_ = colon < 0 ? BString() : ut::Tail(user, colon + 1);
    }

    if (const std::int32_t colon = server_.find(u':', 0); colon >= 0) {
        const auto port = ut::Tail(server_, colon + 1).ToOptionalUInt();
        server_ = server_.midstr(0, colon);
        // Set after the https default above, so an https address that names kHttpPort outright
        // keeps it. Text that is no number leaves port_ as it was.
        if (port.HasValue) port_ = port.Value;
    }
}

}  // namespace tarnwell
