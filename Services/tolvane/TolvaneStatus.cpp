/*
 * Ties registry values to typed members that can be read and watched. Each member is given a key,
 * a value name and a converter from the stored form; a second converter, where present, makes it
 * writable. The clock values hang on the current user's key and the program texts on the
 * machine's, both under the same path.
 */
#include "TolvaneStatus.h"

#include "platform/Registry.h"

#include <boost/make_shared.hpp>

namespace Parvel::Operators::Tolvane {
namespace {

using Bstrlib::BString;

constexpr char16_t kKeyPath[] = u"Software\\Orvo\\Parvel\\Tolvane";

int PositionFromValue(const unsigned int& stored) { return static_cast<int>(stored); }
// The old stored value is ignored because a position fills the whole number. Writing -1 stores
// 4294967295, which PositionFromValue turns back into -1.
unsigned int PositionToValue(const unsigned int&, const int& position) { return static_cast<unsigned int>(position); }
BString TextAsStored(const BString& stored) { return stored; }

}  // namespace

ClockTypes::Value ClockTypeFromValue(const unsigned int& stored) {
    // The comparison is unsigned, so one upper bound is enough: 2 gives None, while 3 and
    // 4294967295 both give Analog.
    return stored <= ClockTypes::None ? static_cast<ClockTypes::Value>(stored) : ClockTypes::Analog;
}

// The texts have a converter only: they are read-only.
TolvaneStatus::TolvaneStatus()
    : userKey_(boost::make_shared<RegistryKey>(platform::HKEY_CURRENT_USER, BString(kKeyPath))),
      machineKey_(boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE, BString(kKeyPath))),
      ClockType(userKey_, BString(u"ClockType"), &ClockTypeFromValue),
      AnalogXPosition(userKey_, BString(u"AnalogXPosition"), &PositionFromValue, &PositionToValue),
      AnalogYPosition(userKey_, BString(u"AnalogYPosition"), &PositionFromValue, &PositionToValue),
      DigitalXPosition(userKey_, BString(u"DigitalXPosition"), &PositionFromValue, &PositionToValue),
      DigitalYPosition(userKey_, BString(u"DigitalYPosition"), &PositionFromValue, &PositionToValue),
      CallPlanPath(machineKey_, BString(u"CallPlanPath"), &TextAsStored),
      CallPlanArguments(machineKey_, BString(u"CallPlanArguments"), &TextAsStored),
      DeviceStatusPath(machineKey_, BString(u"DeviceStatusPath"), &TextAsStored),
      DeviceStatusArguments(machineKey_, BString(u"DeviceStatusArguments"), &TextAsStored),
      HomeSettingsPath(machineKey_, BString(u"HomeSettingsPath"), &TextAsStored),
      HomeSettingsArguments(machineKey_, BString(u"HomeSettingsArguments"), &TextAsStored),
      SearchPath(machineKey_, BString(u"SearchPath"), &TextAsStored),
      SearchArguments(machineKey_, BString(u"SearchArguments"), &TextAsStored),
      RecentEventsPath(machineKey_, BString(u"RecentEventsPath"), &TextAsStored),
      RecentEventsArguments(machineKey_, BString(u"RecentEventsArguments"), &TextAsStored) {}

TolvaneStatus::~TolvaneStatus() = default;

}  // namespace Parvel::Operators::Tolvane
