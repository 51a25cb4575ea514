#pragma once
// Parvel::Operators::Tolvane::TolvaneStatus: the machine status with the Tolvane edition's own watched values
// under "Software\Orvo\Parvel\Tolvane": the clock kind and positions (the current user's) and the programs
// behind the operator's entries (the machine's). The clock kind and the ten texts are read-only; the four
// positions are written back as the integer's bits. Same threading rules as MachineStatus.

#include "TolvaneTypes.h"

#include "MachineStatus.h"

namespace Parvel::Operators::Tolvane {

class TolvaneStatus : public Services::MachineStatus {
public:
    using ClockTypeItem = Services::RegistryValue<unsigned int, ClockTypes::Value>;
    using PositionItem = Services::RegistryValue<unsigned int, int>;
    using TextItem = Services::MachineStatus::TextItem;

    TolvaneStatus();
    ~TolvaneStatus() override;

private:
    // Declared before the values, so built before and released after them.
    boost::shared_ptr<RegistryKey> userKey_;
    boost::shared_ptr<RegistryKey> machineKey_;

public:
    ClockTypeItem ClockType;
    PositionItem AnalogXPosition;
    PositionItem AnalogYPosition;
    PositionItem DigitalXPosition;
    PositionItem DigitalYPosition;
    TextItem CallPlanPath;
    TextItem CallPlanArguments;
    TextItem DeviceStatusPath;
    TextItem DeviceStatusArguments;
    TextItem HomeSettingsPath;
    TextItem HomeSettingsArguments;
    TextItem SearchPath;
    TextItem SearchArguments;
    TextItem RecentEventsPath;
    TextItem RecentEventsArguments;
};

// The stored clock kind as the edition reads it: 0, 1 and 2 pass, any other number is Analog.
ClockTypes::Value ClockTypeFromValue(const unsigned int& stored);

}  // namespace Parvel::Operators::Tolvane
