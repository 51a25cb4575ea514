#include "Ticker.h"

#include "platform/DeviceEvents.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <iterator>
#include <utility>
#include <variant>

namespace parvel_device {
namespace {

using namespace platform;
using namespace platform::device_events;

struct Entry {
    DWORD id;
    const char16_t* channel;
    // Shown joined with the description, so it ends with its own separator.
    const char16_t* title;
    const char16_t* description;
    const char16_t* dateTime;
};

// The demo's device comes with entry 1 published; these follow it. All invented.
constexpr Entry kEntries[] = {
    {2, u"Harbour Radio", u"Market moves indoors. ", u"Saturday's stalls open in the old boat hall.",
     u"15 Dec 2026, 09:25"},
    {3, u"City Desk", u"Tram line 4 extended. ", u"Two new stops open at the end of January.", u"15 Dec 2026, 10:40"},
};

constexpr const char16_t* kEntryKey = u"Software\\Orvo\\VendrillMessage";

bool Write(const char16_t* name, std::variant<DWORD, std::u16string> value) {
    return SendDeviceEvent(RegistryWrite{HKEY_CURRENT_USER, kEntryKey, name, std::move(value)});
}

// The texts first and "Id" last: the reader reads the texts when "Id" changes.
bool Publish(const Entry& entry) {
    return Write(u"Channel", entry.channel) && Write(u"Title", entry.title) &&
           Write(u"Description", entry.description) && Write(u"DateTime", entry.dateTime) && Write(u"Id", entry.id);
}

class PacingSocket {
public:
    // Connected to the socket at `path` when a program of this user listens there.
    static std::optional<PacingSocket> Connect(const char* path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::strlen(path) >= sizeof address.sun_path) return std::nullopt;
        std::strcpy(address.sun_path, path);
        PacingSocket pacing(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (pacing.socket_ < 0 ||
            ::connect(pacing.socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            !pacing.PeerIsThisUser()) {
            return std::nullopt;
        }
        return pacing;
    }

    PacingSocket(PacingSocket&& other) noexcept : socket_(std::exchange(other.socket_, -1)) {}
    PacingSocket& operator=(PacingSocket&&) = delete;
    ~PacingSocket() {
        if (socket_ >= 0) ::close(socket_);
    }

    // The next line without its line feed; nullopt once the socket has closed.
    std::optional<std::string> ReadLine() {
        std::string line;
        char unit = 0;
        for (;;) {
            const ssize_t read = ::recv(socket_, &unit, 1, 0);
            if (read == 0 || (read < 0 && errno != EINTR)) return std::nullopt;
            if (read < 0) continue;
            if (unit == '\n') return line;
            line.push_back(unit);
        }
    }

    bool WriteLine(const std::string& text) {
        const std::string line = text + "\n";
        std::size_t sent = 0;
        while (sent < line.size()) {
            const ssize_t written = ::send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            sent += static_cast<std::size_t>(written);
        }
        return true;
    }

private:
    explicit PacingSocket(int socket) : socket_(socket) {}

    bool PeerIsThisUser() const {
        ucred peer{};
        socklen_t size = sizeof peer;
        return ::getsockopt(socket_, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    }

    int socket_;
};

}  // namespace

int RunTicker() {
    const char* path = std::getenv("PARVEL_TICKER_CONTROL");
    std::optional<PacingSocket> pacing = path != nullptr ? PacingSocket::Connect(path) : std::nullopt;
    if (!pacing) {
        std::fprintf(stderr, "parvel-device: the ticker has no pacing socket (PARVEL_TICKER_CONTROL)\n");
        return 1;
    }
    std::size_t next = 0;
    while (const std::optional<std::string> request = pacing->ReadLine()) {
        std::string answer = "unknown";
        if (*request == "next") {
            if (next == std::size(kEntries)) {
                answer = "none";
            } else {
                const Entry& entry = kEntries[next++];
                answer = Publish(entry) ? "published " + std::to_string(entry.id) : "failed";
            }
        }
        if (!pacing->WriteLine(answer)) break;
    }
    return 0;
}

}  // namespace parvel_device
