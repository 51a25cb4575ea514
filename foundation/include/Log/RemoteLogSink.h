#pragma once
// The sink that sends each message to a remote trace service over TCP, as one record: the level (32-bit
// little-endian), the byte count of the text (32-bit little-endian) and the text "<channel> - <text>" in
// UTF-16 little-endian without terminator.
//
// A thread of the sink's own connects and sends, so Write never waits on the service: it only queues the
// record. The thread connects once, when the sink is constructed (within 60 seconds); when connecting fails
// the sink becomes unconnected, discards what it queued and writes nothing more. Records wait while the sink
// connects or the service reads slower than messages come, up to kQueueBytes of records; a message beyond that
// is dropped and counted, and the service gets a record "<count> log messages dropped" (channel "remotelog",
// level 2) in its place, ahead of the next message kept. A record that cannot be sent whole (5 seconds per
// record) drops the connection, so the service never receives a broken record followed by misaligned ones.
// Destruction abandons a connect in progress at once, sends what is queued for at most one second, and joins
// the thread.

#include "Log/ILogSink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Log {

class RecordSender;

class RemoteLogSink final : public ILogSink {
public:
    static constexpr std::uint16_t kPort = 1337;
    // The bound of the records waiting to be sent, in bytes as they go on the wire.
    static constexpr std::size_t kQueueBytes = std::size_t{1} << 20;

    enum class State { Connecting, Connected, Unconnected };

    // Connects as configured under HKEY_CURRENT_USER "Software\Microsoft\CoreCon": only when the value
    // "TransportDll" exists (it switches remote tracing on; what it names is never loaded), to the numeric
    // address of the value "IPAddress" up to its first ';' (the loopback address when absent), port kPort.
    RemoteLogSink();
    // Connects to a numeric IPv4 or IPv6 address, whatever the registry holds.
    explicit RemoteLogSink(const Bstrlib::BString& address, std::uint16_t port = kPort);
    ~RemoteLogSink() override;
    RemoteLogSink(const RemoteLogSink&) = delete;
    RemoteLogSink& operator=(const RemoteLogSink&) = delete;

    // Connecting until the thread's connect succeeds or fails; unconnected for good after a failed connect or
    // send, and from the start when the registry does not switch remote tracing on.
    State GetState() const;

    void Write(boost::posix_time::ptime time, Level level, Bstrlib::BString channel,
               Bstrlib::BString text) override;

private:
    void ConnectTo(std::u16string_view address, std::uint16_t port);

    std::unique_ptr<RecordSender> sender_;  // null when never switched on
};

}  // namespace Log
