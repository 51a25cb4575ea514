/*
 * Posts the device's identity to a provisioning address and turns the HTTP client's progress into
 * page events. The constructor caches the identity, Start checks the address and submits the form,
 * and the client then reports back through OnClientStatus and OnHeaders. Both drop events whose id
 * differs from currentRequest_, which is how a stopped or replaced request falls silent. Once
 * redirected_ is set, the redirect counts as the outcome and later events raise nothing more. The
 * connection and file-age checks work independently of a request.
 */
#include "CCalvexBootstrap.h"

#include "DeviceIdentity.h"

#include "HTTP/WinInetHTTPClient.h"

#include "platform/FileAttributes.h"
#include "platform/Text.h"
#include "platform/WallClock.h"

#include <string>

namespace Parvel::Services::CalvexBootstrap {
namespace {

using HTTP::CalvexHTTPStatus;

// Sent through OnCompletion in place of an address, so a page must tell this word from a URL.
constexpr const char16_t* kClosed = u"Closed";
constexpr const char16_t* kUserAgent = u"Mozilla/4.0";
constexpr const char16_t* kFormType = u"Content-Type: application/x-www-form-urlencoded\r\n";
// A FILETIME counts steps of 100 nanoseconds: 60 seconds times 10,000,000 steps.
constexpr std::uint64_t kFileTimeUnitsPerMinute = 600000000;
// The flags of a connection request: every proxy kind the device knows.
constexpr platform::DWORD kProxyFlags = 31;

Bstrlib::BString ToBString(const std::u16string& text) {
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

std::u16string ToU16(const Bstrlib::BString& text) {
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}

// Works on UTF-8 bytes, not characters: "+" (0x2B) becomes "%2B", and "é" (0xC3 0xA9) becomes
// "%C3%A9". A bare "+" would be read as a space in a form.
std::string PercentEncoded(const Bstrlib::BString& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The byte must be unsigned: a negative char would make c >> 4 a negative index into kHex.
    for (const unsigned char c : platform::Utf16ToUtf8(ToU16(value))) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return encoded;
}

// https anywhere; http only to this machine, where nothing crosses a network.
bool MayCarryIdentity(tarnwell::WebURL& url) {
    if (url.GetType() == tarnwell::URLType_Https) {
        return true;
    }
    if (url.GetType() != tarnwell::URLType_Http) {
        return false;
    }
    auto host = url.GetServer();
    return host.caselessEqual(Bstrlib::BString(u"localhost")) != 0 || host == Bstrlib::BString(u"127.0.0.1") ||
           host == Bstrlib::BString(u"[::1]");
}

// Both waiting states become Idle, and a cancelled request becomes Closed. The switch has no
// default, so an unlisted value ends at Unknown.
CalvexBootstrapStatus Translate(CalvexHTTPStatus::Value status) {
    switch (status) {
    case CalvexHTTPStatus::WaitingForTurn:
    case CalvexHTTPStatus::WaitingForConnection:
        return CalvexBootstrapStatus::Idle;
    case CalvexHTTPStatus::Connecting:
        return CalvexBootstrapStatus::Connecting;
    case CalvexHTTPStatus::Connected:
        return CalvexBootstrapStatus::Connected;
    case CalvexHTTPStatus::Sending:
        return CalvexBootstrapStatus::SendingRequest;
    case CalvexHTTPStatus::Receiving:
        return CalvexBootstrapStatus::ReceiveResponse;
    case CalvexHTTPStatus::Completed:
        return CalvexBootstrapStatus::Completed;
    case CalvexHTTPStatus::Error:
        return CalvexBootstrapStatus::Error;
    case CalvexHTTPStatus::Cancelled:
        return CalvexBootstrapStatus::Closed;
    case CalvexHTTPStatus::Redirected:
        return CalvexBootstrapStatus::Redirect;
    }
    return CalvexBootstrapStatus::Unknown;
}

}  // namespace

Bstrlib::BString ProvisioningForm(const Bstrlib::BString& meid, const Bstrlib::BString& msisdn,
                                  const Bstrlib::BString& nai) {
    // Encoding each value keeps "&" and "=" inside it from starting a new field. The values "A1",
    // "+1555" and "u@x" give "MEID=A1&MSISDN=%2B1555&NAI=u%40x"; an empty value still leaves its
    // key in the form.
    const std::string form =
        "MEID=" + PercentEncoded(meid) + "&MSISDN=" + PercentEncoded(msisdn) + "&NAI=" + PercentEncoded(nai);
    return ToBString(platform::Utf8ToUtf16(form));
}

CCalvexBootstrap::CCalvexBootstrap(Log::ScopedLogPtr log)
    : client_(HTTP::CCalvexHTTPClient::Instance()), body_(std::make_shared<CountingSink>()) {
    {
        const DeviceIdentity identity;
        meid_ = ToBString(identity.MEID());
        msisdn_ = ToBString(identity.MSISDN());
        nai_ = ToBString(identity.NAI());
    }
    if (log) {
        if (const auto main = HTTP::WinInetHTTPClient::Existing()) {
            main->SetLogger(std::move(log));
        }
    }
}

CCalvexBootstrap::~CCalvexBootstrap() {
    // The client's callbacks hold a bare this pointer, so the request has to be cancelled while
    // the object still exists.
    Stop();
    ReleaseNetwork();
}

void CCalvexBootstrap::Start(const Bstrlib::BString& address) {
    Stop();
    request_.Verb = HTTP::RequestInfo::POST;
    request_.Url = tarnwell::WebURL(address);
    // Checked before the body is built and submitted. A refused address leaves no current request,
    // as Stop has already cleared it.
    if (!MayCarryIdentity(request_.Url)) {
        SetStatus(CalvexBootstrapStatus::Error);
        return;
    }
    request_.Body = ProvisioningForm(meid_, msisdn_, nai_);
    // The client counts Content-Length from the bytes it sends.
    request_.ExtraHeaders = {Bstrlib::BString(kFormType)};
    request_.UserAgent = Bstrlib::BString(kUserAgent);
    redirected_ = false;
    // The returned id is what later events are matched against. The same body_ sink serves each
    // request, so BodyBytes adds up over all of them.
    currentRequest_ = client_->SubmitRequest(
        timeoutMs_, request_,
        [this](HTTP::RequestID id, CalvexHTTPStatus::Value status, HTTP::CalvexStatusInformation information,
               std::uint32_t length) { OnClientStatus(id, status, information, length); },
        [this](HTTP::RequestID id, const HTTP::ResponseHeaders& headers) { OnHeaders(id, headers); }, body_);
}

void CCalvexBootstrap::Stop() {
    if (currentRequest_) {
        client_->CancelRequest(*currentRequest_);
    }
    currentRequest_.reset();
    redirected_ = false;
    // Assigned directly instead of through SetStatus, which would raise OnStatus. The last
    // redirect address is kept.
    status_ = CalvexBootstrapStatus::Idle;
}

void CCalvexBootstrap::SetStatus(CalvexBootstrapStatus status) {
    // Stored before the event, so a handler that calls GetStatus sees the new value.
    status_ = status;
    OnStatus.Invoke(static_cast<std::int32_t>(status));
}

void CCalvexBootstrap::OnClientStatus(HTTP::RequestID id, CalvexHTTPStatus::Value status,
                                      const HTTP::CalvexStatusInformation& information, std::uint32_t length) {
    // An empty currentRequest_ differs from every id, so events arriving after Stop end here too.
    if (currentRequest_ != id) {
        return;
    }
    const CalvexBootstrapStatus translated = Translate(status);
    // The id is cleared before any event is raised, because a handler may call Start and the new
    // request's id must survive. A redirect keeps the id, since the same request still has events
    // to come.
    if (status == CalvexHTTPStatus::Completed || status == CalvexHTTPStatus::Error) {
        currentRequest_.reset();
    }
    switch (translated) {
    case CalvexBootstrapStatus::Completed:
        status_ = CalvexBootstrapStatus::Completed;
        // After a redirect the page already has its completion; without this test it would receive
        // "Closed" as well. Completed itself raises no OnStatus.
        if (!redirected_) {
            OnCompletion.Invoke(Bstrlib::BString(kClosed));
        }
        return;
    case CalvexBootstrapStatus::Redirect:
        // A redirect notice without an address is ignored and leaves the state as it was.
        if (length > 0 && information && !information->empty()) {
            redirected_ = true;
            status_ = CalvexBootstrapStatus::Redirect;
            // The address and status are stored before OnCompletion, so its handler can read them
            // back. substr stops at the end of the text if length is larger.
            redirectUrl_ = tarnwell::WebURL(ToBString(information->substr(0, length)));
            OnCompletion.Invoke(ToBString(information->substr(0, length)));
        }
        return;
    default:
        if (!redirected_) {
            SetStatus(translated);
        }
        return;
    }
}

void CCalvexBootstrap::OnHeaders(HTTP::RequestID id, const HTTP::ResponseHeaders& headers) {
    // Any code but 200 counts as an error, even 204. The request is not cancelled here, so its
    // later events still reach OnClientStatus.
    if (currentRequest_ == id && !redirected_ && headers.StatusCode != 200) {
        SetStatus(CalvexBootstrapStatus::Error);
    }
}

Bstrlib::BString CCalvexBootstrap::GetRedirectURL() {
    return redirectUrl_ ? redirectUrl_->ToString() : Bstrlib::BString();
}

bool CCalvexBootstrap::IsOnline() {
    for (const auto& detail : platform::connmgr::GetConnectionProvider()->QueryDetailedStatus()) {
        const bool offCellular = detail.type == platform::connmgr::CONNTYPE_NIC ||
                                 detail.type == platform::connmgr::CONNTYPE_BLUETOOTH ||
                                 detail.type == platform::connmgr::CONNTYPE_MODEM ||
                                 detail.type == platform::connmgr::CONNTYPE_PC;
        // A link without an IP address does not count, and cellular entries are passed over, so an
        // empty list gives false.
        if (offCellular && detail.hasIpAddress) {
            return true;
        }
    }
    return false;
}

bool CCalvexBootstrap::IsUpdated(const Bstrlib::BString& path) {
    const auto written = platform::GetFileLastWriteTime(ToU16(path));
    if (!written) {
        // A file that cannot be read is as good as none: time to provision again.
        return true;
    }
    platform::SYSTEMTIME now{};
    platform::GetSystemTime(&now);
    platform::FILETIME nowTime{};
    platform::SystemTimeToFileTime(&now, &nowTime);
    const auto then = platform::FileTimeToUInt64(*written);
    const auto current = platform::FileTimeToUInt64(nowTime);
    // The values are unsigned, so a write time in the future would wrap to a huge age in the
    // subtraction below.
    if (current <= then) {
        return false;
    }
    // The division drops part minutes: 60 minutes 59 seconds is 36,590,000,000 units, giving 60
    // and false; 61 minutes gives 61 and true.
    return static_cast<std::int64_t>((current - then) / kFileTimeUnitsPerMinute) > kMaximumAgeMinutes;
}

CalvexBootstrapStatus CCalvexBootstrap::ConnectToNetwork() {
    // The old handle goes first, since network_ holds only one and a success below overwrites it.
    ReleaseNetwork();
    const auto provider = platform::connmgr::GetConnectionProvider();
    // The order is the preference: the first destination that connects wins and the rest are not
    // tried.
    for (const auto& destination : {platform::connmgr::DESTNET_INTERNET, platform::connmgr::DESTNET_WORK,
                                    platform::connmgr::DESTNET_WAP, platform::connmgr::DESTNET_SECURE_WAP}) {
        platform::connmgr::ConnectionInfo info;
        info.params = platform::connmgr::CONNMGR_PARAM_GUIDDESTNET;
        info.flags = kProxyFlags;
        info.priority = platform::connmgr::CONNMGR_PRIORITY_USERINTERACTIVE;
        info.destination = destination;
        const auto result = provider->EstablishConnectionSync(info, kEstablishTimeoutMs);
        if (result.result >= 0 && result.handle != 0 && result.status == platform::connmgr::CONNMGR_STATUS_CONNECTED) {
            network_ = result.handle;
            return CalvexBootstrapStatus::Connected;
        }
        // A failed attempt can still return a handle, which has to be given back before the next
        // try.
        if (result.handle != 0) {
            provider->ReleaseConnection(result.handle, 0);
        }
    }
    return CalvexBootstrapStatus::Disconnected;
}

void CCalvexBootstrap::ReleaseNetwork() {
    if (network_ != 0) {
        platform::connmgr::GetConnectionProvider()->ReleaseConnection(network_, 0);
        // Zero means no connection is held, so a second call does nothing.
        network_ = 0;
    }
}

}  // namespace Parvel::Services::CalvexBootstrap
