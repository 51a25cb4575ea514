#pragma once
// How much the simulated devices keep of their journals: the calls each was asked to make, which tests and tools
// read through the device's simulation API. Every journal is kept whole by default. A running shell, which never
// reads one, keeps none, so the devices' memory does not grow with every call for as long as the phone is on.

#include <cstddef>

namespace platform::journals {

// From now on every journal keeps only its latest `lines` lines (0: none).
void KeepLatest(std::size_t lines);
// Every journal keeps all its lines from now on (the default).
void KeepWhole();
// The most lines a journal keeps.
std::size_t Kept();

}  // namespace platform::journals
