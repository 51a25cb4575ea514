#pragma once
// How the arguments of the lists' hooks reach script listeners.
//
// A result holder (tarnwell::out_param<T>) goes as ondrel/OutParamArgument.h says: a proxy of its kind's script
// type that raises a script error when a script uses it after the firing.
//
// A Vector3F value goes as a script-owned copy (ondrel/PropertyValueScript.h): a script may keep it, and it never
// points into the firing's frame.

#include "ondrel/OutParamArgument.h"
#include "ondrel/PropertyValueScript.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"
