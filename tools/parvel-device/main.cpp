// parvel-device: sends one device event to the running shell of this user (the one listening in the runtime
// folder, PARVEL_RUNTIME_DIR) and exits with what became of it:
//   0  the shell carried it out; or it took the event and was held before its answer (a shell stopped right
//      after taking it, which carries it out when it runs again)
//   1  it was not carried out: no shell took it within 10 s (it is then never carried out, however late the shell
//      runs again), or it had no effect there
//   2  the command line is not understood
//   3  the shell took the event and its connection ended before it answered (it ended or crashed, perhaps while
//      carrying the event out): the event may or may not have had its effect
//   4  the shell speaks another version of the exchange (a parvel-device of another build): it carried nothing out
//
//   parvel-device registry HKCU|HKLM <key> <value> --sz <text> | --dword <number>
//   parvel-device backlight on|off
//   parvel-device softkey left|right
//   parvel-device home
//   parvel-device swipe <x1> <y1> <x2> <y2>
//
// Started as "parvel-device hidden" it is instead the news ticker's program (Ticker.h), as the shell's ticker
// reader starts its program with that command line.

#include "Ticker.h"

#include "platform/DeviceEvents.h"
#include "platform/StandardDescriptors.h"
#include "platform/Text.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::device_events;

std::optional<long> Number(const std::string& text, long low, long high) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<Event> Parse(const std::vector<std::string>& a) {
    if (a.empty()) return std::nullopt;
    if (a[0] == "registry" && a.size() == 6 && (a[1] == "HKCU" || a[1] == "HKLM")) {
        RegistryWrite write{a[1] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, Utf8ToUtf16(a[2]),
                            Utf8ToUtf16(a[3]), Utf8ToUtf16(a[5])};
        if (a[4] == "--sz") return write;
        const auto number = Number(a[5], 0, 0xFFFFFFFFL);
        if (a[4] != "--dword" || !number) return std::nullopt;
        write.value = static_cast<DWORD>(*number);
        return write;
    }
    if (a[0] == "backlight" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) return Backlight{a[1] == "on"};
    if (a[0] == "softkey" && a.size() == 2 && (a[1] == "left" || a[1] == "right")) return SoftKey{a[1] == "left" ? 0 : 1};
    if (a[0] == "home" && a.size() == 1) return HomeKey{};
    if (a[0] == "swipe" && a.size() == 5) {
        std::optional<long> v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            v[i] = Number(a[i + 1], -32768, 32767);
            if (!v[i]) return std::nullopt;
        }
        return SwipeGesture{POINT{static_cast<LONG>(*v[0]), static_cast<LONG>(*v[1])},
                            POINT{static_cast<LONG>(*v[2]), static_cast<LONG>(*v[3])}};
    }
    return std::nullopt;
}

// The listener's version as the line names it.
std::string OtherVersionName(int version) {
    if (version == 1) return "v1 (the first, which carried no version)";
    if (version == 0) return "a version this tool does not know";
    return "v" + std::to_string(version);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened, so no socket of its own takes a closed standard descriptor's number.
    platform::OpenClosedStandardDescriptors();
    // A shell or a reader that goes away mid-write is a failed write, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"hidden"}) return parvel_device::RunTicker();
    const std::optional<Event> event = Parse(arguments);
    if (!event) {
        std::fprintf(stderr,
                     "usage: parvel-device registry HKCU|HKLM <key> <value> --sz <text> | --dword <number>\n"
                     "       parvel-device backlight on|off\n"
                     "       parvel-device softkey left|right\n"
                     "       parvel-device home\n"
                     "       parvel-device swipe <x1> <y1> <x2> <y2>\n"
                     "       parvel-device hidden    (the news ticker's program; see Ticker.h)\n"
                     "exits 0 when the shell carried the event out, 1 when not, 3 when the shell's connection ended\n"
                     "after it took the event and before it answered (carried out or not: unknown), 4 when the shell\n"
                     "speaks another version of the exchange (nothing carried out), 2 on this usage\n");
        return 2;
    }
    const Sent sent = SendDeviceEvent(*event);
    switch (sent.delivery) {
        case Delivery::CarriedOut:
            return 0;
        case Delivery::NotCarriedOut:
            std::fprintf(stderr, "parvel-device: no shell carried out the event\n");
            return 1;
        case Delivery::Interrupted:
            std::fprintf(stderr,
                         "parvel-device: the shell took the event and its connection ended before it answered; "
                         "the event may or may not have been carried out\n");
            return 3;
        case Delivery::OtherVersion:
            std::fprintf(stderr,
                         "parvel-device: the shell speaks %s of the device-event exchange and this tool v%d; it "
                         "carried nothing out (use the parvel-device of the shell's build)\n",
                         OtherVersionName(sent.listenerVersion).c_str(), kExchangeVersion);
            return 4;
    }
    return 1;
}
