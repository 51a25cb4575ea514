/*
 * Turns the rows of the item table into live members and answers the few questions that need more
 * than one stored value. Construction first makes the shared keys, then hands each item the key
 * its row names by number. The alarm query reads through those items, while the appointment check
 * opens its registry key itself and leaves the items alone. The synchronisation and phone-number
 * methods only pass the call on to functions of the namespace.
 */
#include "MachineStatus.h"

#include "Converters.h"
#include "NextAlarm.h"
#include "PhoneNumber.h"
#include "RadioOperations.h"
#include "RegistrySync.h"
#include "SoundOperations.h"
#include "Synchronization.h"

#include "platform/Registry.h"
#include "platform/WallClock.h"

#include <cstring>
#include <vector>

namespace Parvel::Services {
namespace {

using namespace converters;
using platform::DWORD;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

// Every row expands to +1 whatever its columns hold, so the sum after the leading 0 is the number
// of rows.
#define PARVEL_COUNT(...) +1
// A key count larger than the table would compile without this check and leave null pointers at
// the end of keys_.
static_assert(0 PARVEL_MACHINE_STATUS_KEYS(PARVEL_COUNT) == MachineStatus::kKeyCount, "the key table has 38 rows");
static_assert(0 PARVEL_MACHINE_STATUS_ITEMS(PARVEL_COUNT) == MachineStatus::kItemCount,
              "the item table has 97 rows");
#undef PARVEL_COUNT

// The index column is dropped here: a key's slot is its position in the table, so the rows must
// stay in ascending order for the items' key numbers to fit. Rows with the same path, such as 22
// to 24, still get separate RegistryKey objects.
std::array<boost::shared_ptr<RegistryKey>, MachineStatus::kKeyCount> MakeKeys() {
    return {{
#define PARVEL_MAKE_KEY(index, root, path) boost::shared_ptr<RegistryKey>(new RegistryKey(root, path)),
        PARVEL_MACHINE_STATUS_KEYS(PARVEL_MAKE_KEY)
#undef PARVEL_MAKE_KEY
    }};
}

}  // namespace

// Each row adds one initialiser with its own leading comma, which is why keys_ is written out
// first. The SystemVolume row, for example, becomes SystemVolume(keys_[1],
// Bstrlib::BString(u"Volume"), 0u, ...).
MachineStatus::MachineStatus()
    : keys_(MakeKeys())
#define PARVEL_BUILD_ITEM(kind, name, key, value, defaultValue, converter, unconverter, setter) \
    , name(keys_[key], Bstrlib::BString(value), defaultValue, converter, unconverter, setter)
          PARVEL_MACHINE_STATUS_ITEMS(PARVEL_BUILD_ITEM)
#undef PARVEL_BUILD_ITEM
{
}

MachineStatus::~MachineStatus() = default;

bool MachineStatus::GetNextAlarm(Time& next) {
    // The time is taken once, so all three alarms are measured against the same moment.
    const Time now = Time::GetLocalNow();
    std::vector<AlarmEntry> entries;
    // An alarm that is switched off is left out, so the search may get an empty list.
    if (AlarmOn_0.GetValue()) entries.push_back({AlarmTime_0.GetValue(), AlarmDays_0.GetValue()});
    if (AlarmOn_1.GetValue()) entries.push_back({AlarmTime_1.GetValue(), AlarmDays_1.GetValue()});
    if (AlarmOn_2.GetValue()) entries.push_back({AlarmTime_2.GetValue(), AlarmDays_2.GetValue()});
    const std::optional<Time> found = FindNextAlarm(entries, now.GetSystemTime());
    if (!found) return false;
    next = *found;
    return true;
}

// Both sides of the comparison stay in UTC; the CurrentAppointmentEndTime item would give local
// time instead.
bool MachineStatus::IsCurrentAppointmentExpired() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(HKEY_CURRENT_USER, u"System\\State\\Appointments\\Current", &key) !=
        platform::ERROR_SUCCESS) {
        return false;
    }
    DWORD size = 0;
    std::vector<platform::BYTE> bytes;
    // The first query passes no buffer and only learns the size; an empty value counts as
    // unreadable.
    bool read = platform::RegQueryValueEx(key, u"End Time", nullptr, nullptr, &size) == platform::ERROR_SUCCESS &&
                size != 0;
    if (read) {
        bytes.resize(size);
        // This call updates size again, so the length check below judges what was really read. A
        // value that has outgrown the buffer since the first query fails here and the answer is
        // false.
        read = platform::RegQueryValueEx(key, u"End Time", nullptr, bytes.data(), &size) == platform::ERROR_SUCCESS;
    }
    platform::RegCloseKey(key);
    if (!read || size < 8) return false;

    std::uint64_t end = 0;
    // The bytes are copied because a byte buffer cannot simply be read as a 64-bit integer; the
    // check above guarantees the eight that are needed.
    std::memcpy(&end, bytes.data(), sizeof end);
    platform::SYSTEMTIME utcNow{};
    platform::GetSystemTime(&utcNow);
    platform::FILETIME now{};
    platform::SystemTimeToFileTime(&utcNow, &now);
    const platform::FILETIME endTime = platform::UInt64ToFileTime(end);
    // An end time equal to now is not yet expired.
    return platform::CompareFileTime(&endTime, &now) < 0;
}

void MachineStatus::ForceRegistrySync() { RequestRegistrySync(); }

// The namespace qualifier is needed: the bare name would find this member and call itself without
// end.
void MachineStatus::StopRegistrySync() { Services::StopRegistrySync(); }

Bstrlib::BString MachineStatus::GetPhoneNumber() { return ReadPhoneNumber(); }

}  // namespace Parvel::Services
