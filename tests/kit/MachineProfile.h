#pragma once
// A seeded phone for the machine status tests and benchmarks: every one of the machine status's 38 registry
// keys filled with known values (alarm minutes and appointment FILETIMEs encoded as the platform stores them),
// written as another program would, so watchers hear of it.

namespace testkit {

// Imports the profile; fails the current test when the registry refuses a line.
void SeedMachineStatusProfile();

}  // namespace testkit
