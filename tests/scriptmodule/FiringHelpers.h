#pragma once
// Native helpers through which case files meet firings as engine events run them:
//   new_slot(kind)          an out_param of `kind` ("float", "Vector3", "Vector3F", "RectFProperty", "Nodep",
//                           "IListItemp") pushed as events push it, over a value whose firing still runs;
//                           end_firing() ends the firing (the next slot starts a new one)
//   slot_target(kind)       the value that slots of `kind` write: a number, a copy of the vector or rectangle,
//                           or the stored node or item (nil for null)
//   key_down(node, code)    the node's key handling of a key press; returns whether a handler claimed it
//   delete_waiting_assets() the start of a frame step for assets released while their events fired

#include <lua.hpp>

namespace scriptmodule {

// Registers the helpers in the state; their values live until ReleaseFiringHelpers.
void RegisterFiringHelpers(lua_State* L);
void ReleaseFiringHelpers();

}  // namespace scriptmodule
