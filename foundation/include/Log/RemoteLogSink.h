#pragma once
// The sink that sends each message to a remote trace service over TCP, as one record: the level (32-bit
// little-endian), the byte count of the text (32-bit little-endian) and the text "<channel> - <text>" in
// UTF-16 little-endian without terminator.
//
// The sink connects once, when it is constructed; it stays unconnected when connecting fails and then writes
// nothing. A record that cannot be sent whole (5 seconds per record) drops the connection, so the service
// never receives a broken record followed by misaligned ones.

#include "Log/ILogSink.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Log {

class RemoteLogSink final : public ILogSink {
public:
    static constexpr std::uint16_t kPort = 1337;

    // Connects as configured under HKEY_CURRENT_USER "Software\Microsoft\CoreCon": only when the value
    // "TransportDll" exists (it switches remote tracing on; what it names is never loaded), to the numeric
    // address of the value "IPAddress" up to its first ';' (the loopback address when absent), port kPort.
    RemoteLogSink();
    // Connects to a numeric IPv4 or IPv6 address, whatever the registry holds.
    explicit RemoteLogSink(const Bstrlib::BString& address, std::uint16_t port = kPort);
    ~RemoteLogSink() override;
    RemoteLogSink(const RemoteLogSink&) = delete;
    RemoteLogSink& operator=(const RemoteLogSink&) = delete;

    bool IsConnected() const { return connection_ != nullptr; }

    void Write(boost::posix_time::ptime time, Level level, Bstrlib::BString channel,
               Bstrlib::BString text) override;

private:
    class Connection;

    void ConnectTo(std::u16string_view address, std::uint16_t port);

    std::unique_ptr<Connection> connection_;  // null while unconnected
};

}  // namespace Log
