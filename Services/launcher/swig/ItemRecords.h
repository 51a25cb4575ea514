#pragma once
// Launch items as list records: an ItemCreated handler receives the item as its own copy (a copy takes the
// texts and the index; it loads its own icon when asked), since the generator's record lives only for the
// firing and a handler may keep what it gets. Include it wherever generators over launch items are made.

#include "items/ParvelItem.h"
#include "items/PhoneItem.h"
#include "items/ProgramFolderItem.h"
#include "items/ShellItem.h"

#include "Parvel/script/RecordListClasses.h"

namespace tarnwell {

template <>
struct ScriptArgument<Orvo::Services::Launcher::ProgramItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::ProgramItem> {};
template <>
struct ScriptArgument<Orvo::Services::Launcher::ProgramFolderItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::ProgramFolderItem> {};
template <>
struct ScriptArgument<Orvo::Services::Launcher::ParvelItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::ParvelItem> {};
template <>
struct ScriptArgument<Orvo::Services::Launcher::OperatorItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::OperatorItem> {};
template <>
struct ScriptArgument<Orvo::Services::Launcher::PhoneItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::PhoneItem> {};
template <>
struct ScriptArgument<Orvo::Services::Launcher::CompositeItem>
    : Parvel::script::RecordArgument<Orvo::Services::Launcher::CompositeItem> {};

}  // namespace tarnwell
