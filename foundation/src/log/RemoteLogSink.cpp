#include "Log/RemoteLogSink.h"

#include "Utf16LittleEndian.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace Log {

namespace {

constexpr const char16_t* kConfigurationKey = u"Software\\Microsoft\\CoreCon";
constexpr int kConnectTimeoutMilliseconds = 60000;
constexpr int kSendTimeoutSeconds = 5;

// The REG_SZ value as text without its terminator; no value when it is missing or not text.
std::optional<std::u16string> ReadString(platform::HKEY key, const char16_t* name) {
    platform::DWORD type = 0;
    platform::DWORD size = 0;
    if (platform::RegQueryValueEx(key, name, &type, nullptr, &size) != platform::ERROR_SUCCESS ||
        type != platform::REG_SZ) {
        return std::nullopt;
    }
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (platform::RegQueryValueEx(key, name, nullptr, reinterpret_cast<platform::BYTE*>(text.data()), &size) !=
        platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(text.find(u'\0') == std::u16string::npos ? text.size() : text.find(u'\0'));
    return text;
}

// The configured address when remote tracing is switched on, else no value.
std::optional<std::u16string> ConfiguredAddress() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, kConfigurationKey, &key) != platform::ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::u16string> address;
    if (platform::RegQueryValueEx(key, u"TransportDll", nullptr, nullptr, nullptr) == platform::ERROR_SUCCESS) {
        address = ReadString(key, u"IPAddress").value_or(u"127.0.0.1");
        address->resize(std::min(address->size(), address->find(u';')));
    }
    platform::RegCloseKey(key);
    return address;
}

// A connected stream socket with its sends bounded in time, or -1.
int Connect(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    for (const addrinfo* candidate = found; candidate != nullptr && connected < 0; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                candidate->ai_protocol);
        if (fd < 0) continue;
        bool ok = ::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            ok = ::poll(&waiting, 1, kConnectTimeoutMilliseconds) == 1 &&
                 ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        const timeval sendTimeout{kSendTimeoutSeconds, 0};
        ok = ok && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
             ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout) == 0;
        if (ok) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

void AppendInt32LittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

class RemoteLogSink::Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sends every byte; false when the peer is gone or a send times out.
    bool SendAll(const std::vector<std::uint8_t>& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t result = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (result < 0 && errno == EINTR) continue;
            if (result <= 0) return false;
            sent += static_cast<std::size_t>(result);
        }
        return true;
    }

private:
    int fd_;
};

RemoteLogSink::RemoteLogSink() {
    if (const auto address = ConfiguredAddress()) ConnectTo(*address, kPort);
}

RemoteLogSink::RemoteLogSink(const Bstrlib::BString& address, std::uint16_t port) {
    ConnectTo(Bstrlib::View(address), port);
}

void RemoteLogSink::ConnectTo(std::u16string_view address, std::uint16_t port) {
    if (const int fd = Connect(platform::Utf16ToUtf8(address), port); fd >= 0) {
        connection_ = std::make_unique<Connection>(fd);
    }
}

RemoteLogSink::~RemoteLogSink() = default;

void RemoteLogSink::Write(boost::posix_time::ptime, Level level, Bstrlib::BString channel, Bstrlib::BString text) {
    if (!connection_) return;
    Bstrlib::BString line;
    line.format(u"%s - %s", channel, text);
    std::vector<std::uint8_t> record;
    AppendInt32LittleEndian(record, static_cast<std::uint32_t>(level));
    AppendInt32LittleEndian(record, static_cast<std::uint32_t>(line.length()) * 2);
    AppendUtf16LittleEndian(record, line);
    if (!connection_->SendAll(record)) connection_.reset();
}

}  // namespace Log
