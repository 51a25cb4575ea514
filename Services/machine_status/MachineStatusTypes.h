#pragma once
// The enumerations of the machine status items, each an enum Value in a struct of its name.

namespace Parvel::Services {

struct VolumeLevel {
    enum Value { None = 0, Mute = 1, Soft = 2, Loud = 3 };
};

struct RingModeType {
    enum Value {
        None = 0,
        Silent = 1,
        Ring = 2,
        Vibrate = 3,
        VibrateThenRing = 4,
        VibrateAndRing = 5,
        IncreasingRing = 6,
        RingOnce = 7
    };
};

struct Profile {
    enum Value { Normal = 0, Silent = 1, Vibrate = 2, Automatic = 3 };
};

struct BusyStatus {
    enum Value { None = 0, Busy = 1, Free = 2, OutOfOffice = 3, Tentative = 4 };
};

struct NetworkType {
    enum Value { None = 0, CSD = 1, GPRS = 2, EDGE = 3, RTT = 4, EVDO = 5, EVDV = 6, UMTS = 7, HSDPA = 8 };
};

struct BluetoothConnectionStatus {
    enum Value { None = 0, Off = 1, Connectable = 2, Discoverable = 3 };
};

}  // namespace Parvel::Services
