/*
 * Hands out a fixed list of news entries, one for each "next" line read from the pacing socket.
 * RunTicker picks the entry, Publish splits it into five registry writes, and Write sends each to
 * the shell as a device event. The list position lives in RunTicker alone, so a new run starts
 * again at the first entry.
 */
#include "Ticker.h"

#include "PacingSocket.h"

#include "platform/DeviceEvents.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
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

// False covers every delivery but CarriedOut, including an interrupted one, so it does not prove
// the value is unchanged.
bool Write(const char16_t* name, std::variant<DWORD, std::u16string> value) {
    return SendDeviceEvent(RegistryWrite{HKEY_CURRENT_USER, kEntryKey, name, std::move(value)}).delivery ==
           Delivery::CarriedOut;
}

// The texts first and "Id" last: the reader reads the texts when "Id" changes.
bool Publish(const Entry& entry) {
    // The first failed write stops the chain: "Id" is then not sent, though earlier texts may
    // already be replaced.
    return Write(u"Channel", entry.channel) && Write(u"Title", entry.title) &&
           Write(u"Description", entry.description) && Write(u"DateTime", entry.dateTime) && Write(u"Id", entry.id);
}

}  // namespace

int RunTicker() {
    const char* path = std::getenv("PARVEL_TICKER_CONTROL");
    // Connect calls strlen on the path, so an unset variable must not reach it.
    std::optional<PacingSocket> pacing = path != nullptr ? PacingSocket::Connect(path) : std::nullopt;
    if (!pacing) {
        std::fprintf(stderr, "parvel-device: the ticker has no pacing socket (PARVEL_TICKER_CONTROL)\n");
        return 1;
    }
    std::size_t next = 0;
    // Tests for presence, not content: an empty line is answered "unknown".
    while (const std::optional<std::string> request = pacing->ReadLine()) {
        std::string answer = "unknown";
        if (*request == "next") {
            if (next == std::size(kEntries)) {
                answer = "none";
            } else {
                // Advances before publishing, so a failed entry is not retried: if 2 fails, the
                // following "next" tries 3.
                const Entry& entry = kEntries[next++];
                answer = Publish(entry) ? "published " + std::to_string(entry.id) : "failed";
            }
        }
        if (!pacing->WriteLine(answer)) break;
    }
    return 0;
}

}  // namespace parvel_device
