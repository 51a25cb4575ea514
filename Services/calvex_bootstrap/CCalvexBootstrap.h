#pragma once
// The operator provisioning service of the Calvex edition. A page hands it the address of the operator's
// provisioning server; the service posts the device's identity there as a form, follows the request, and tells
// the page how it ended: OnCompletion with the address the server redirected to, or with "Closed". It also
// brings up a data connection, tells whether a non-cellular connection is up, and whether a file is more than
// an hour old. UI thread only.
//
// The identity goes only over https, or over http to this machine itself, so it never crosses a network in
// clear; a redirect is followed only within the server's origin (the client's rule), so it never reaches a
// server the page did not name.

#include "CountingSink.h"

#include "HTTP/CalvexHTTPClient.h"
#include "Log/ScopedLog.h"
#include "tarnwell/event.h"

#include "Bstrlib/BString.h"
#include "platform/ConnectionProvider.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Parvel::Services::CalvexBootstrap {

enum struct CalvexBootstrapStatus : std::int32_t {
    Idle = 0,
    Connecting = 1,
    Connected = 2,
    SendingRequest = 3,
    Redirect = 4,
    ReceiveResponse = 5,
    Closed = 6,
    Unknown = 7,
    Error = 8,
    Completed = 9,
    Disconnected = 10,
};

class CCalvexBootstrap {
public:
    // Reads the device identity once. A log channel (may be null) becomes the main HTTP client's log when that
    // client exists.
    explicit CCalvexBootstrap(Log::ScopedLogPtr log = {});
    // Ends the running request (no callback reaches the destroyed service) and releases the data connection.
    virtual ~CCalvexBootstrap();
    CCalvexBootstrap(const CCalvexBootstrap&) = delete;
    CCalvexBootstrap& operator=(const CCalvexBootstrap&) = delete;

    // Ends any running request, then posts the identity to address. An address that is neither https nor http
    // to the loopback is refused: status Error, OnStatus.
    void Start(const Bstrlib::BString& address);
    // Ends the running request; status Idle, no event.
    void Stop();
    // The receive time-out of requests started from now on.
    void SetTimeout(std::int32_t milliseconds) { timeoutMs_ = milliseconds; }
    // Whether a network card, Bluetooth, modem or desktop pass-through connection with an address is up.
    bool IsOnline();
    // Whether the file was last written more than 60 whole minutes ago; true for a file that cannot be read.
    bool IsUpdated(const Bstrlib::BString& path);
    // Brings up a data connection on the first destination network that connects: Connected, else
    // Disconnected. The connection is held until the next call or the service's destruction.
    CalvexBootstrapStatus ConnectToNetwork();
    // The address of the last redirect reported to OnCompletion (empty before one).
    Bstrlib::BString GetRedirectURL();
    CalvexBootstrapStatus GetStatus() const { return status_; }
    const Bstrlib::BString& GetMEID() const { return meid_; }
    const Bstrlib::BString& GetMSISDN() const { return msisdn_; }
    const Bstrlib::BString& GetNAI() const { return nai_; }
    // Bytes of response bodies read (and dropped) so far.
    std::uint64_t BodyBytes() const { return body_->Count(); }

    tarnwell::LuaEvent<std::int32_t> OnStatus;
    tarnwell::LuaEvent<Bstrlib::BString> OnCompletion;

    static constexpr platform::DWORD kEstablishTimeoutMs = 60000;
    static constexpr std::int64_t kMaximumAgeMinutes = 60;

private:
    void OnClientStatus(HTTP::RequestID id, HTTP::CalvexHTTPStatus::Value status,
                        const HTTP::CalvexStatusInformation& information, std::uint32_t length);
    void OnHeaders(HTTP::RequestID id, const HTTP::ResponseHeaders& headers);
    void SetStatus(CalvexBootstrapStatus status);
    void ReleaseNetwork();

    std::optional<HTTP::RequestID> currentRequest_;
    HTTP::CCalvexHTTPClient::Ptr client_;
    CalvexBootstrapStatus status_ = CalvexBootstrapStatus::Idle;
    std::optional<tarnwell::WebURL> redirectUrl_;  // none before the first redirect
    HTTP::RequestInfo request_;
    std::shared_ptr<CountingSink> body_;
    std::int32_t timeoutMs_ = -1;
    bool redirected_ = false;
    Bstrlib::BString meid_;
    Bstrlib::BString msisdn_;
    Bstrlib::BString nai_;
    platform::connmgr::ConnectionHandle network_ = 0;
};

// The form body: "MEID=…&MSISDN=…&NAI=…" with each value percent-encoded as UTF-8.
Bstrlib::BString ProvisioningForm(const Bstrlib::BString& meid, const Bstrlib::BString& msisdn,
                                  const Bstrlib::BString& nai);

}  // namespace Parvel::Services::CalvexBootstrap
