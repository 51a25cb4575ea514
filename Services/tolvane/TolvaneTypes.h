#pragma once
// The Tolvane edition's enumerations: the kind of home-screen clock, and the places a page can open.

namespace Parvel::Operators::Tolvane {

struct ClockTypes {
    enum Value : int { Analog = 0, Digital = 1, None = 2 };
};

struct TolvaneLocation {
    enum Value : int { CallPlan = 0, DeviceStatus = 1, HomeTab = 2, MyDocuments = 3 };
};

}  // namespace Parvel::Operators::Tolvane
