#pragma once
// The names under which the core module declares the types that the services' modules declare again: the log
// channel, the settings store, Time and 64-bit numbers. One spelling for all modules, so that they share one
// record each and their handles get the core module's classes.

#include "tarnwell/swig/Types.h"

#include <cstdint>

namespace Log {
class IScopedLog;
}  // namespace Log

namespace Parvel::Services {
class Store;
class Time;
}  // namespace Parvel::Services

namespace tarnwell::swig {

template <>
inline constexpr TypeNames SharedTypeNames<Log::IScopedLog>{"_p_Parvel__Log__IScopedLog", "Parvel::Log::IScopedLog *"};
template <>
inline constexpr TypeNames SharedTypeNames<Parvel::Services::Store>{"_p_Parvel__Services__Store",
                                                                   "Parvel::Services::Store *"};
template <>
inline constexpr TypeNames SharedTypeNames<Parvel::Services::Time>{"_p_Parvel__Services__Time",
                                                                  "Parvel::Services::Time *"};
template <>
inline constexpr TypeNames SharedTypeNames<std::int64_t>{"_p___int64", "__int64 *"};

}  // namespace tarnwell::swig
