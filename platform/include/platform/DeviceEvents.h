#pragma once
// What the user and other programs do to the device, as events: the hardware keys and the touch screen, the
// backlight, and registry writes made "as another program would". They act in this process, or come from
// another process of the same user (a companion program) over the socket "devices.sock" in the private
// runtime folder once the process listens for them.

#include "platform/Registry.h"
#include "platform/Window.h"

#include <string>
#include <variant>

namespace platform {

// The home key: posts each message registered under HKCU "ControlPanel\Keybd\ChangeHomeByPostMessage" (the
// value's name is a window class, its DWORD the message) to the window of that class. False when none was
// registered or no such window exists.
BOOL PressHomeKey();

// A soft key (0 left, 1 right): a press of that menu-bar button of the foreground window, or of the first
// top-level window with a menu bar. False when there is none.
BOOL PressSoftKey(int index);

// A finger moved from one point to another on the foreground window (else the first visible top-level
// window): button down, a few moves, button up, as input. False without such a window.
BOOL Swipe(POINT from, POINT to);

// The backlight switched by the user: a power transition that sets it to D0 (on) or D4 (off).
void SwitchBacklight(bool on);

namespace device_events {

struct RegistryWrite {
    HKEY root;
    std::u16string subKey;
    std::u16string valueName;
    std::variant<DWORD, std::u16string> value;
};
struct Backlight {
    bool on;
};
struct SoftKey {
    int index;
};
struct HomeKey {};
struct SwipeGesture {
    POINT from;
    POINT to;
};

using Event = std::variant<RegistryWrite, Backlight, SoftKey, HomeKey, SwipeGesture>;

// Carries out the event in this process; false when it had no effect (see the calls above).
bool Apply(const Event& event);

// Starts serving events from other processes on a thread of its own, in the runtime folder of this moment
// (true at once while already listening); false when the runtime folder is not private. The socket is bound
// before this returns where nothing lies at its path but a socket nobody listens on; anything else there is left
// alone, told once on the debug output, and the socket bound as soon as the path is free. The thread keeps it
// there: a socket removed (with the runtime folder, say) is bound again within a few seconds.
bool ListenForDeviceEvents();

// Ends the serving: the thread is joined, its clients are closed unanswered and the socket's path is removed
// while it still names the socket, so nothing of the listening reads the clock, the registry or the windows after
// it returns. Listening may start again afterwards; nothing happens when it is not listening.
void StopListeningForDeviceEvents();

// The version of the exchange between a sender and the listener. Both carry it, so that programs of different
// builds tell each other so rather than misread each other.
constexpr int kExchangeVersion = 2;

// What became of an event sent to the listener.
enum class Delivery {
    // It had its effect there, or the listener holds it and is carrying it out (it took the event and was held
    // before its answer: a stopped process, which carries it out when it runs again).
    CarriedOut,
    // None listens, it is another user's, it did not take the event in time (it then never carries it out,
    // however late it runs again), or the event had no effect there.
    NotCarriedOut,
    // The listener took the event and its end of the connection closed before it answered (it ended or crashed,
    // before or while carrying the event out): it may or may not have had its effect.
    Interrupted,
    // The listener speaks another version of the exchange, and carried nothing out.
    OtherVersion,
};
struct Sent {
    Delivery delivery;
    // With OtherVersion: the listener's version (1 for the first exchange, which carried none; 0 when not known).
    int listenerVersion = 0;
};

// Sends the event to the process that listens for them and waits for its answer, 10 s at most for the listener
// to take it and 2 s more for its answer once taken.
Sent SendDeviceEvent(const Event& event);

}  // namespace device_events

}  // namespace platform
