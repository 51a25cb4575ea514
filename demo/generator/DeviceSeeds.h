#pragma once
// What the demo's device holds besides its package: the settings the service pages read, the ring tones, and
// the text-message store. Every value and text is invented for the demo.

#include <filesystem>
#include <string>

namespace demo {

// Machine-hive sections ("HKEY_LOCAL_MACHINE.reg" text without its header): battery, signal, operator and Wi-Fi.
std::string MachineStatusSections();

// The user hive ("HKEY_CURRENT_USER.reg" text): the active profile.
std::string UserHive();

// A few short tones as ".wav" files in "\Windows\Rings"; false when a file cannot be written.
bool WriteRingTones();

// The messaging store's file ("\Application Data\Parvel\messages.db") filled from the demo's messages;
// false when it cannot be written.
bool WriteMessageStore();

}  // namespace demo
