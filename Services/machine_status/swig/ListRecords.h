#pragma once
// Ring tones and settings items as list records: an ItemCreated handler receives the item's record as its own
// copy, since the generator's record lives only for the firing and a handler may keep what it gets. Include it
// wherever generators over either record are made.

#include "RingTone.h"
#include "SettingsItem.h"

#include "Parvel/script/RecordListClasses.h"

namespace tarnwell {

template <>
struct ScriptArgument<Parvel::Services::Ringtones::RingTone>
    : Parvel::script::RecordArgument<Parvel::Services::Ringtones::RingTone> {};
template <>
struct ScriptArgument<Parvel::Services::CommunicationsSettings::SettingsItem>
    : Parvel::script::RecordArgument<Parvel::Services::CommunicationsSettings::SettingsItem> {};

}  // namespace tarnwell
