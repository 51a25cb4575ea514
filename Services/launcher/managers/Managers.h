/*
 * Ties each kind of item to the builder that fills its list and the access that writes an item
 * back. GetLaunchItems runs the builder on the manager's own list and returns a view of that same
 * list, so a later request also changes what earlier views show. Update goes the other way,
 * through the source access. In the slot builders the number is the highest slot accepted, so 8
 * admits slots 0 to 8, and true empties the list before each rebuild.
 */
#pragma once
// The launcher's managers, one per source, each constructed on its first
// Instance() call and kept until program exit.

#include "items/ParvelItem.h"
#include "items/PhoneItem.h"
#include "items/ProgramFolderItem.h"
#include "items/ShellItem.h"
#include "managers/LaunchManager.h"
#include "managers/ParvelBuilder.h"
#include "managers/PhoneBuilder.h"
#include "managers/ProgramFolderBuilder.h"
#include "managers/SlotBuilder.h"
#include "readers/ProgramLauncherReader.h"
#include "readers/SlotReaders.h"

namespace Orvo::Services::Launcher {

using ProgramBuilder = SlotBuilder<ProgramItem, ProgramSlotReader, 8, false>;
using OperatorBuilder = SlotBuilder<OperatorItem, OperatorSlotReader, 11, false>;
using CompositeBuilder = SlotBuilder<CompositeItem, ProgramLauncherReader, 17, true>;

using ProgramManager = LaunchManager<ProgramItem, ProgramBuilder, SlotSourceAccess>;
using OperatorManager = LaunchManager<OperatorItem, OperatorBuilder, ReadOnlySourceAccess>;
using CompositeManager = LaunchManager<CompositeItem, CompositeBuilder, SlotSourceAccess>;
using ProgramFolderManager = LaunchManager<ProgramFolderItem, ProgramFolderBuilder, ReadOnlySourceAccess>;
using ParvelManager = LaunchManager<ParvelItem, ParvelBuilder, ReadOnlySourceAccess>;
using PhoneManager = LaunchManager<PhoneItem, PhoneBuilder, ReadOnlySourceAccess>;

ProgramManager& ProgramManager_Instance();
OperatorManager& OperatorManager_Instance();
CompositeManager& CompositeManager_Instance();
ProgramFolderManager& ProgramFolderManager_Instance();
ParvelManager& ParvelManager_Instance();
PhoneManager& PhoneManager_Instance();

}  // namespace Orvo::Services::Launcher
