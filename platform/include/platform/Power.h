#pragma once
// Power notifications and device power states. A message queue created for reading receives the platform's
// power broadcast records once it is subscribed with RequestPowerNotifications; GetDevicePower reads a
// device's power state, among them the backlight "BKL1:". What happens to the power of the device is
// scripted: power_simulation delivers records, and a record may carry the backlight state it announces,
// which takes effect when a reader takes the record (so a reader always sees the state its record tells of).
// Thread-safe.

#include "platform/Errors.h"
#include "platform/Handles.h"

#include <optional>
#include <string>

namespace platform {


struct MSGQUEUEOPTIONS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMaxMessages;  // 0: no limit
    DWORD cbMaxMessage;   // largest record the queue takes
    BOOL bReadAccess;
};

// Power broadcast record types; only PBT_TRANSITION announces a change of the power state.
constexpr DWORD PBT_TRANSITION = 0x00000001;
constexpr DWORD PBT_RESUME = 0x00000002;
constexpr DWORD PBT_POWERSTATUSCHANGE = 0x00000004;
constexpr DWORD POWER_NOTIFY_ALL = 0xFFFFFFFF;

// The head of a power broadcast record; Length bytes of the state name (16-bit units) follow it.
struct POWER_BROADCAST {
    DWORD Message;
    DWORD Flags;
    DWORD Length;
};

enum CEDEVICE_POWER_STATE : int { D0 = 0, D1 = 1, D2 = 2, D3 = 3, D4 = 4 };

// GetDevicePower's flag for a device given by name.
constexpr DWORD POWER_NAME = 0x00000001;

// A queue for reading (bReadAccess) with the options' limits; nullptr (ERROR_INVALID_PARAMETER) for missing
// options, a write-only queue or a maximum record size below the record head. The name is not used: queues
// are private to the process.
HANDLE CreateMsgQueue(const char16_t* name, const MSGQUEUEOPTIONS* options);

// Takes the oldest record into buffer. timeout 0 answers at once, INFINITE waits without limit, other
// values wait that many milliseconds of real time. False with ERROR_TIMEOUT when none came,
// ERROR_INSUFFICIENT_BUFFER (the record stays) when it does not fit, ERROR_INVALID_HANDLE for a handle
// that is not a queue. flags receives 0.
BOOL ReadMsgQueue(HANDLE queue, void* buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeout, DWORD* flags);

// Subscribes the queue to power broadcasts of the types in the mask; the subscription lasts until
// StopPowerNotifications or the queue's handle is closed. nullptr (ERROR_INVALID_HANDLE) for a handle
// that is not a queue.
HANDLE RequestPowerNotifications(HANDLE queue, DWORD mask);
BOOL StopPowerNotifications(HANDLE notification);

// The power state of a device by name (flags POWER_NAME); ERROR_FILE_NOT_FOUND for an unknown device,
// ERROR_INVALID_PARAMETER for a missing state.
DWORD GetDevicePower(const char16_t* device, DWORD flags, CEDEVICE_POWER_STATE* state);

namespace power_simulation {

struct PowerRecord {
    DWORD message = PBT_TRANSITION;
    DWORD flags = 0;
    std::u16string stateName;
    std::optional<CEDEVICE_POWER_STATE> backlight;  // set when a reader takes the record
};

// Hands the record to every subscribed queue whose mask has its type, waking blocked readers. A record with
// a backlight state but no subscriber sets the backlight at once.
void DeliverPowerRecord(const PowerRecord& record);

// The backlight's state now (D0 until changed), and setting it directly.
CEDEVICE_POWER_STATE Backlight();
void SetBacklight(CEDEVICE_POWER_STATE state);

}  // namespace power_simulation

}  // namespace platform
